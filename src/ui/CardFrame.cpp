/*
 * Paints a rounded, bordered panel behind the parts held in its padded, top-aligned layout. The
 * setters only store a value and schedule a repaint, and the fill is looked up again at each
 * paint.
 */
#include "ui/CardFrame.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

CardFrame::CardFrame(QWidget* parent)
    : QFrame(parent), m_layout(new QVBoxLayout(this)), m_radius(Theme::kCardRadius)
{
    m_layout->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    m_layout->setSpacing(Theme::kCardSpacing);
    m_layout->setAlignment(Qt::AlignTop);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_TranslucentBackground, false);
}

void CardFrame::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void CardFrame::setFill(const QColor& fill)
{
    m_fill = fill;
    update();
}

QColor CardFrame::fill() const { return m_fill.isValid() ? m_fill.resolve() : Theme::regularMaterial(); }

void CardFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The one-wide pen is centred on the path, so half a unit of inset keeps the border inside: at
    // width 100 the edges run at 0.5 and 99.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, m_radius, m_radius);
    p.fillPath(path, fill());
    p.setPen(QPen(Theme::separator(), 1.0));
    p.drawPath(path);
}
