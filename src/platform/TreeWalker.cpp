#include "platform/TreeWalker.h"

#include "platform/DirectoryHandle.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystemRules.h"
#include "platform/MappedAllocator.h"
#include "platform/VirtualMounts.h"
#include "platform/WorkerThread.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

struct WalkStream::Signals {
    std::atomic<bool> finished{false};
};

namespace {

std::atomic_ref<std::uint8_t> resolvedFlag(const WalkEntry& entry)
{
    return std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(entry.resolved));
}

bool isResolved(const WalkEntry& entry) { return resolvedFlag(entry).load(std::memory_order_acquire) != 0; }

// Dates of the years 0001 to 9999 only.
constexpr std::int64_t kFirstSecond = -62135596800LL;
constexpr std::int64_t kLastSecond = 253402300799LL;

std::int64_t toMilliseconds(std::int64_t seconds, std::uint32_t nanoseconds)
{
    if (seconds < kFirstSecond || seconds > kLastSecond)
        return WalkEntry::kNoDate;
    return seconds * 1000 + std::int64_t(nanoseconds / 1000000);
}

// A reading thread needs little stack: it does not recurse, and its largest
// frames (statx, the sort of one listing) take a few hundred bytes; measured,
// a walk of /usr reaches under 10 KB deep. A quarter of a megabyte leaves
// ample room for slower paths of the C library and for the sanitizers, at a
// thirty-second of the default stack's address space.
constexpr std::size_t kReaderStack = 256 * 1024;
// The follower runs the caller's code: it gets more room, though the
// scanner's fold reaches under 10 KB deep as well.
constexpr std::size_t kFollowerStack = 1024 * 1024;
// How many times in a row a reader out of descriptors finds that none of the
// walk's own can come back (see waitForDescriptor), a millisecond apart,
// before the walk fails: the rest of the program may close one of its own
// meanwhile. Counted in tries, not time, so that a machine too busy to run
// the walk's threads does not make it fail.
constexpr int kStuckTries = 100;

bool isOutOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

// A process limit in the tens of thousands is never near: it is not counted
// against (which reads the status of every process).
constexpr std::uint64_t kCountedProcessLimit = 16384;

// The whole of a small file (at most 4 KB), or "" when it cannot be read.
std::string smallFile(const char* path)
{
    char buffer[4096];
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

// The number after `key` in a /proc status text, or 0.
std::uint64_t statusField(const std::string& status, const char* key)
{
    const size_t at = status.find(key);
    return at == std::string::npos ? 0 : std::strtoull(status.c_str() + at + std::strlen(key), nullptr, 10);
}

// The threads of every process whose real user is `uid`: what RLIMIT_NPROC counts.
std::uint64_t threadsOfUser(uid_t uid)
{
    DirectoryHandle proc = DirectoryHandle::openPath("/proc");
    DirectoryListing listing;
    if (!proc.isOpen() || listing.read(proc.fd(), {.skipHidden = true, .readAttributes = false}) != 0)
        return 0;
    std::uint64_t threads = 0;
    for (size_t i = 0; i < listing.size(); ++i) {
        const char* name = listing.cName(i);
        if (name[0] < '0' || name[0] > '9')
            continue;
        const std::string status = smallFile(("/proc/" + std::string(name) + "/status").c_str());
        if (!status.empty() && statusField(status, "\nUid:") == uid)
            threads += statusField(status, "\nThreads:");
    }
    return threads;
}

// The threads the process may still start as far as its limits tell:
// RLIMIT_NPROC counts every thread of the real user (from which root is
// exempt), and the pids limit of the process's own control group counts
// those of the group.
std::uint64_t threadsLeft()
{
    std::uint64_t left = ~std::uint64_t(0);
    rlimit limit {};
    if (getuid() != 0 && getrlimit(RLIMIT_NPROC, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        std::uint64_t(limit.rlim_cur) <= kCountedProcessLimit) {
        const std::uint64_t used = threadsOfUser(getuid());
        left = std::uint64_t(limit.rlim_cur) > used ? std::uint64_t(limit.rlim_cur) - used : 0;
    }
    // "0::/user.slice/..." on a unified hierarchy.
    const std::string group = smallFile("/proc/self/cgroup");
    if (group.rfind("0::", 0) == 0) {
        const std::string folder = "/sys/fs/cgroup" + group.substr(3, group.find('\n') - 3);
        const std::string most = smallFile((folder + "/pids.max").c_str());
        if (!most.empty() && most[0] >= '0' && most[0] <= '9') {
            const std::uint64_t cap = std::strtoull(most.c_str(), nullptr, 10);
            const std::uint64_t used = std::strtoull(smallFile((folder + "/pids.current").c_str()).c_str(), nullptr, 10);
            left = std::min(left, cap > used ? cap - used : 0);
        }
    }
    return left;
}

// A folder whose subfolders are still waiting to be opened. While
// descriptors last it is kept open for them (closed when the last of them
// has been opened); when the walk runs short of descriptors, one kept open
// but not in use this moment can be closed early (see revokeKeptOpen), and
// its subfolders reopen it from the root.
//
// `state`: the number of readers opening a subfolder through `fd` (low
// bits), kClosed while there is no descriptor to use, and a generation
// (high half) that each keeping-open raises, so that a record handed on to
// another folder is never closed for the folder it served before.
struct SharedFolder {
    static constexpr std::uint64_t kUsers = (std::uint64_t(1) << 31) - 1;
    static constexpr std::uint64_t kClosed = std::uint64_t(1) << 31;

    std::atomic<int> fd{-1};
    std::atomic<std::uint64_t> state{kClosed};
    std::uint64_t device = 0;
    std::atomic<int> pending{0};
    SharedFolder* nextFree = nullptr;  // in a reader's free list once done with

    // Keeps `descriptor` open for the subfolders (before any of them is handed out).
    void keepOpen(int descriptor)
    {
        fd.store(descriptor, std::memory_order_relaxed);
        const std::uint64_t generation = (state.load(std::memory_order_relaxed) >> 32) + 1;
        state.store(generation << 32, std::memory_order_release);
    }

    // The descriptor to open a subfolder below, or -1 when the folder is not
    // kept open (now). One got must be given back with endUse().
    int beginUse()
    {
        if (state.fetch_add(1, std::memory_order_acquire) & kClosed) {
            state.fetch_sub(1, std::memory_order_relaxed);
            return -1;
        }
        return fd.load(std::memory_order_relaxed);
    }
    void endUse() { state.fetch_sub(1, std::memory_order_release); }

    // Closes the descriptor when it is open and nobody uses it; true when it did.
    bool closeIfIdle()
    {
        std::uint64_t now = state.load(std::memory_order_acquire);
        while ((now & (kClosed | kUsers)) == 0) {
            const int descriptor = fd.load(std::memory_order_relaxed);
            if (state.compare_exchange_weak(now, now | kClosed, std::memory_order_acq_rel)) {
                ::close(descriptor);
                return true;
            }
        }
        return false;
    }
};

struct Task {
    SharedFolder* parent = nullptr;  // null for the root
    WalkBlock* block = nullptr;      // the parent's block
    std::uint32_t index = 0;         // the folder's entry in it
};

// What one reading thread works with. Everything in it takes its memory
// from the system's pages (MappedAllocator, BlockArena), never from the
// general allocator: a thread that calls malloc gets a heap arena of its own,
// 64 MB of address space apiece, which a walk of a hundred threads cannot
// afford under an address-space limit. Each on cache lines of its own: the
// readers write their buffers' bounds all the time.
struct alignas(128) Reader {
    // Mapped before the threads start, and grown as seldom as may be: each
    // growth gives back the old pages, which stops every thread of the
    // process a moment (see DirectoryListing::prepare).
    Reader()
    {
        listing.prepare();
        found.reserve(1024);
        chain.reserve(256);
        records.reserve(4096 / sizeof(SharedFolder*));
    }

    DirectoryListing listing;
    std::vector<Task, MappedAllocator<Task>> found;                // the subfolders of the folder just read
    std::vector<const char*, MappedAllocator<const char*>> chain;  // names from the root down (openFolderOf)
    BlockArena folderPool;                                         // its SharedFolder records
    SharedFolder* freeFolders = nullptr;
    // Every record of its pool, for a reader that closes kept-open folders
    // early; appended by this reader only, read by others under the lock.
    std::mutex recordsMutex;
    std::vector<SharedFolder*, MappedAllocator<SharedFolder*>> records;
};

// The (device, inode) of every folder entered in one walk, shared by its
// threads: sharded, so that they seldom wait for each other, and each shard
// one open-addressing table, so that a folder costs no allocation of its own.
class EnteredFolders
{
public:
    // True the first time a folder is named, false every later time.
    bool firstVisit(std::uint64_t device, std::uint64_t inode)
    {
        const std::uint64_t mix = inode * 0x9E3779B97F4A7C15ull ^ (device + 1) * 0xC2B2AE3D27D4EB4Full;
        Shard& shard = m_shards[mix >> (64 - kShardBits)];
        std::lock_guard lock(shard.mutex);
        if ((shard.used + 1) * 4 > shard.keys.size() * 3)
            grow(shard);
        const Key key{device, inode};
        size_t i = size_t(mix) & (shard.keys.size() - 1);
        for (;; i = (i + 1) & (shard.keys.size() - 1)) {
            if (shard.keys[i] == key)
                return false;
            if (shard.keys[i] == kEmpty)
                break;
        }
        shard.keys[i] = key;
        ++shard.used;
        return true;
    }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    static constexpr Key kEmpty{~std::uint64_t(0), ~std::uint64_t(0)};
    static constexpr int kShardBits = 6;
    struct Shard {
        std::mutex mutex;
        std::vector<Key, MappedAllocator<Key>> keys;
        size_t used = 0;
    };

    static void grow(Shard& shard)
    {
        std::vector<Key, MappedAllocator<Key>> old(std::max<size_t>(256, shard.keys.size() * 2), kEmpty);
        old.swap(shard.keys);
        for (const Key& key : old) {
            if (key == kEmpty)
                continue;
            const std::uint64_t mix = key.second * 0x9E3779B97F4A7C15ull ^ (key.first + 1) * 0xC2B2AE3D27D4EB4Full;
            size_t i = size_t(mix) & (shard.keys.size() - 1);
            while (shard.keys[i] != kEmpty)
                i = (i + 1) & (shard.keys.size() - 1);
            shard.keys[i] = key;
        }
    }

    std::array<Shard, size_t(1) << kShardBits> m_shards;
};

std::string trimmedRoot(const std::string& path)
{
    std::string out = path;
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

class Walk
{
public:
    Walk(const std::string& rootPath, const TreeWalker::Options& options)
        : m_rootPath(trimmedRoot(rootPath)), m_options(options), m_mounts(VirtualMounts::load())
    {
    }

    WalkedTree run()
    {
        int error = 0;
        DirectoryHandle root = DirectoryHandle::openPath(m_rootPath.c_str(), &error);
        if (!root.isOpen())  // a root out of reach for lack of a descriptor is no answer about the root
            return WalkedTree(m_rootPath, nullptr, {}, 0, 0, isOutOfDescriptors(error) ? error : 0);
        if (m_mounts.isVirtual(root.fd()))
            return WalkedTree(m_rootPath, nullptr, {}, 0, 0);
        struct stat st {};
        if (fstat(root.fd(), &st) != 0)
            return WalkedTree(m_rootPath, nullptr, {}, 0, 0);
        m_root = std::move(root);
        m_rootFolder.keepOpen(m_root.fd());  // for good: the root is never closed early
        m_rootFolder.device = st.st_dev;
        m_entered.firstVisit(st.st_dev, st.st_ino);
        m_rootEntry.flags = std::uint8_t(EntryKind::directory) | WalkEntry::hasAttributes;
        m_rootEntry.child = nullptr;
        m_rootEntry.resolved = 0;

        const int planned = planDescriptors(
            planThreads(m_options.threads > 0 ? m_options.threads : TreeWalker::defaultThreadCount()));
        m_readers = std::make_unique<Reader[]>(size_t(planned));
        m_readerCount = size_t(planned);
        m_arenas.resize(size_t(planned));
        m_stack.reserve(4096);
        m_stack.push_back(Task{});
        m_pending = 1;
        m_threadCount = size_t(planned);
        // As many readers as the system gives, up to the plan: the result is
        // the same with one as with a hundred.
        std::vector<WorkerThread> workers(static_cast<size_t>(planned));
        int started = 0;
        int refused = 0;
        for (; started < planned; ++started) {
            refused = workers[size_t(started)].start([this, slot = size_t(started)] { work(slot); }, kReaderStack);
            if (refused != 0)
                break;
        }
        {
            // Refused: the process is at a limit the plan could not see. A
            // quarter of the readers leave again, so that the rest of the
            // program is not left without a thread (Qt's pool, for one,
            // loses the work of a thread it cannot start).
            std::lock_guard lock(m_mutex);
            m_threadCount = size_t(started);
            if (refused != 0 && started > 1)
                m_retiring = std::max<size_t>(1, size_t(started) / 4);
        }
        if (started == 0) {
            m_stack.clear();
            return WalkedTree(m_rootPath, nullptr, {}, 0, 0, refused);
        }
        // Without a thread of its own the follower runs once the walk is over.
        std::exception_ptr tickThrown;
        WorkerThread follower;
        bool followHere = false;
        if (m_options.follow)
            followHere = follower.start([this] { follow(); }, kFollowerStack) != 0;

        {
            // The flag is looked at far more often than the ticks come, so
            // that a cancelled walk stops at once even while every worker is
            // deep in a large folder.
            using Clock = std::chrono::steady_clock;
            const auto cancelPoll = std::min<Clock::duration>(m_options.tickInterval, std::chrono::milliseconds(10));
            auto nextTick = Clock::now() + m_options.tickInterval;
            std::unique_lock lock(m_mutex);
            while (m_pending > 0 && !m_stopped) {
                m_doneCondition.wait_for(lock, cancelPoll);
                if (isCancelled()) {
                    stopLocked();
                    break;
                }
                if (m_options.tick && m_pending > 0 && !m_stopped && Clock::now() >= nextTick) {
                    lock.unlock();
                    try {
                        tick();
                    } catch (...) {
                        tickThrown = std::current_exception();
                    }
                    lock.lock();
                    if (tickThrown) {
                        stopLocked();
                        break;
                    }
                    nextTick = Clock::now() + m_options.tickInterval;
                }
            }
            if (isCancelled())
                stopLocked();
        }
        m_workCondition.notify_all();
        for (WorkerThread& t : workers)
            t.join();
        m_signals.finished.store(true);
        follower.join();
        if (followHere && !tickThrown)
            follow();
        // Tasks left by a cancellation or a failure still hold their parents
        // open; whatever else a stopped walk kept open is closed here too.
        for (const Task& task : m_stack)
            releaseParent(task.parent, nullptr);
        m_stack.clear();
        revokeKeptOpen();
        if (tickThrown)
            std::rethrow_exception(tickThrown);
        if (m_followThrown)
            std::rethrow_exception(m_followThrown);

        return WalkedTree(m_rootPath, m_rootEntry.child, std::move(m_arenas), m_blockCount.load(), m_entries.load(),
                          m_error.load());
    }

private:
    // Runs the caller's follower; what it throws stops the walk and is
    // thrown again by run().
    void follow()
    {
        try {
            const WalkStream stream(&m_rootPath, &m_rootEntry, &m_signals);
            m_options.follow(stream);
        } catch (...) {
            m_followThrown = std::current_exception();
            std::lock_guard lock(m_mutex);
            stopLocked();
        }
    }

    bool isCancelled() const
    {
        return m_options.cancel && m_options.cancel->load(std::memory_order_relaxed);
    }

    void tick()
    {
        TreeWalker::Progress progress;
        // Folders first: each block adds its entries before its folders, so
        // the entries loaded after them are never fewer.
        progress.folders = m_folders.load(std::memory_order_acquire);
        progress.entries = std::max(m_entries.load(std::memory_order_acquire), progress.folders);
        const WalkBlock* last = m_lastBlock.load(std::memory_order_acquire);
        if (last && last->count > 0) {
            // A finished block never changes its names or its parent chain.
            progress.lastPath = WalkedTree::pathOf(m_rootPath, last, last->count - 1);
        }
        m_options.tick(progress);
    }

    // One fewer subfolder waits for `parent`; the last one closes it and
    // hands its record to `reader` (null at the walk's end: the records go
    // with the readers).
    void releaseParent(SharedFolder* parent, Reader* reader)
    {
        if (!parent)
            return;
        if (parent == &m_rootFolder) {
            m_rootFolder.pending.fetch_sub(1, std::memory_order_acq_rel);
            return;
        }
        if (parent->pending.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        if (parent->closeIfIdle())
            m_sharedOpen.fetch_sub(1, std::memory_order_relaxed);
        if (reader) {
            parent->nextFree = reader->freeFolders;
            reader->freeFolders = parent;
        }
    }

    static SharedFolder* newFolder(Reader& reader)
    {
        if (SharedFolder* folder = reader.freeFolders) {
            reader.freeFolders = folder->nextFree;
            folder->nextFree = nullptr;
            folder->device = 0;
            folder->pending.store(0, std::memory_order_relaxed);
            return folder;
        }
        auto* folder = new (reader.folderPool.allocate(sizeof(SharedFolder))) SharedFolder;
        std::lock_guard lock(reader.recordsMutex);
        reader.records.push_back(folder);
        return folder;
    }

    // Closes every folder kept open for its subfolders that no reader is
    // opening one below this moment: they reopen it from the root. Returns
    // how many were closed.
    size_t revokeKeptOpen()
    {
        size_t closed = 0;
        for (size_t i = 0; i < m_readerCount; ++i) {
            Reader& reader = m_readers[i];
            std::lock_guard lock(reader.recordsMutex);
            for (SharedFolder* folder : reader.records) {
                if (folder->closeIfIdle()) {
                    m_sharedOpen.fetch_sub(1, std::memory_order_relaxed);
                    ++closed;
                }
            }
        }
        return closed;
    }

    void work(size_t slot)
    {
        Reader& reader = m_readers[slot];
        std::vector<Task, MappedAllocator<Task>>& found = reader.found;
        Task task;
        bool haveTask = false;  // the first subfolder of the last folder stays with this thread
        for (;;) {
            if (!haveTask) {
                std::unique_lock lock(m_mutex);
                if (retireLocked())
                    return;
                ++m_idle;
                m_workCondition.wait(lock, [this] { return m_stopped || !m_stack.empty() || m_pending == 0; });
                --m_idle;
                if (m_stopped || m_pending == 0)
                    return;
                if (retireLocked()) {
                    m_workCondition.notify_one();  // the folder it was woken for goes to another
                    return;
                }
                if (isCancelled()) {
                    stopLocked();
                    return;
                }
                task = m_stack.back();
                m_stack.pop_back();
            } else if (isCancelled() || m_halted.load(std::memory_order_relaxed)) {
                releaseParent(task.parent, &reader);
                std::lock_guard lock(m_mutex);
                stopLocked();
                return;
            }
            found.clear();
            bool read = true;
            try {
                readFolder(task, reader, slot);
            } catch (const std::bad_alloc&) {
                read = false;
            }
            resolve(task.parent ? &task.block->entries()[task.index] : &m_rootEntry);
            releaseParent(task.parent, &reader);
            if (!read) {
                fail(ENOMEM, reader);
                return;
            }
            if (m_options.afterFolder)
                m_options.afterFolder();
            haveTask = !found.empty();
            size_t wake = 0;
            bool done = false;
            {
                std::unique_lock lock(m_mutex);
                try {
                    // The others in reverse, so that the pool takes the next one first.
                    if (found.size() > 1)
                        m_stack.insert(m_stack.end(), found.rbegin(), found.rend() - 1);
                } catch (const std::bad_alloc&) {
                    lock.unlock();
                    fail(ENOMEM, reader);
                    return;
                }
                m_pending += found.size();
                m_pending -= 1;
                if (m_pending == 0) {
                    m_doneCondition.notify_all();
                    done = true;
                }
                wake = std::min(found.empty() ? 0 : found.size() - 1, m_idle);
            }
            if (haveTask)
                task = found.front();
            if (done) {
                m_workCondition.notify_all();
            } else {
                for (size_t i = 0; i < wake; ++i)
                    m_workCondition.notify_one();
            }
        }
    }

    // Whether this reader, holding no folder, leaves to give its thread back
    // (see m_retiring); never the last one.
    bool retireLocked()
    {
        if (m_retiring == 0 || m_threadCount <= 1)
            return false;
        --m_retiring;
        --m_threadCount;
        return true;
    }

    // How many readers the system's limits on threads allow, leaving a spare
    // for the rest of the program: a thread per core (Qt's pool takes as
    // many) and a few more, the follower among them.
    static int planThreads(int threads)
    {
        const std::uint64_t left = threadsLeft();
        const std::uint64_t spare = std::uint64_t(std::max(1u, std::thread::hardware_concurrency())) + 4;
        return int(std::clamp<std::uint64_t>(left > spare ? left - spare : 0, 1, std::uint64_t(threads)));
    }

    // The walk cannot go on: it stops, and its tree carries `error`. The
    // subfolders of the folder just read (in `reader.found`, not handed to
    // the pool) give their parent back.
    void fail(int error, Reader& reader)
    {
        for (const Task& t : reader.found)
            releaseParent(t.parent, &reader);
        reader.found.clear();
        std::lock_guard lock(m_mutex);
        failLocked(error);
    }

    void failLocked(int error)
    {
        int none = 0;
        m_error.compare_exchange_strong(none, error);
        stopLocked();
    }

    // The folder's entry is final (a follower may read it now).
    static void resolve(WalkEntry* entry) { resolvedFlag(*entry).store(1, std::memory_order_release); }

    void stopLocked()
    {
        m_stopped = true;
        m_halted.store(true, std::memory_order_relaxed);
        m_doneCondition.notify_all();
        m_workCondition.notify_all();
        m_descriptorCondition.notify_all();
    }

    // A reader that is out of descriptors, from its first EMFILE or ENFILE
    // until it has the folder open or has given up.
    struct DescriptorWait {
        bool counted = false;  // among m_descriptorWaiters
        int stuckTries = 0;    // tries in a row that found the walk stuck
        std::size_t blocksSeen = 0;
    };

    // Out of descriptors (`error` is EMFILE or ENFILE). Waits a moment and
    // returns true to try again: the walk's own descriptors come back as the
    // other readers finish their folders, and the folders it keeps open are
    // closed once nobody uses them. False once the walk has stopped, and
    // when none of its own can come back: every other reader waits for one
    // as well or has nothing to do, nothing kept open could be closed and
    // no folder has been read since (the limit is below what even one
    // reader needs, or the rest of the program has taken them all); after
    // kStuckTries such tries the walk fails with `error`.
    bool waitForDescriptor(DescriptorWait& wait, int error)
    {
        // From now on the walk keeps no further folders open for their
        // subfolders, and gives back the ones it keeps that nobody uses now:
        // they would hold the last descriptors while their subfolders wait
        // for one.
        m_sharedBudget.store(0, std::memory_order_relaxed);
        const bool revoked = m_sharedOpen.load(std::memory_order_relaxed) > 0 && revokeKeptOpen() > 0;
        std::unique_lock lock(m_mutex);
        if (!wait.counted) {
            wait.counted = true;
            ++m_descriptorWaiters;
        }
        if (m_stopped || isCancelled())
            return false;
        const std::size_t blocks = m_blockCount.load(std::memory_order_relaxed);
        const bool othersStuck =
            m_descriptorWaiters + m_idle >= m_threadCount && (m_stack.empty() || m_idle == 0);
        if (!othersStuck || revoked || blocks != wait.blocksSeen) {
            wait.stuckTries = 0;
            wait.blocksSeen = blocks;
        } else if (++wait.stuckTries >= kStuckTries) {
            failLocked(error);
            return false;
        }
        m_descriptorCondition.wait_for(lock, std::chrono::milliseconds(1));
        return !m_stopped;
    }

    void endDescriptorWait(DescriptorWait& wait)
    {
        if (!wait.counted)
            return;
        std::lock_guard lock(m_mutex);
        --m_descriptorWaiters;
        wait.counted = false;
    }

    // Opens the folder of `task`, a subfolder: below its parent's descriptor,
    // or, when that was not kept open (see m_sharedBudget), below the parent
    // opened again from the root. Out of descriptors it waits for the walk's
    // own to come back (waitForDescriptor). A folder that cannot be opened
    // for any other reason is marked not entered; then, and when the walk
    // has stopped, the handle comes back closed.
    DirectoryHandle openFolder(const Task& task, Reader& reader, WalkEntry& entry)
    {
        const char* name = task.block->cName(task.index);
        DescriptorWait wait;
        DirectoryHandle own;
        for (;;) {
            DirectoryHandle reopened;
            int error = 0;
            const int kept = task.parent->beginUse();
            int parentFd = kept;
            if (parentFd < 0) {
                reopened = openFolderOf(task.block, reader, &error);
                parentFd = reopened.fd();
            }
            if (parentFd >= 0)
                own = DirectoryHandle::openChild(parentFd, name, &error);
            const bool outOfDescriptors = !own.isOpen() && isOutOfDescriptors(error);
            if (!own.isOpen() && !outOfDescriptors) {
                // Not a folder one can enter; maybe its attributes still tell what it is now.
                ListedEntry now;
                if (!entry.has(WalkEntry::hasAttributes) && parentFd >= 0 &&
                    DirectoryListing::examine(parentFd, name, now))
                    setAttributes(entry, now);
                entry.flags |= WalkEntry::notEntered;
            }
            if (kept >= 0)
                task.parent->endUse();
            if (!outOfDescriptors)
                break;
            reopened.close();
            if (!waitForDescriptor(wait, error)) {
                // Stopped: by a cancellation, or by a failure that the walk's tree carries.
                entry.flags |= WalkEntry::notEntered;
                break;
            }
        }
        endDescriptorWait(wait);
        return own;
    }

    // Opens the folder of `task` (its entry in the parent's block is updated
    // in place), reads it into a new block and lists its subfolders in the
    // reader's `found`. Throws std::bad_alloc when memory runs out.
    void readFolder(const Task& task, Reader& reader, size_t slot)
    {
        DirectoryHandle own;
        std::uint64_t device = 0;
        WalkEntry* entry = nullptr;
        if (!task.parent) {
            device = m_rootFolder.device;
        } else {
            entry = &task.block->entries()[task.index];
            own = openFolder(task, reader, *entry);
            if (!own.isOpen())
                return;
            // The folder's own attributes, from the open descriptor: no second lookup by name.
            device = task.parent->device;
            struct stat st {};
            if (fstat(own.fd(), &st) == 0) {
                entry->flags |= WalkEntry::hasAttributes;
                entry->mtimeMs = toMilliseconds(st.st_mtim.tv_sec, std::uint32_t(st.st_mtim.tv_nsec));
                device = st.st_dev;
                // A folder met a second time (a bind mount of a folder inside
                // itself or elsewhere in the tree) is not entered again: it
                // counts like a folder that cannot be read.
                if (!m_entered.firstVisit(st.st_dev, st.st_ino)) {
                    entry->flags |= WalkEntry::notEntered;
                    return;
                }
            }
            if (device != task.parent->device) {
                entry->flags |= WalkEntry::mountPoint;
                if (m_mounts.isVirtual(own.fd())) {
                    entry->flags |= WalkEntry::virtualMount;
                    return;
                }
            }
        }
        const int fd = task.parent ? own.fd() : m_root.fd();
        DirectoryListing& listing = reader.listing;
        listing.read(fd, {.skipHidden = true,
                          .readAttributes = true,
                          .examineFolders = false,
                          .rewind = false,
                          .cancel = m_options.cancel});

        size_t nameBytes = 0;
        for (const ListedEntry& e : listing.entries())
            nameBytes += size_t(e.nameLength) + 1;
        const auto count = std::uint32_t(listing.size());
        WalkBlock* block = WalkBlock::allocate(m_arenas[slot], count, nameBytes);
        block->parent = task.parent ? task.block : nullptr;
        block->indexInParent = task.index;
        char* names = const_cast<char*>(block->names());
        size_t offset = 0;
        std::uint64_t folders = 0;
        std::vector<Task, MappedAllocator<Task>>& found = reader.found;
        for (std::uint32_t i = 0; i < count; ++i) {
            ListedEntry e = listing[i];
            WalkEntry& out = block->entries()[i];
            std::memcpy(names + offset, listing.cName(i), size_t(e.nameLength) + 1);
            out.nameOffset = std::uint32_t(offset);
            out.nameLength = e.nameLength;
            offset += size_t(e.nameLength) + 1;
            out.flags = 0;
            out.resolved = 1;
            const bool package = e.kind == EntryKind::directory && isPackageName(listing.name(i));
            // Folders to enter are examined once they are open; the rest here.
            if (package && !e.examined)
                DirectoryListing::examine(fd, listing.cName(i), e);
            setAttributes(out, e);
            if (e.kind != EntryKind::directory)
                continue;
            ++folders;
            if (package) {
                out.flags |= WalkEntry::package;
                if (e.hasAttributes && e.device != device)
                    out.flags |= WalkEntry::mountPoint;
                continue;
            }
            if (e.examined && !e.hasAttributes)
                continue;  // unreadable: never entered
            out.resolved = 0;  // until the folder has been read
            found.push_back(Task{nullptr, block, i});
        }
        if (entry)
            entry->child = block;
        else
            m_rootEntry.child = block;
        m_blockCount.fetch_add(1, std::memory_order_relaxed);
        m_entries.fetch_add(count, std::memory_order_release);
        m_folders.fetch_add(folders, std::memory_order_release);
        if (count > 0)
            m_lastBlock.store(block, std::memory_order_release);

        if (found.empty())
            return;
        SharedFolder* shared = nullptr;
        if (task.parent) {
            shared = newFolder(reader);
            shared->device = device;
            // Kept open for the subfolders while descriptors last; beyond
            // that they reopen their parent from the root.
            if (m_sharedOpen.fetch_add(1, std::memory_order_relaxed) < m_sharedBudget.load(std::memory_order_relaxed)) {
                shared->keepOpen(own.release());
            } else {
                m_sharedOpen.fetch_sub(1, std::memory_order_relaxed);
                own.close();
            }
        } else {
            shared = &m_rootFolder;
        }
        shared->pending.fetch_add(int(found.size()), std::memory_order_acq_rel);
        for (Task& t : found)
            t.parent = shared;
    }

    static void setAttributes(WalkEntry& out, const ListedEntry& e)
    {
        out.flags = std::uint8_t((out.flags & ~(WalkEntry::kindMask | WalkEntry::hasAttributes)) | std::uint8_t(e.kind));
        out.mtimeMs = WalkEntry::kNoDate;
        if (e.hasAttributes) {
            out.flags |= WalkEntry::hasAttributes;
            out.mtimeMs = toMilliseconds(e.mtimeSeconds, e.mtimeNanoseconds);
        }
        if (e.kind == EntryKind::directory)
            out.child = nullptr;
        else
            out.size = e.hasAttributes ? e.size : 0;
    }

    // Opens the folder whose entries `block` holds by walking down from the
    // root, two descriptors at a time.
    DirectoryHandle openFolderOf(const WalkBlock* block, Reader& reader, int* error)
    {
        reader.chain.clear();
        for (const WalkBlock* b = block; b->parent; b = b->parent)
            reader.chain.push_back(b->parent->cName(b->indexInParent));
        DirectoryHandle current(::fcntl(m_root.fd(), F_DUPFD_CLOEXEC, 0));
        *error = current.isOpen() ? 0 : errno;
        for (auto it = reader.chain.rbegin(); it != reader.chain.rend() && current.isOpen(); ++it)
            current = DirectoryHandle::openChild(current.fd(), *it, error);
        return current;
    }

    // The descriptors open in the process now, the walk's root among them.
    static std::uint64_t openDescriptors(std::uint64_t limit)
    {
        DirectoryHandle fds = DirectoryHandle::openPath("/proc/self/fd");
        DirectoryListing listing;
        if (fds.isOpen() && listing.read(fds.fd(), {.skipHidden = true, .readAttributes = false}) == 0)
            return listing.size() > 0 ? listing.size() - 1 : 0;  // not the listing's own
        // No descriptor to spare for the listing: ask after each one.
        std::uint64_t open = 0;
        for (int fd = 0; std::uint64_t(fd) < std::min<std::uint64_t>(limit, 1u << 16); ++fd)
            open += ::fcntl(fd, F_GETFD) != -1 ? 1 : 0;
        return open;
    }

    // How many threads and how many kept-open folders the descriptor limit
    // allows: each thread needs up to two descriptors at once (a folder
    // reopened from the root and its subfolder), and a spare is left for the
    // rest of the program. A limit below that is met when it bites: see
    // waitForDescriptor.
    int planDescriptors(int threads)
    {
        rlimit limit {};
        std::uint64_t soft = 1024;
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0)
            soft = limit.rlim_cur == RLIM_INFINITY ? (1u << 20) : std::uint64_t(limit.rlim_cur);
        const std::uint64_t open = openDescriptors(soft);
        const std::uint64_t free = soft > open ? soft - open : 0;
        const std::uint64_t margin = std::min<std::uint64_t>(32, free / 4);  // for the rest of the program
        const std::uint64_t usable = free - margin;
        threads = int(std::clamp<std::uint64_t>(usable / 4, 1, std::uint64_t(threads)));
        const std::uint64_t transient = 2 * std::uint64_t(threads);
        m_sharedBudget.store(usable > transient ? std::min<std::uint64_t>(usable - transient, 1u << 20) : 0);
        return threads;
    }

    std::string m_rootPath;
    const TreeWalker::Options& m_options;
    VirtualMounts m_mounts;
    DirectoryHandle m_root;
    SharedFolder m_rootFolder;  // never closed early: it stands for m_root
    WalkEntry m_rootEntry{};  // the root folder's own entry, never visited
    WalkStream::Signals m_signals;

    std::mutex m_mutex;
    std::condition_variable m_workCondition;
    std::condition_variable m_doneCondition;
    std::condition_variable m_descriptorCondition;
    std::vector<Task, MappedAllocator<Task>> m_stack;
    size_t m_pending = 0;
    size_t m_idle = 0;
    size_t m_descriptorWaiters = 0;  // readers out of descriptors (waitForDescriptor)
    size_t m_threadCount = 0;        // readers started, less those that left
    size_t m_retiring = 0;           // readers to leave, to give their threads back
    bool m_stopped = false;
    std::atomic<bool> m_halted{false};  // m_stopped, for a reader between folders
    std::atomic<int> m_error{0};
    std::exception_ptr m_followThrown;  // written by the follower, read once it has been joined

    std::atomic<std::uint64_t> m_sharedBudget{0};
    std::atomic<std::uint64_t> m_sharedOpen{0};
    std::unique_ptr<Reader[]> m_readers;
    size_t m_readerCount = 0;
    std::vector<BlockArena> m_arenas;  // one per thread: where its blocks live
    std::atomic<std::size_t> m_blockCount{0};
    std::atomic<std::uint64_t> m_entries{0};
    std::atomic<std::uint64_t> m_folders{0};
    std::atomic<const WalkBlock*> m_lastBlock{nullptr};
    EnteredFolders m_entered;
};

}  // namespace

void WalkStream::waitFor(const WalkEntry& entry) const
{
    // The follower does far less per entry than the walk: it naps instead of
    // being woken for every folder, and catches up in one go.
    while (!isResolved(entry) && !m_signals->finished.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::microseconds(500));
}

int TreeWalker::defaultThreadCount()
{
    // More threads than cores: on a cold cache each waits for the disk most
    // of the time, and many reads at once are what makes a first scan fast.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return int(std::clamp(cores * 8, 32u, 128u));
}

WalkedTree TreeWalker::walk(const std::string& rootPath, const Options& options)
{
    Walk walk(rootPath, options);
    return walk.run();
}

}  // namespace platform
