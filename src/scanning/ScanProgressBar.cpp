#include "scanning/ScanProgressBar.h"

#include "scanning/ScanningFigures.h"
#include "ui/AnimationSwitch.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int kSidePadding = 4;
constexpr int kGap = 6;
constexpr int kBarHeight = 6;
constexpr qreal kRadius = 4;

double sane(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
}  // namespace

ScanProgressBar::ScanProgressBar(double percentage, QWidget* parent)
    : QWidget(parent), m_percentage(sane(percentage)), m_shown(m_percentage), m_animation(new QVariantAnimation(this)),
      m_labelFont(Theme::font(Theme::TextStyle::caption)),
      m_percentFont(Theme::font(Theme::TextStyle::caption, QFont::Medium, Theme::Design::standard, true))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
}

void ScanProgressBar::setPercentage(double percentage)
{
    const double p = sane(percentage);
    if (p == m_percentage)
        return;
    m_percentage = p;
    m_animation->stop();
    const int duration = AnimationSwitch::duration(300);
    if (duration <= 0 || !isVisible()) {
        m_shown = p;
    } else {
        m_animation->setDuration(duration);
        m_animation->setStartValue(m_shown);
        m_animation->setEndValue(p);
        m_animation->start();
    }
    update();
}

QString ScanProgressBar::percentText() const { return ScanningFigures::percentText(m_percentage); }

QSize ScanProgressBar::sizeHint() const
{
    return {200, std::max(QFontMetrics(m_labelFont).height(), QFontMetrics(m_percentFont).height()) + kGap + kBarHeight};
}

QSize ScanProgressBar::minimumSizeHint() const { return {60, sizeHint().height()}; }

void ScanProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect inner = rect().adjusted(kSidePadding, 0, -kSidePadding, 0);
    const int labelHeight = height() - kGap - kBarHeight;
    p.setFont(m_labelFont);
    p.setPen(Theme::secondary());
    p.drawText(QRect(inner.left(), 0, inner.width(), labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Progress"));
    p.setFont(m_percentFont);
    p.setPen(Theme::color(QStringLiteral("blue")));
    p.drawText(QRect(inner.left(), 0, inner.width(), labelHeight), Qt::AlignRight | Qt::AlignVCenter, percentText());

    const QRectF track(inner.left(), labelHeight + kGap, inner.width(), kBarHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::withAlpha(Theme::secondary(), 0.2));
    p.drawRoundedRect(track, kRadius, kRadius);
    const double fillWidth = track.width() * m_shown;
    if (fillWidth <= 0)
        return;
    const QRectF fill(track.left(), track.top(), fillWidth, track.height());
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    gradient.setColorAt(0, Theme::color(QStringLiteral("blue")));
    gradient.setColorAt(1, Theme::color(QStringLiteral("purple")));
    p.setBrush(gradient);
    const qreal r = std::min(kRadius, fillWidth / 2);
    p.drawRoundedRect(fill, r, r);
}
