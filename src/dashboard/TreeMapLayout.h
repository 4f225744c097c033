#pragma once

#include "model/CategoryStats.h"

#include <QRectF>

#include <vector>

// The slice-and-dice layout of the category treemap. TreeMapView calls
// calculateLayout afresh on every layout pass of its treemap area; nothing
// here depends on a widget.
namespace TreeMapLayout {

// One placed category: the record it stands for and its cell, in the
// coordinate space of the rectangle handed to calculateLayout.
struct TreeMapRect {
    CategoryStats stat;
    QRectF rect;
};

// Lays the categories out in `rect`, largest first (stable for equal sizes),
// cutting across the longer side first and changing direction in pairs so
// that the last two cells share one direction. Each cell's area is its share
// of `totalSize`; the cut dimension of a cell is at least 1 point, while the
// free space advances by the unclamped length. Empty when `stats` is empty or
// `totalSize` is below 1. Negative sizes count as 0; every coordinate is finite.
std::vector<TreeMapRect> calculateLayout(const std::vector<CategoryStats>& stats, qint64 totalSize,
                                         const QRectF& rect);

}  // namespace TreeMapLayout
