#pragma once

#include "ui/Theme.h"

#include <QPainter>
#include <QRectF>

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

inline void placeholderBar(QPainter& painter, const QRectF& rect, double opacity = 0.2)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withAlpha(Theme::secondary(), opacity));
    painter.drawRoundedRect(rect, 2, 2);
}

}  // namespace scanningtile
