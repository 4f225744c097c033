/*
 * Paints fixed placeholder bars over a faint box, with no data and no animation. The row constants
 * determine both the height hint and the bar positions, so the rows fill the box exactly at its
 * hinted height.
 */
#include "scanning/ScanningLogSkeleton.h"

#include "scanning/ScanningTilePaint.h"
#include "ui/Theme.h"

#include <QPainter>

namespace {
constexpr int kPadding = 12;
constexpr int kRowGap = 8;
constexpr int kRowPadding = 4;
constexpr int kBarHeight = 12;
constexpr int kBarGap = 8;
constexpr int kRowHeight = kRowPadding + kBarHeight + kRowPadding;
}  // namespace

ScanningLogSkeleton::ScanningLogSkeleton(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ScanningLogSkeleton::sizeHint() const
{
    // Five rows of 20 with four gaps of 8 and two paddings of 12 make a height of 156.
    return {300, 2 * kPadding + kRows * kRowHeight + (kRows - 1) * kRowGap};
}

void ScanningLogSkeleton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    scanningtile::fill(p, rect(), palette().color(QPalette::Base), 0.5);
    const int inner = width() - 2 * kPadding;
    // The flexible bar and the space after it share what the fixed bars leave.
    const int fixed = 60 + kBarGap + 14 + kBarGap;
    // At width 300 the inner width is 276 and the fixed part 90, leaving (276 - 90 - 8) / 2 = 89.
    // The lower bound stops a narrow widget from producing a negative bar width.
    const int flexible = std::max(0, (inner - fixed - kBarGap) / 2);
    for (int i = 0; i < kRows; ++i) {
        const int y = kPadding + i * (kRowHeight + kRowGap) + kRowPadding;
        int x = kPadding;
        scanningtile::placeholderBar(p, QRectF(x, y, 60, kBarHeight), 0.2);
        x += 60 + kBarGap;
        scanningtile::placeholderBar(p, QRectF(x, y, 14, kBarHeight), 0.15);
        x += 14 + kBarGap;
        scanningtile::placeholderBar(p, QRectF(x, y, flexible, kBarHeight), 0.1);
    }
}
