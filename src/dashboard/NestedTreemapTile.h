#pragma once

#include "dashboard/NestedTreemapItem.h"

#include <QRectF>

#include <vector>

// One tile of the painted folder treemap: a laid-out item of some nesting
// level, placed in the treemap's own coordinates. The tiles of one nested
// level lie side by side in the treemap's list, in item order.
struct NestedTreemapTile {
    NestedTreemapItem item;
    // The item's rectangle and the drawn (and hovered) frame, in the treemap's coordinates.
    QRectF rect;
    QRectF frame;
    qint64 depth = 0;
    // The enclosing tile, or -1 at the outermost level.
    int parent = -1;
    // The tiles of the nested level: [childBegin, childEnd).
    int childBegin = 0;
    int childEnd = 0;
    bool showsChildren = false;
    bool showsLabel = false;
};

// The tiles of one layout.
using NestedTreemapTiles = std::vector<NestedTreemapTile>;
