#include "services/FolderTreeEnumeration.h"

#include "platform/DirectoryHandle.h"
#include "platform/DirectoryListing.h"
#include "platform/FileSystemRules.h"
#include "platform/VirtualMounts.h"
#include "model/Formatting.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

using Folder = FolderTreeEnumeration::Folder;

// A folder waiting to be read: its record, and its parent's open descriptor,
// held only until the folder itself is open.
struct Task {
    Folder* folder = nullptr;
    std::shared_ptr<platform::DirectoryHandle> parent;
};

int threadCountFor(int requested)
{
    if (requested > 0)
        return requested;
    const unsigned cores = std::thread::hardware_concurrency();
    return int(std::clamp(cores, 1u, 8u));
}

// The walk shared by its readers. Tasks are taken last in, first out, so the
// open descriptors stay few: about the depth of the tree times the readers.
class Walk
{
public:
    Walk(QByteArray rootPath, const std::atomic<bool>& cancelled)
        : m_rootPath(std::move(rootPath)), m_cancelled(cancelled), m_mounts(platform::VirtualMounts::load())
    {
    }

    FolderTreeEnumeration::Result& result() { return m_result; }
    qint64 items() const { return m_items.load(std::memory_order_relaxed); }
    qint64 folders() const { return m_folders.load(std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    void start()
    {
        Folder& root = m_result.folders.emplace_back();
        m_tasks.push_back(Task{&root, nullptr});
    }

    // One reader: takes folders until none is left or the walk is cancelled.
    // A reader goes on with the first subfolder of the folder it has just
    // read and leaves the others to the rest, so a chain needs no hand-over.
    void work()
    {
        platform::DirectoryListing listing;
        std::vector<Folder> children;
        Task task;
        bool haveTask = false;
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!haveTask) {
                m_wake.wait(lock, [&] { return !m_tasks.empty() || m_busy == 0 || m_stop; });
                if (m_stop || m_tasks.empty())
                    break;
                task = std::move(m_tasks.back());
                m_tasks.pop_back();
            }
            ++m_busy;
            lock.unlock();

            children.clear();
            std::shared_ptr<platform::DirectoryHandle> handle;
            if (!cancelled())
                handle = read(task, listing, children);
            Folder& folder = *task.folder;
            task = Task();

            lock.lock();
            --m_busy;
            if (cancelled()) {
                m_stop = true;
                break;
            }
            haveTask = !children.empty();
            if (haveTask) {
                // The records are made here, under the lock, because the deque
                // grows for every reader at once (its elements never move).
                folder.subfolders.reserve(children.size());
                const size_t first = m_result.folders.size();
                for (Folder& child : children) {
                    folder.subfolders.push_back(quint32(m_result.folders.size()));
                    m_result.folders.push_back(std::move(child));
                }
                // The others pushed in reverse, so that they are taken in name order.
                for (size_t i = m_result.folders.size(); --i > first;)
                    m_tasks.push_back(Task{&m_result.folders[i], handle});
                task = Task{&m_result.folders[first], std::move(handle)};
                if (children.size() == 2)
                    m_wake.notify_one();
                else if (children.size() > 2)
                    m_wake.notify_all();
            } else if (m_tasks.empty() && m_busy == 0) {
                break;
            }
        }
        m_stop = m_stop || (m_tasks.empty() && m_busy == 0);
        m_wake.notify_all();
        m_finished.notify_all();
    }

    // Waits at most `timeout` for the walk to end; true once it has.
    bool waitFor(std::chrono::steady_clock::duration timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_finished.wait_for(lock, timeout, [&] { return m_stop || (m_tasks.empty() && m_busy == 0); });
    }

    void stop()
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_wake.notify_all();
        m_finished.notify_all();
    }

private:
    // The folder's path from the root, for the rare open that cannot go
    // through the parent's descriptor (too many descriptors open).
    QByteArray pathOf(const Folder* folder) const
    {
        std::vector<const Folder*> chain;
        for (const Folder* f = folder; f->parent; f = f->parent)
            chain.push_back(f);
        QByteArray path = m_rootPath;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (!path.endsWith('/'))
                path += '/';
            path.append((*it)->name.data(), qsizetype((*it)->name.size()));
        }
        return path;
    }

    platform::DirectoryHandle open(const Task& task) const
    {
        if (!task.parent)
            return platform::DirectoryHandle::openPath(m_rootPath.constData());
        int error = 0;
        platform::DirectoryHandle dir =
            platform::DirectoryHandle::openChild(task.parent->fd(), task.folder->name.c_str(), &error);
        if (!dir.isOpen() && (error == EMFILE || error == ENFILE)) {
            // Through the path instead, which opens one component at a time
            // and holds one descriptor at a time. Links on the way are not
            // followed: the folder itself must not be one.
            dir = platform::DirectoryHandle::openPath(pathOf(task.folder).constData());
            struct stat st {};
            if (dir.isOpen() && (fstat(dir.fd(), &st) != 0 || std::uint64_t(st.st_dev) != task.folder->device))
                dir.close();
        }
        return dir;
    }

    // Reads one folder into its record and `children` (the records of its
    // subfolders); returns its descriptor when it has subfolders to open.
    std::shared_ptr<platform::DirectoryHandle> read(Task& task, platform::DirectoryListing& listing,
                                                    std::vector<Folder>& children)
    {
        Folder& folder = *task.folder;
        platform::DirectoryHandle dir = open(task);
        if (!dir.isOpen())
            return nullptr;
        if (!task.parent) {
            struct stat st {};
            if (fstat(dir.fd(), &st) == 0)
                folder.device = st.st_dev;
        } else if (folder.device != folder.parent->device && m_mounts.isVirtual(dir.fd())) {
            // A kernel virtual file system is reported but never entered.
            folder.listed = true;
            return nullptr;
        }
        if (listing.read(dir.fd()) != 0)
            return nullptr;
        folder.listed = true;

        // A package is listed for its own size, but nothing in it is an item
        // of the walk and none of its folders is entered.
        const bool package = task.parent && platform::isPackageName(folder.name);
        qint64 items = 0;
        for (size_t i = 0; i < listing.size(); ++i) {
            if (cancelled())
                return nullptr;
            const platform::ListedEntry& entry = listing[i];
            if (!package) {
                ++items;
                if (entry.kind == platform::EntryKind::directory) {
                    Folder& child = children.emplace_back();
                    child.name.assign(listing.name(i));
                    child.parent = &folder;
                    child.device = entry.device;
                    continue;
                }
            }
            if (entry.hasAttributes) {
                folder.fileBytes = saturatingAdd(folder.fileBytes, entry.size);
                ++folder.fileCount;
            }
        }
        m_items.fetch_add(items, std::memory_order_relaxed);
        m_folders.fetch_add(qint64(children.size()), std::memory_order_relaxed);
        if (children.empty())
            return nullptr;
        return std::make_shared<platform::DirectoryHandle>(std::move(dir));
    }

    QByteArray m_rootPath;
    const std::atomic<bool>& m_cancelled;
    platform::VirtualMounts m_mounts;
    FolderTreeEnumeration::Result m_result;
    std::atomic<qint64> m_items{0};
    std::atomic<qint64> m_folders{0};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::vector<Task> m_tasks;
    int m_busy = 0;
    bool m_stop = false;
};

}  // namespace

std::optional<FolderTreeEnumeration::Result> FolderTreeEnumeration::run(const QByteArray& rootPath, int threads,
                                                                        const std::atomic<bool>& cancelled,
                                                                        const Progress& progress,
                                                                        double progressInterval)
{
    Walk walk(rootPath, cancelled);
    walk.start();
    std::vector<std::thread> readers;
    const int count = threadCountFor(threads);
    readers.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        readers.emplace_back([&walk] { walk.work(); });

    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(progressInterval));
    auto lastReport = Clock::now();
    qint64 reportedItems = 0;
    while (!walk.waitFor(lastReport + interval - Clock::now())) {
        if (walk.cancelled()) {
            walk.stop();
            break;
        }
        const auto now = Clock::now();
        if (now - lastReport < interval)
            continue;
        lastReport = now;
        const qint64 items = walk.items();
        if (progress && items != reportedItems) {
            reportedItems = items;
            progress(items, walk.folders());
        }
    }
    for (std::thread& reader : readers)
        reader.join();
    if (walk.cancelled())
        return std::nullopt;
    Result& result = walk.result();
    result.itemCount = walk.items();
    result.folderCount = walk.folders();
    return std::move(result);
}
