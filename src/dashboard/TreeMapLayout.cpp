#include "dashboard/TreeMapLayout.h"

#include <algorithm>

namespace TreeMapLayout {

std::vector<TreeMapRect> calculateLayout(const std::vector<CategoryStats>& stats, qint64 totalSize,
                                         const QRectF& rect)
{
    std::vector<TreeMapRect> out;
    if (stats.empty() || totalSize < 1)
        return out;

    std::vector<CategoryStats> sorted = stats;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CategoryStats& a, const CategoryStats& b) { return a.totalSize > b.totalSize; });

    // Horizontal: cells are vertical strips side by side, cut along the width.
    bool horizontal = rect.height() < rect.width();
    qint64 remaining = totalSize;
    double freeX = rect.x();
    double freeY = rect.y();
    double freeW = rect.width();
    double freeH = rect.height();

    out.reserve(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        // A hand-edited result may hold negative sizes or sizes that do not
        // add up to the total; such a record gets no space beyond what is left.
        const qint64 size = std::max<qint64>(sorted[i].totalSize, 0);
        const double share = remaining < 1 ? 0.0 : std::min(double(size) / double(remaining), 1.0);
        QRectF cell;
        if (horizontal) {
            const double length = share * freeW;
            cell = QRectF(freeX, freeY, std::max(length, 1.0), freeH);
            freeX += length;
            freeW = std::max(freeW - length, 0.0);
        } else {
            const double length = share * freeH;
            cell = QRectF(freeX, freeY, freeW, std::max(length, 1.0));
            freeY += length;
            freeH = std::max(freeH - length, 0.0);
        }
        out.push_back(TreeMapRect{sorted[i], cell});
        remaining = std::max<qint64>(remaining - size, 0);

        const size_t left = sorted.size() - i - 1;
        if (left % 2 == 0)
            horizontal = !horizontal;
    }
    return out;
}

}  // namespace TreeMapLayout
