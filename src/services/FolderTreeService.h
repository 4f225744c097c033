#pragma once

#include "model/FolderInfo.h"
#include "model/FolderTreeError.h"
#include "model/FolderTreeProgress.h"
#include "services/Job.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Builds the folder tree of a scanned folder on request, off the GUI thread.
// One per dashboard. Observable: `progress` signals on every write, the two
// flags only when they change; every write happens on the GUI thread.
//
// Each build is a Job, with its own cancellation token and generation.
// Starting a build supersedes the running one: from then on the old build
// publishes nothing and its completion is never called. Destroying the
// service cancels every build and waits for its worker until
// Job::stopDeadline(), abandoning one stuck in the file system; workers reach
// the service only through the jobs' channel, which the destructor closes
// first.
class FolderTreeService : public QObject
{
    Q_OBJECT

public:
    // How one build ended: the root of the finished tree, or the error
    // (cancellation) it stopped with. `generation` names the build.
    struct Outcome {
        quint64 generation = 0;
        std::optional<FolderInfo> tree;
        std::optional<FolderTreeError> error;
    };
    using Completion = std::function<void(Outcome)>;

    // Runs on a build's worker thread as each stage begins (enumerating,
    // building) and, with complete, once the build's end has been posted,
    // whatever the end; given the build's cancellation token. For tests that
    // hold a build at a known point.
    using StageHook = std::function<void(FolderTreeProgress::Phase, const std::atomic<bool>& cancelled)>;

    explicit FolderTreeService(QObject* parent = nullptr);
    // Cancels every running build and waits for its worker (see above).
    ~FolderTreeService() override;

    const std::optional<FolderTreeProgress>& progress() const { return m_progress; }
    bool isBuilding() const { return m_isBuilding; }
    bool isCancelled() const { return m_isCancelled; }
    // Setting it true cancels the running build (the owner's cancel); the
    // build ends with the cancellation error and publishes nothing more.
    // Setting it false does not bring a cancelled build back.
    void setCancelled(bool cancelled);

    // Starts a build of the tree below `rootPath`, superseding a running one,
    // and returns its generation. Before it returns, `isCancelled` is cleared,
    // `isBuilding` set and the first progress published. `completion` runs on
    // the GUI thread when the build ends (a cancelled build included),
    // unless `context` (when given) was destroyed first or a newer build
    // superseded this one. `folderCount` is the scan's count, informational.
    // A build that finds no thread to run on (or whose walk gets none, no
    // descriptor or no memory) ends with FolderTreeError::failed, in the
    // system's words.
    quint64 buildTree(const QString& rootPath, qint64 folderCount, QObject* context, Completion completion);

    // Readers per build (0: one per core). Takes effect at the next build.
    void setThreadCount(int threads) { m_threads = threads; }
    void setStageHook(StageHook hook) { m_stageHook = std::move(hook); }

signals:
    void progressChanged();
    void isBuildingChanged();
    void isCancelledChanged();

private:
    struct Build;

    void setProgress(std::optional<FolderTreeProgress> progress);
    void setIsBuilding(bool building);
    Build* current();
    void deliverProgress(quint64 generation, const FolderTreeProgress& progress);
    void finishBuild(quint64 generation, std::shared_ptr<FolderInfo> tree, std::optional<FolderTreeError> error);
    void reapFinished();

    std::optional<FolderTreeProgress> m_progress;
    bool m_isBuilding = false;
    bool m_isCancelled = false;
    quint64 m_generation = 0;
    int m_threads = 0;
    StageHook m_stageHook;
    std::shared_ptr<Job::Channel> m_channel;
    std::vector<std::unique_ptr<Build>> m_builds;
};
