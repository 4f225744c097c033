#pragma once

#include <QRectF>
#include <QtGlobal>

// The size rules of one folder treemap tile, on the item's rectangle (not the
// reduced frame it is drawn in). Plain functions, shared by the painted
// treemap and its tests.
struct NestedTreemapCellRules {
    // The nesting limit of the folder treemap: three levels at most.
    static constexpr qint64 kMaxDepth = 3;

    // A tile shows its folder's children inside it when its level is not the
    // last one allowed, the folder has child folders, and the rectangle is
    // wider than 60 and taller than 50.
    static bool showsChildren(qint64 currentDepth, qint64 maxDepth, bool hasChildFolders, const QRectF& rect);
    // The label row: wider than 40 and taller than 25.
    static bool showsLabel(const QRectF& rect);
    // The folder symbol: folder tiles (not "Files") wider than 60.
    static bool showsSymbol(const QRectF& rect, bool isFiles);
    // The size text: wider than 70 and taller than 40.
    static bool showsSize(const QRectF& rect);
    // min(max(width / 12, 8), 11)
    static double nameFontSize(double width);
    // min(max(width / 15, 7), 9)
    static double sizeFontSize(double width);
    // max(6 - 2 x depth, 2)
    static double cornerRadius(qint64 depth);
    // 0.85 for a tile showing children, else 0.9 hovered, else 0.75.
    static double fillOpacity(bool showsChildren, bool hovered);
    // The drawn tile: the rectangle less 1 on every side, each side clamped at
    // 0, centred on the rectangle.
    static QRectF frame(const QRectF& rect);
    // The space of a tile's nested level: the frame less 3 on every side and
    // less the label row's height at the top, clamped at 0.
    static QRectF nestedArea(const QRectF& rect, double labelRowHeight);
};
