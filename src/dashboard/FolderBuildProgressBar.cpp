/*
 * Draws a rounded progress bar whose fill glides to the share last set. setFraction records the
 * target and either jumps to it or starts the animation, whose value changes write m_shown and
 * request a repaint; paintEvent reads m_shown, not the target.
 */
#include "dashboard/FolderBuildProgressBar.h"

#include "ui/AnimationSwitch.h"
#include "ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kHeight = 8;
constexpr int kAnimationMs = 300;
}

FolderBuildProgressBar::FolderBuildProgressBar(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
}

void FolderBuildProgressBar::setFraction(double fraction)
{
    // NaN and infinities count as 0, and 1.5 becomes 1.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (f == m_target)
        return;
    m_target = f;
    // A running animation must stop before m_shown is set directly, or its next step would
    // overwrite the value.
    m_animation->stop();
    const int duration = AnimationSwitch::duration(kAnimationMs);
    if (duration <= 0 || !isVisible()) {
        m_shown = f;
        update();
        return;
    }
    m_animation->setDuration(duration);
    // Starting from the drawn value avoids a jump: at 0.4 on the way to 0.5, a new target of 0.8
    // runs from 0.4.
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(f);
    m_animation->start();
}

QSize FolderBuildProgressBar::sizeHint() const { return {200, kHeight}; }

void FolderBuildProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath track;
    track.addRoundedRect(r, Theme::kBarRadius, Theme::kBarRadius);
    p.fillPath(track, Theme::withAlpha(Theme::secondary(), 0.2));
    const double w = r.width() * m_shown;
    if (w <= 0)
        return;
    QPainterPath bar;
    // A fill 2 wide gets a radius of at most 1.
    const double radius = std::min<double>(Theme::kBarRadius, w / 2);
    bar.addRoundedRect(QRectF(r.left(), r.top(), w, r.height()), radius, radius);
    QLinearGradient g(r.topLeft(), QPointF(r.left() + w, r.top()));
    g.setColorAt(0, Theme::color(QStringLiteral("orange")));
    g.setColorAt(1, Theme::color(QStringLiteral("yellow")));
    p.fillPath(bar, g);
}
