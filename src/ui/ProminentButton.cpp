#include "ui/ProminentButton.h"

#include "ui/AccentColor.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

ProminentButton::ProminentButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void ProminentButton::setTintName(const QString& name)
{
    m_tintName = name;
    update();
}

QColor ProminentButton::fillColor() const { return m_tintName.isEmpty() ? accentColor() : Theme::color(m_tintName); }

void ProminentButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.5);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(frame, Theme::kSmallRadius, Theme::kSmallRadius);
    p.fillPath(path, fillColor());
    if (isDown())
        p.fillPath(path, QColor(0, 0, 0, 40));
    else if (underMouse())
        p.fillPath(path, QColor(255, 255, 255, 24));
    if (hasFocus()) {
        // A light ring inside the edge, seen on any fill.
        QPainterPath ring;
        ring.addRoundedRect(frame.adjusted(1.5, 1.5, -1.5, -1.5), Theme::kSmallRadius - 1.5, Theme::kSmallRadius - 1.5);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
        p.drawPath(ring);
    }
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(frame, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

void ProminentButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
