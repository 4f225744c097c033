/*
 * Fills a rounded rectangle through one static routine, which the widget's own paintEvent and
 * other painting code can share.
 */
#include "ui/InnerPanel.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

void InnerPanel::paint(QPainter& painter, const QRectF& rect, qreal radius)
{
    paint(painter, rect, radius, Theme::withAlpha(Theme::secondary(), 0.1));
}

void InnerPanel::paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill)
{
    // Save and restore keep the antialiasing hint from leaking into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
    painter.restore();
}

void InnerPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), Theme::kChartRadius);
}
