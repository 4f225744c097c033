#pragma once

#include "platform/WalkedTree.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Walks the whole tree below a folder with a pool of threads and returns it
// as a WalkedTree. Each thread takes a folder, opens it relative to its
// parent's descriptor (openat, O_DIRECTORY|O_NOFOLLOW), reads it with
// getdents64, examines every entry with statx (no link following, nothing
// opened) and hands the folder's subfolders to the pool. The result does not
// depend on the number of threads.
//
// What is left out and what is not entered:
// - hidden entries (FileSystemRules: names beginning with ".") are left out
//   entirely, and hidden folders are not entered;
// - packages, mounts of kernel virtual file systems, symbolic links and
//   folders that cannot be opened are reported (they are entries) but not
//   entered; their entry carries the matching WalkEntry flag;
// - an entry whose attributes cannot be read keeps its getdents64 type and
//   lacks WalkEntry::hasAttributes; it is never entered;
// - a folder that vanishes or changes during the walk is simply absent or
//   partial: never an error;
// - a folder whose (device, inode) was already entered in this walk (a bind
//   mount of a folder inside itself, or a second mount of one folder) is
//   reported but not entered again, with WalkEntry::notEntered like a folder
//   that cannot be read. Of two mounts of one folder side by side, the one the
//   threads reach first is entered; the contents count once either way.
// A root that cannot be opened, or that lies on a virtual file system, gives
// a tree without entries (WalkedTree::root() null).
//
// What the system may refuse:
// - threads: the walk reads with as many as the system gives, up to
//   Options::threads, with the same result; each takes a small stack and
//   nothing from the general allocator (so no heap arena of its own), which
//   keeps a walk of a hundred threads within a few dozen MB of address
//   space. Under a limit on the user's threads (RLIMIT_NPROC, the control
//   group's pids) it takes no more than leaves a spare of one per core and a
//   few for the rest of the program; refused beyond that, a quarter of its
//   readers leave again. When not even one starts, the walk fails (EAGAIN);
// - descriptors: the walk plans its threads and its kept-open folders within
//   the process's limit, leaving a spare for the rest of the program. A
//   reader that still finds none waits until one of the walk's own comes
//   back (others close theirs as they finish their folders); when none of
//   its own can come back, the walk fails (EMFILE, ENFILE). A folder is
//   never left out for lack of a descriptor;
// - memory: the walk fails (ENOMEM).
// A failed walk returns at once with WalkedTree::error() set and a partial
// tree, which must not pass for the folder's contents.
namespace platform {

// The walk as it happens, for a follower that visits entries while the
// walk's threads are still reading folders (TreeWalker::Options::follow).
class WalkStream
{
public:
    // Calls `visit(const WalkBlock&, uint32_t index, uint32_t depth)` for
    // every entry, in the order of WalkedTree::forEachEntry, waiting where a
    // folder is still being read; each entry is visited in its final state.
    // After a cancellation the folders never read count as not entered.
    // `visit` returns false to stop.
    template <typename Visit>
    void forEachEntry(Visit&& visit) const;

    const std::string& rootPath() const { return *m_rootPath; }

    struct Signals;
    WalkStream(const std::string* rootPath, const WalkEntry* rootEntry, Signals* shared)
        : m_rootPath(rootPath), m_rootEntry(rootEntry), m_signals(shared)
    {
    }

private:
    // Blocks until `entry` (a folder) is resolved or the walk has ended.
    void waitFor(const WalkEntry& entry) const;

    const std::string* m_rootPath;
    const WalkEntry* m_rootEntry;  // stands for the root folder: its child is the root's block
    Signals* m_signals;
};

class TreeWalker
{
public:
    struct Progress {
        std::uint64_t entries = 0;  // entries found so far
        std::uint64_t folders = 0;  // of which folders (never more than `entries`)
        std::string lastPath;       // path of an entry found lately ("" at first)
    };

    struct Options {
        // Threads that read folders; 0 = defaultThreadCount().
        int threads = 0;
        // Polled before every folder, while a folder is read and every few
        // milliseconds by the waiting caller: once true, every thread of the
        // walk stops within moments and the walk returns what it has found
        // (a partial tree).
        const std::atomic<bool>* cancel = nullptr;
        // Called on the calling thread about every `tickInterval` while the
        // walk runs (not at its end).
        std::function<void(const Progress&)> tick;
        std::chrono::milliseconds tickInterval{120};
        // Test hook: called on a worker thread after each folder was read.
        std::function<void()> afterFolder;
        // Run on a thread of its own (a 1 MB stack) while the walk runs, or,
        // when the system gives no further thread, on the calling thread
        // once the walk is over (not at all when the root cannot be read);
        // the walk returns after it has returned. It may only read the
        // entries (WalkStream). What it or `tick` throws stops the walk and
        // is thrown again by walk().
        std::function<void(const WalkStream&)> follow;
    };

    // The number of threads `Options::threads == 0` stands for here: eight
    // per core, at least 32 and at most 128.
    static int defaultThreadCount();

    // Walks the tree below `rootPath` (bytes; symbolic links in it are
    // followed: it is the folder the caller chose). Blocks until the walk is
    // complete, cancelled or failed (WalkedTree::error()).
    static WalkedTree walk(const std::string& rootPath, const Options& options);
};

template <typename Visit>
void WalkStream::forEachEntry(Visit&& visit) const
{
    waitFor(*m_rootEntry);
    detail::visitDepthFirst(m_rootEntry->child, [this](const WalkEntry& entry) { waitFor(entry); }, visit);
}

}  // namespace platform
