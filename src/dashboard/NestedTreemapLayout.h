#pragma once

#include "dashboard/NestedTreemapItem.h"
#include "model/FolderInfo.h"

#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

// The squarified layout of one folder treemap level: a folder's child folders
// plus one "Files" rectangle for the bytes lying directly in it. Plain
// computation; NestedTreemapView calls treemapItems each time it draws a level
// and hands an item's folder to the nested level inside that item's cell.
namespace NestedTreemapLayout {

// One thing to place: a child folder or the "Files" pseudo-folder.
struct Entry {
    std::shared_ptr<const FolderInfo> folder;
    qint64 size = 0;
    bool isFiles = false;
};

// The next row and the entries left after it, both in list order.
struct Row {
    std::vector<Entry> row;
    std::vector<Entry> rest;
};

// The items of the level `folder` laid out in `bounds` (origin (0, 0)), the
// first folder rectangle taking colour `baseColorIndex`. A folder without
// child folders is one item covering `bounds`. Otherwise the entries (child
// folders in their order, then "Files" when at least 1 byte lies directly in
// the folder) are sorted largest first, stably, and squarified. Negative sizes
// count as 0.
std::vector<NestedTreemapItem> treemapItems(const std::shared_ptr<const FolderInfo>& folder, const QRectF& bounds,
                                            qint64 baseColorIndex);
// The same into `items`, which is cleared first and keeps its memory.
void treemapItems(const std::shared_ptr<const FolderInfo>& folder, const QRectF& bounds, qint64 baseColorIndex,
                  std::vector<NestedTreemapItem>& items);

// The "Files" pseudo-folder of `folder`: the bytes and files lying directly in
// it. Its id is derived from its path, so it is the same for the same folder
// on every layout pass.
FolderInfo filesFolder(const FolderInfo& folder);

// Lays out entries sorted largest first as rows of at most six entries, each
// row a column at the left of the remaining rectangle when that is at most as
// tall as wide, else a strip along its top. Entries shorter than 2 points along
// their row are drawn 2 points long; the next entry starts where the computed
// length ended. No items when the sizes add up to less than 1. Every
// coordinate is finite, and rows never leave `bounds` nor overlap.
std::vector<NestedTreemapItem> squarify(const std::vector<Entry>& entries, const QRectF& bounds,
                                        qint64 baseColorIndex);

// Takes entries into the next row while the row's worst aspect ratio does not
// grow, and at most six. `totalSize` is the total of the whole level;
// `horizontal` makes the row a column of `rect`, else a strip.
Row nextRow(const std::vector<Entry>& entries, qint64 totalSize, bool horizontal, const QRectF& rect);

}  // namespace NestedTreemapLayout
