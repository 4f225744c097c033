/*
 * Plain arithmetic that decides what one treemap tile shows, how large its text is, how round and
 * opaque it is, and where its frame and nested area lie. The width and height limits are strict,
 * so a rectangle exactly at one does not qualify.
 */
#include "dashboard/NestedTreemapCellRules.h"

#include <algorithm>

bool NestedTreemapCellRules::showsChildren(qint64 currentDepth, qint64 maxDepth, bool hasChildFolders,
                                           const QRectF& rect)
{
    // With a limit of 3, depths 0 and 1 may nest and depth 2 may not.
    return currentDepth < maxDepth - 1 && hasChildFolders && rect.width() > 60 && rect.height() > 50;
}

bool NestedTreemapCellRules::showsLabel(const QRectF& rect) { return rect.width() > 40 && rect.height() > 25; }

bool NestedTreemapCellRules::showsSymbol(const QRectF& rect, bool isFiles) { return !isFiles && rect.width() > 60; }

bool NestedTreemapCellRules::showsSize(const QRectF& rect) { return rect.width() > 70 && rect.height() > 40; }

double NestedTreemapCellRules::nameFontSize(double width) { return std::min(std::max(width / 12.0, 8.0), 11.0); }

double NestedTreemapCellRules::sizeFontSize(double width) { return std::min(std::max(width / 15.0, 7.0), 9.0); }

double NestedTreemapCellRules::cornerRadius(qint64 depth)
{
    // Depths 0, 1 and 2 give 6, 4 and 2; a negative depth counts as 0.
    return depth >= 2 ? 2.0 : std::max(6.0 - 2.0 * double(std::max<qint64>(depth, 0)), 2.0);
}

double NestedTreemapCellRules::fillOpacity(bool showsChildren, bool hovered)
{
    if (showsChildren)
        return 0.85;
    return hovered ? 0.9 : 0.75;
}

QRectF NestedTreemapCellRules::frame(const QRectF& rect)
{
    const double w = std::max(rect.width() - 2.0, 0.0);
    const double h = std::max(rect.height() - 2.0, 0.0);
    const QPointF c = rect.center();
    return QRectF(c.x() - w / 2.0, c.y() - h / 2.0, w, h);
}

QRectF NestedTreemapCellRules::nestedArea(const QRectF& rect, double labelRowHeight)
{
    const QRectF f = frame(rect);
    // A 100 by 80 rectangle at the origin with a label row of 15 has its frame at (1, 1), 98 by
    // 78, so its nested area starts at (4, 19) and is 92 by 57.
    const double top = 3.0 + std::max(labelRowHeight, 0.0);
    return QRectF(f.x() + 3.0, f.y() + top, std::max(f.width() - 6.0, 0.0), std::max(f.height() - 3.0 - top, 0.0));
}
