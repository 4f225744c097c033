/*
 * Paints a fixed-size box with a dashed rounded outline, an icon and a line of text, in colours
 * chosen by one flag. setTargeted changes that flag and schedules a repaint; all drawing is worked
 * out afresh in paintEvent.
 */
#include "app/DropZoneBox.h"

#include "app/AccentColor.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

DropZoneBox::DropZoneBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dropZone"));
    setFixedSize(400, 180);
}

void DropZoneBox::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
}

void DropZoneBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline lies inside the edge: inset by half its width.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(frame, 20, 20);
    if (m_targeted)
        p.fillPath(path, Theme::withAlpha(accentColor(), 0.1));
    QPen pen(m_targeted ? accentColor() : Theme::withAlpha(Theme::secondary(), 0.3), 2);
    pen.setDashPattern({5, 5});  // in units of the pen width: 10 on, 10 off
    // Flat caps keep the dashes at their set length; square caps would add half the pen width at
    // both ends, giving 12 on and 8 off.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.setPen(pen);
    p.drawPath(path);

    const QFont font = Theme::font(Theme::TextStyle::title2);
    const QFontMetricsF metrics(font);
    const qreal icon = 48, gap = 16;
    const qreal total = icon + gap + metrics.height();
    // Centres icon, gap and text as one block: with a text height of 24 the total is 88, so in a
    // height of 180 the icon starts at 46 and the text at 110.
    const qreal top = (height() - total) / 2;
    Symbols::paint(p, QRectF((width() - icon) / 2, top, icon, icon), QStringLiteral("folder.badge.plus"),
                   m_targeted ? Theme::color(QStringLiteral("blue")) : Theme::secondary());
    p.setFont(font);
    p.setPen(m_targeted ? Theme::primary() : Theme::secondary());
    p.drawText(QRectF(0, top + icon + gap, width(), metrics.height()), Qt::AlignCenter,
               QStringLiteral("Drop a folder here"));
}
