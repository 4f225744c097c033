/*
 * Paints the drop zone from a single amount, m_lit, with which its colours are mixed. setTargeted
 * records the new state at once and then either fades m_lit towards 0 or 1 or, when animation is
 * off, sets it directly. Each step of the fade stores the amount and asks for a repaint, so
 * paintEvent needs to know nothing of the animation.
 */
#include "landing/DropZoneBox.h"

#include "ui/AccentColor.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include "ui/AnimationSwitch.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

// Mixes all four channels in a straight line, alpha included: from alpha 0.3 to alpha 1, a `t` of
// 0.5 gives 0.65.
QColor blend(const QColor& from, const QColor& to, qreal t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

}  // namespace

DropZoneBox::DropZoneBox(QWidget* parent) : QWidget(parent), m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("dropZone"));
    setFixedSize(400, 180);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_lit = value.toReal();
        update();
    });
}

void DropZoneBox::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    m_fade->stop();
    const int duration = AnimationSwitch::duration(200);
    if (duration <= 0) {
        m_lit = targeted ? 1 : 0;
        update();
        return;
    }
    m_fade->setDuration(duration);
    // Starting from the present amount keeps a reversed fade from jumping: a drag that leaves at
    // 0.4 fades from 0.4 down to 0.
    m_fade->setStartValue(m_lit);
    m_fade->setEndValue(targeted ? 1.0 : 0.0);
    m_fade->start();
}

void DropZoneBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline lies inside the edge: inset by half its width.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(frame, 20, 20);
    if (m_lit > 0)
        p.fillPath(path, Theme::withAlpha(accentColor(), 0.1 * m_lit));
    QPen pen(blend(Theme::withAlpha(Theme::secondary(), 0.3), accentColor(), m_lit), 2);
    pen.setDashPattern({5, 5});  // in units of the pen width: 10 on, 10 off
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.setPen(pen);
    p.drawPath(path);

    const QFont font = Theme::font(Theme::TextStyle::title2);
    const QFontMetricsF metrics(font);
    const qreal icon = 48, gap = 16;
    // Icon, gap and text are centred as one block. With a text height of 20 the block is 84 high
    // and starts at 48 in the box of 180.
    const qreal total = icon + gap + metrics.height();
    const qreal top = (height() - total) / 2;
    Symbols::paint(p, QRectF((width() - icon) / 2, top, icon, icon), QStringLiteral("folder.badge.plus"),
                   blend(Theme::secondary(), Theme::color(QStringLiteral("blue")), m_lit));
    p.setFont(font);
    p.setPen(blend(Theme::secondary(), Theme::primary(), m_lit));
    p.drawText(QRectF(0, top + icon + gap, width(), metrics.height()), Qt::AlignCenter,
               QStringLiteral("Drop a folder here"));
}
