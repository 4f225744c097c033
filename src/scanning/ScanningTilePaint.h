#pragma once

#include "ui/Theme.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <cmath>

// The painting the scanning screen's tiles share: the faint rounded fill of a
// metric card, statistic tile or placeholder, and the grey bar a placeholder
// shows where a value will stand.
namespace scanningtile {

constexpr qreal kRadius = 8;

inline void fill(QPainter& painter, const QRectF& rect, const QColor& color, double opacity)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withAlpha(color, opacity));
    painter.drawRoundedRect(rect, kRadius, kRadius);
}

// The font a live figure is drawn in so that it stays on one line in `width`:
// `font` itself when the text fits, else the same face made smaller, down to
// kMinFitScale of its size.
constexpr double kMinFitScale = 0.7;

inline QFont fittingFont(const QFont& font, const QString& text, int width)
{
    if (width <= 0 || QFontMetrics(font).horizontalAdvance(text) <= width)
        return font;
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    QFont smaller = font;
    for (double scale = 0.95; scale >= kMinFitScale - 1e-9; scale -= 0.05) {
        smaller.setPointSizeF(size * scale);
        if (QFontMetrics(smaller).horizontalAdvance(text) <= width)
            return smaller;
    }
    return smaller;
}

// The text as drawn in `font` (from fittingFont) in `width`: whole when it
// fits, else cut at the end.
inline QString fittedText(const QFont& font, const QString& text, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, width));
}

inline void placeholderBar(QPainter& painter, const QRectF& rect, double opacity = 0.2)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withAlpha(Theme::secondary(), opacity));
    painter.drawRoundedRect(rect, 2, 2);
}

}  // namespace scanningtile
