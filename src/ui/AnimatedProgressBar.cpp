/*
 * Paints a rounded track with a gradient fill and eases the fill towards each new share.
 * setFraction() stores the target and animates m_shown, the value that paintBar() turns into a
 * width.
 */
#include "ui/AnimatedProgressBar.h"

#include "ui/AnimationSwitch.h"
#include "ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kAnimationMs = 300;
}

AnimatedProgressBar::AnimatedProgressBar(QString fromColour, QString toColour, int barHeight, QWidget* parent)
    : QWidget(parent), m_fromColour(std::move(fromColour)), m_toColour(std::move(toColour)), m_barHeight(barHeight),
      m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
}

void AnimatedProgressBar::setFraction(double fraction)
{
    // The finite test comes first, since std::clamp would pass NaN through; infinity also becomes
    // 0, not 1.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (f == m_target)
        return;
    m_target = f;
    // Stopped even when no new animation follows, or the old one would go on overwriting m_shown.
    m_animation->stop();
    const int duration = AnimationSwitch::duration(kAnimationMs);
    if (duration <= 0 || !isVisible()) {
        m_shown = f;
    } else {
        m_animation->setDuration(duration);
        // Starting from the share on show avoids a jump: a run from 0.2 to 0.6 interrupted at 0.4
        // goes on from 0.4.
        m_animation->setStartValue(m_shown);
        m_animation->setEndValue(f);
        m_animation->start();
    }
    update();
}

QSize AnimatedProgressBar::sizeHint() const { return {200, m_barHeight}; }

void AnimatedProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBar(p, rect());
}

void AnimatedProgressBar::paintBar(QPainter& painter, const QRectF& track) const
{
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, Theme::kBarRadius, Theme::kBarRadius);
    painter.fillPath(trackPath, Theme::withAlpha(Theme::secondary(), 0.2));
    const double w = track.width() * m_shown;
    if (w <= 0)
        return;
    QPainterPath bar;
    // The radius shrinks with a narrow fill: one 4 wide gets at most 2.
    const double radius = std::min<double>(Theme::kBarRadius, w / 2);
    bar.addRoundedRect(QRectF(track.left(), track.top(), w, track.height()), radius, radius);
    // The gradient spans the fill, not the track, so the end colour sits at the fill's trailing
    // edge at any share.
    QLinearGradient g(track.topLeft(), QPointF(track.left() + w, track.top()));
    g.setColorAt(0, Theme::color(m_fromColour));
    g.setColorAt(1, Theme::color(m_toColour));
    painter.fillPath(bar, g);
}
