#pragma once

#include "model/FolderInfo.h"
#include "model/FolderTreeError.h"
#include "model/FolderTreeProgress.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// Builds the folder tree of a scanned folder on request, off the GUI thread.
// One per dashboard. Observable: `progress` signals on every write, the two
// flags only when they change; every write happens on the GUI thread.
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

    explicit FolderTreeService(QObject* parent = nullptr);
    // Cancels a running build and waits for its worker.
    ~FolderTreeService() override;

    const std::optional<FolderTreeProgress>& progress() const { return m_progress; }
    bool isBuilding() const { return m_isBuilding; }
    bool isCancelled() const { return m_isCancelled; }
    // Setting it true cancels the running build (the owner's cancel).
    void setCancelled(bool cancelled);

    // Starts a build of the tree below `rootPath`, superseding a running one,
    // and returns its generation. `completion` runs on the GUI thread when the
    // build ends, unless `context` was destroyed first or a newer build
    // superseded this one. `folderCount` is the scan's count, informational.
    quint64 buildTree(const QString& rootPath, qint64 folderCount, QObject* context, Completion completion);

signals:
    void progressChanged();
    void isBuildingChanged();
    void isCancelledChanged();

private:
    void setProgress(std::optional<FolderTreeProgress> progress);
    void setIsBuilding(bool building);

    std::optional<FolderTreeProgress> m_progress;
    bool m_isBuilding = false;
    bool m_isCancelled = false;
    quint64 m_generation = 0;
};
