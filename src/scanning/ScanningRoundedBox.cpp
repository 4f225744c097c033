/*
 * Paints an antialiased rounded rectangle behind its children. The colour is resolved at each
 * paint, so setFill only stores it and asks for a repaint.
 */
#include "scanning/ScanningRoundedBox.h"

#include <QPainter>

ScanningRoundedBox::ScanningRoundedBox(const QColor& fill, qreal radius, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_radius(radius)
{
}

void ScanningRoundedBox::setFill(const QColor& fill)
{
    m_fill = fill;
    update();
}

void ScanningRoundedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill.resolve());
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}
