#pragma once

#include "platform/WalkedTree.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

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
//   partial: never an error.
// A root that cannot be opened, or that lies on a virtual file system, gives
// a tree without entries (WalkedTree::root() null).
namespace platform {

class TreeWalker
{
public:
    struct Progress {
        std::uint64_t entries = 0;  // entries found so far
        std::uint64_t folders = 0;  // of which folders
        std::string lastPath;       // path of an entry found lately ("" at first)
    };

    struct Options {
        // Threads that read folders; 0 = defaultThreadCount().
        int threads = 0;
        // Polled before every folder: once true, the walk stops and returns
        // what it has found (a partial tree).
        const std::atomic<bool>* cancel = nullptr;
        // Called on the calling thread about every `tickInterval` while the
        // walk runs (not at its end).
        std::function<void(const Progress&)> tick;
        std::chrono::milliseconds tickInterval{120};
        // Test hook: called on a worker thread after each folder was read.
        std::function<void()> afterFolder;
    };

    // The number of threads `Options::threads == 0` stands for here: four
    // per core, at least 16 and at most 64.
    static int defaultThreadCount();

    // Walks the tree below `rootPath` (bytes; symbolic links in it are
    // followed: it is the folder the caller chose). Blocks until the walk is
    // complete or cancelled.
    static WalkedTree walk(const std::string& rootPath, const Options& options);
};

}  // namespace platform
