#include "services/FolderTreeService.h"

// Placeholder: the builder itself is still to be written.

FolderTreeService::FolderTreeService(QObject* parent) : QObject(parent) {}

FolderTreeService::~FolderTreeService() = default;

void FolderTreeService::setCancelled(bool cancelled)
{
    if (m_isCancelled == cancelled)
        return;
    m_isCancelled = cancelled;
    emit isCancelledChanged();
}

void FolderTreeService::setProgress(std::optional<FolderTreeProgress> progress)
{
    m_progress = std::move(progress);
    emit progressChanged();
}

void FolderTreeService::setIsBuilding(bool building)
{
    if (m_isBuilding == building)
        return;
    m_isBuilding = building;
    emit isBuildingChanged();
}

quint64 FolderTreeService::buildTree(const QString&, qint64, QObject*, Completion)
{
    return ++m_generation;
}
