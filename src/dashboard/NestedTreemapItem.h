#pragma once

#include "model/FolderInfo.h"

#include <QRectF>
#include <QUuid>

#include <memory>

// One laid-out rectangle of a folder treemap level (see NestedTreemapLayout);
// NestedTreemapView draws one cell per item and keys the cell by `id`.
struct NestedTreemapItem {
    // The identifier of `folder`.
    QUuid id;
    // A child folder, the "Files" pseudo-folder, or the laid-out folder itself
    // when it has no child folders. Shares ownership of the tree it lies in, so
    // handing an item on never copies a subtree.
    std::shared_ptr<const FolderInfo> folder;
    // In the coordinate space of the level's bounds.
    QRectF rect;
    // True only for the "Files" pseudo-item.
    bool isFiles = false;
    // Index into the twelve folder colours; reduced modulo 12 only when drawn.
    qint64 colorIndex = 0;
};
