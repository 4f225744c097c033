#include "platform/TreeWalker.h"

#include "platform/DirectoryHandle.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystemRules.h"
#include "platform/MappedAllocator.h"
#include "platform/VirtualMounts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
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

// An open folder whose subfolders are still waiting to be opened; closed
// when the last of them has been.
struct SharedFolder {
    DirectoryHandle handle;
    std::uint64_t device = 0;
    std::atomic<int> pending{0};
};

struct Task {
    SharedFolder* parent = nullptr;  // null for the root
    WalkBlock* block = nullptr;      // the parent's block
    std::uint32_t index = 0;         // the folder's entry in it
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
        if (!root.isOpen() || m_mounts.isVirtual(root.fd()))
            return WalkedTree(m_rootPath, nullptr, {}, 0, 0);
        struct stat st {};
        if (fstat(root.fd(), &st) != 0)
            return WalkedTree(m_rootPath, nullptr, {}, 0, 0);
        m_rootFolder.handle = std::move(root);
        m_rootFolder.device = st.st_dev;
        m_entered.firstVisit(st.st_dev, st.st_ino);
        m_rootEntry.flags = std::uint8_t(EntryKind::directory) | WalkEntry::hasAttributes;
        m_rootEntry.child = nullptr;
        m_rootEntry.resolved = 0;

        const int threads =
            planDescriptors(m_options.threads > 0 ? m_options.threads : TreeWalker::defaultThreadCount());
        m_arenas.resize(size_t(threads));
        m_stack.push_back(Task{});
        m_pending = 1;
        std::vector<std::thread> workers;
        workers.reserve(size_t(threads));
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([this, i] { work(size_t(i)); });
        std::thread follower;
        if (m_options.follow) {
            follower = std::thread([this] {
                const WalkStream stream(&m_rootPath, &m_rootEntry, &m_signals);
                m_options.follow(stream);
            });
        }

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
                    m_stopped = true;
                    break;
                }
                if (m_options.tick && m_pending > 0 && Clock::now() >= nextTick) {
                    lock.unlock();
                    tick();
                    lock.lock();
                    nextTick = Clock::now() + m_options.tickInterval;
                }
            }
            if (isCancelled())
                m_stopped = true;
        }
        m_workCondition.notify_all();
        for (std::thread& t : workers)
            t.join();
        m_signals.finished.store(true);
        if (follower.joinable())
            follower.join();
        // Tasks left by a cancellation still hold their parents open.
        for (const Task& task : m_stack)
            releaseParent(task.parent);
        m_stack.clear();

        return WalkedTree(m_rootPath, m_rootEntry.child, std::move(m_arenas), m_blockCount.load(), m_entries.load());
    }

private:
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

    void releaseParent(SharedFolder* parent)
    {
        if (parent && parent != &m_rootFolder && parent->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            if (parent->handle.isOpen())
                m_sharedOpen.fetch_sub(1, std::memory_order_relaxed);
            delete parent;
        } else if (parent == &m_rootFolder)
            m_rootFolder.pending.fetch_sub(1, std::memory_order_acq_rel);
    }

    void work(size_t slot)
    {
        DirectoryListing listing;
        std::vector<Task> found;
        Task task;
        bool haveTask = false;  // the first subfolder of the last folder stays with this thread
        for (;;) {
            if (!haveTask) {
                std::unique_lock lock(m_mutex);
                ++m_idle;
                m_workCondition.wait(lock, [this] { return m_stopped || !m_stack.empty() || m_pending == 0; });
                --m_idle;
                if (m_stopped || m_pending == 0)
                    return;
                if (isCancelled()) {
                    stopLocked();
                    return;
                }
                task = m_stack.back();
                m_stack.pop_back();
            } else if (isCancelled()) {
                releaseParent(task.parent);
                std::lock_guard lock(m_mutex);
                stopLocked();
                return;
            }
            found.clear();
            readFolder(task, listing, found, slot);
            resolve(task.parent ? &task.block->entries()[task.index] : &m_rootEntry);
            releaseParent(task.parent);
            if (m_options.afterFolder)
                m_options.afterFolder();
            haveTask = !found.empty();
            size_t wake = 0;
            bool done = false;
            {
                std::lock_guard lock(m_mutex);
                // The others in reverse, so that the pool takes the next one first.
                for (size_t i = found.size(); i > 1; --i)
                    m_stack.push_back(found[i - 1]);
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

    // The folder's entry is final (a follower may read it now).
    static void resolve(WalkEntry* entry) { resolvedFlag(*entry).store(1, std::memory_order_release); }

    void stopLocked()
    {
        m_stopped = true;
        m_doneCondition.notify_all();
        m_workCondition.notify_all();
    }

    // Opens the folder of `task` (its entry in the parent's block is updated
    // in place), reads it into a new block and lists its subfolders in `found`.
    void readFolder(const Task& task, DirectoryListing& listing, std::vector<Task>& found, size_t slot)
    {
        DirectoryHandle own;
        std::uint64_t device = 0;
        WalkEntry* entry = nullptr;
        if (!task.parent) {
            device = m_rootFolder.device;
        } else {
            entry = &task.block->entries()[task.index];
            // The parent's descriptor, or, when it was not kept open (see
            // m_sharedBudget), the parent opened again from the root.
            DirectoryHandle reopened;
            int parentFd = task.parent->handle.fd();
            int error = 0;
            for (int attempt = 0;; ++attempt) {
                if (parentFd < 0) {
                    reopened = openFolderOf(task.block, &error);
                    parentFd = reopened.fd();
                }
                if (parentFd >= 0)
                    own = DirectoryHandle::openChild(parentFd, task.block->cName(task.index), &error);
                if (own.isOpen() || (error != EMFILE && error != ENFILE) || attempt == 200 || isCancelled())
                    break;
                // Out of descriptors for now: others close theirs as they finish.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!own.isOpen()) {
                // Not a folder one can enter; maybe its attributes still tell what it is now.
                ListedEntry now;
                if (!entry->has(WalkEntry::hasAttributes) && parentFd >= 0 &&
                    DirectoryListing::examine(parentFd, task.block->cName(task.index), now))
                    setAttributes(*entry, now);
                entry->flags |= WalkEntry::notEntered;
                return;
            }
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
        const int fd = task.parent ? own.fd() : m_rootFolder.handle.fd();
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
            shared = new SharedFolder;
            shared->device = device;
            // Kept open for the subfolders while descriptors last; beyond
            // that they reopen their parent from the root.
            if (m_sharedOpen.fetch_add(1, std::memory_order_relaxed) < m_sharedBudget) {
                shared->handle = std::move(own);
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
    DirectoryHandle openFolderOf(const WalkBlock* block, int* error)
    {
        std::vector<const char*> names;
        for (const WalkBlock* b = block; b->parent; b = b->parent)
            names.push_back(b->parent->cName(b->indexInParent));
        DirectoryHandle current(::dup(m_rootFolder.handle.fd()));
        *error = current.isOpen() ? 0 : errno;
        for (auto it = names.rbegin(); it != names.rend() && current.isOpen(); ++it)
            current = DirectoryHandle::openChild(current.fd(), *it, error);
        return current;
    }

    // How many threads and how many kept-open folders the descriptor limit
    // allows: each thread needs up to three descriptors at once.
    int planDescriptors(int threads)
    {
        rlimit limit {};
        std::uint64_t soft = 1024;
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0)
            soft = limit.rlim_cur == RLIM_INFINITY ? (1u << 20) : std::uint64_t(limit.rlim_cur);
        std::uint64_t open = 64;
        {
            DirectoryHandle fds = DirectoryHandle::openPath("/proc/self/fd");
            DirectoryListing listing;
            if (fds.isOpen() && listing.read(fds.fd(), {.skipHidden = true, .readAttributes = false}) == 0)
                open = listing.size();
        }
        const std::uint64_t free = soft > open ? soft - open : 0;
        const std::uint64_t margin = std::min<std::uint64_t>(32, free / 4);  // for the rest of the program
        const std::uint64_t usable = free - margin;
        threads = int(std::clamp<std::uint64_t>(usable / 4, 1, std::uint64_t(threads)));
        const std::uint64_t transient = 3 * std::uint64_t(threads);
        m_sharedBudget = usable > transient ? std::min<std::uint64_t>(usable - transient, 1u << 20) : 0;
        return threads;
    }

    std::string m_rootPath;
    const TreeWalker::Options& m_options;
    VirtualMounts m_mounts;
    SharedFolder m_rootFolder;
    WalkEntry m_rootEntry{};  // the root folder's own entry, never visited
    WalkStream::Signals m_signals;

    std::mutex m_mutex;
    std::condition_variable m_workCondition;
    std::condition_variable m_doneCondition;
    std::vector<Task> m_stack;
    size_t m_pending = 0;
    size_t m_idle = 0;
    bool m_stopped = false;

    std::uint64_t m_sharedBudget = 0;
    std::atomic<std::uint64_t> m_sharedOpen{0};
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
