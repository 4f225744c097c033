#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The first stage of a folder-tree build: one walk of the hierarchy below a
// root that finds every folder and, in the same visit, adds up what lies
// directly in each one. Folders are read through descriptors by a pool of
// threads; the result does not depend on the number of threads.
class FolderTreeEnumeration
{
public:
    struct Folder {
        // The entry name as the directory holds it (any bytes); empty for the root.
        std::string name;
        // The folders below this one that the walk reports, in bytewise name order.
        std::vector<quint32> subfolders;
        // Everything directly inside that is not a reported subfolder (files,
        // links, the inner folders of a package), when its size could be read.
        qint64 fileBytes = 0;
        qint64 fileCount = 0;
        // False when the folder could not be opened or read.
        bool listed = false;
        // The folder that holds this one (null for the root) and the device
        // this one lies on, for mount points.
        const Folder* parent = nullptr;
        std::uint64_t device = 0;
    };

    struct Result {
        // Index 0 is the root; every other folder is reachable from it.
        std::deque<Folder> folders;
        // Items met below the root (files and folders, hidden ones and the
        // contents of packages left out) and the folders among them.
        qint64 itemCount = 0;
        qint64 folderCount = 0;
    };

    // Called on the thread that runs the walk with the running item and folder counts.
    using Progress = std::function<void(qint64 itemCount, qint64 folderCount)>;

    // Walks the tree below `rootPath` with `threads` readers (0: one per core,
    // at most eight). `progress` is called at most once every `progressInterval`
    // seconds while the walk runs. Returns nothing when `cancelled` was seen set.
    static std::optional<Result> run(const QByteArray& rootPath, int threads, const std::atomic<bool>& cancelled,
                                     const Progress& progress, double progressInterval = 0.1);
};
