#pragma once

#include "model/FolderInfo.h"
#include "model/FolderTreeProgress.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// One folder-tree build, run on the calling (worker) thread: the enumeration
// stage (the scanner's parallel TreeWalker, which reads every folder once and
// examines every entry), then the building stage, which turns the walked
// entries into the FolderInfo tree without recursion. Knows nothing of the
// GUI: it hands every progress to `publish` and stops with
// FolderTreeError::cancelled once `cancelled` is set.
class FolderTreeBuilder
{
public:
    struct Hooks {
        // Receives every progress after the build's first one, in order, on
        // the calling thread: the enumeration counts, the building stage, completion.
        std::function<void(const FolderTreeProgress&)> publish;
        // Called on the calling thread as each stage begins (enumerating,
        // building); a test uses it to hold the build at a known point.
        std::function<void(FolderTreeProgress::Phase)> stageStarted;
    };

    // `threads`: the walk's readers, 0 for the walker's default (one per core).
    FolderTreeBuilder(QString rootPath, QDateTime startTime, std::shared_ptr<const std::atomic<bool>> cancelled,
                      Hooks hooks, int threads = 0);

    // Runs both stages and returns the root of the tree. Throws
    // FolderTreeError::cancelled when the flag is seen set, and
    // FolderTreeError::failed when the walk could not go on for lack of
    // threads, descriptors or memory.
    FolderInfo build();

    // The folders the enumeration found below the root (N) and the folders
    // finished by the building stage, the root included; valid after build().
    qint64 folderCount() const { return m_folderCount; }
    qint64 processedCount() const { return m_processed; }

    // The path a node is given for `rootPath`: trailing slashes dropped, "/" kept.
    static QString nodePath(const QString& rootPath);
    // The root node's name: the path's last component, "/" for the file-system root.
    static QString rootName(const QString& rootPath);

private:
    void publish(FolderTreeProgress::Phase phase, qint64 total, qint64 processed, const QString& current);
    void throwIfCancelled() const;

    QString m_rootPath;
    QDateTime m_startTime;
    std::shared_ptr<const std::atomic<bool>> m_cancelled;
    Hooks m_hooks;
    int m_threads;
    qint64 m_folderCount = 0;
    qint64 m_processed = 0;
};
