/*
 * Paints one summary tile and runs its two independent animations. The first showEvent starts the
 * appear animation, which drives m_progress from 0 to 1 for paintEvent to use as opacity and
 * scale. A numeric setValue stores the target text in m_value at once and, on a tile already on
 * screen, lets a second animation walk m_shownNumber and m_shown towards it. Painting reads
 * m_shown while sizeHint measures m_value, so the layout settles on the final text and does not
 * shift while the digits run.
 */
#include "dashboard/SummaryCard.h"

#include "ui/AnimationSwitch.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kPartSpacing = 12;
constexpr int kValueSpacing = 4;
constexpr int kAppearMs = 500;
constexpr int kMaxDelayMs = 200;
constexpr int kCountMs = 400;

QFont iconFont() { return Theme::font(Theme::TextStyle::title2); }
QFont valueFont() { return Theme::font(Theme::TextStyle::title, QFont::Bold, Theme::Design::standard, true); }
QFont captionFont() { return Theme::font(Theme::TextStyle::caption); }
}  // namespace

SummaryCard::SummaryCard(QString title, QString value, std::optional<QString> subtitle, QString icon,
                         QString colorName, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_value(std::move(value)), m_shown(m_value),
      m_subtitle(std::move(subtitle)), m_icon(std::move(icon)), m_colorName(std::move(colorName))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SummaryCard::setValue(const QString& value)
{
    // A count still running would overwrite m_shown with its own number on the next tick, so it
    // stops first.
    if (m_transition)
        m_transition->stop();
    // With no number set, the next numeric value is shown at once, whatever m_shownNumber still
    // holds.
    m_number.reset();
    m_value = m_shown = value;
    updateGeometry();
    update();
}

void SummaryCard::setValue(qint64 number, Format format)
{
    // Both are read before m_number changes; in mid-count m_shownNumber lies between the old start
    // and the old target.
    const bool hadNumber = m_number.has_value();
    const qint64 start = m_shownNumber;
    m_number = number;
    m_format = std::move(format);
    m_value = m_format(number);
    updateGeometry();
    const bool onScreen = m_isAnimated && isVisible();
    // Four cases skip the count: no earlier number, no distance to cover, a tile not yet shown or
    // now hidden, and animations switched off. An equal number still refreshes m_shown, since the
    // new format may write it differently.
    if (!hadNumber || start == number || !onScreen || !AnimationSwitch::enabled()) {
        if (m_transition)
            m_transition->stop();
        m_shownNumber = number;
        m_shown = m_value;
        update();
        return;
    }
    // Count from the number shown now, also when a transition is under way.
    if (!m_transition) {
        m_transition = new QVariantAnimation(this);
        m_transition->setStartValue(0.0);
        m_transition->setEndValue(1.0);
        m_transition->setEasingCurve(QEasingCurve::OutCubic);
    }
    m_transition->stop();
    // The earlier handler captured its own start and target. Left connected, it would run beside
    // the new one and pull the digits towards the old number.
    m_transition->disconnect(this);
    m_transition->setDuration(AnimationSwitch::duration(kCountMs));
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this, start, number](const QVariant& v) {
        const qreal t = std::clamp(v.toReal(), 0.0, 1.0);
        // The step taken in floating point, the end exact: whole numbers between the two, never past the target.
        const long double step = (static_cast<long double>(number) - static_cast<long double>(start)) * t;
        qint64 now = start + static_cast<qint64>(std::llround(step));
        now = number >= start ? std::clamp(now, start, number) : std::clamp(now, number, start);
        if (t >= 1.0)
            now = number;
        // Several ticks can round to one number: 3 to 5 has three values to draw, and the other
        // ticks need no repaint.
        if (now == m_shownNumber && !m_shown.isEmpty())
            return;
        m_shownNumber = now;
        m_shown = now == number ? m_value : m_format(now);
        update();
    });
    m_transition->start();
}

QSize SummaryCard::sizeHint() const
{
    const int icon = QFontMetrics(iconFont()).height();
    const int height = Theme::kPadding * 2 + icon + kPartSpacing + QFontMetrics(valueFont()).height() + kValueSpacing
                       + QFontMetrics(captionFont()).height();
    const int width = Theme::kPadding * 2
                      + std::max(QFontMetrics(valueFont()).horizontalAdvance(m_value),
                                 QFontMetrics(captionFont()).horizontalAdvance(caption()));
    return {std::max(width, 120), height};
}

// The width may fall below that of the text because paintEvent elides both lines; the height may
// not shrink.
QSize SummaryCard::minimumSizeHint() const { return {120, sizeHint().height()}; }

void SummaryCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    animateIn();
}

void SummaryCard::animateIn()
{
    if (m_isAnimated)
        return;
    // Set before the fade has run, so hiding and showing the tile again does not replay it, and
    // setValue may count from here on.
    m_isAnimated = true;
    if (!AnimationSwitch::enabled()) {
        m_progress = 1;
        update();
        return;
    }
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(AnimationSwitch::duration(kAppearMs));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toReal();
        update();
    });
    const int delay = int(QRandomGenerator::global()->bounded(kMaxDelayMs + 1));
    // With the animation as context object, the timer is dropped if the tile and its child
    // animation are destroyed during the delay.
    QTimer::singleShot(delay, m_animation, [animation = m_animation] { animation->start(); });
}

void SummaryCard::paintEvent(QPaintEvent*)
{
    // During the delay the tile stays blank but keeps its place in the layout.
    if (m_progress <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_progress);
    const qreal scale = 0.95 + 0.05 * m_progress;
    const QPointF centre = QRectF(rect()).center();
    // Scaling works about the origin, so the centre is moved there and back. At half progress the
    // scale is 0.975.
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);

    const QColor tint = Theme::color(m_colorName);
    // Half a pixel in, the one-pixel outline of the full-size tile falls on whole pixels and is
    // not cut off by the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, Theme::kCardRadius, Theme::kCardRadius);
    p.fillPath(path, Theme::regularMaterial());
    p.setPen(QPen(Theme::withAlpha(tint, 0.2), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(path);

    const QRect inner = rect().adjusted(Theme::kPadding, Theme::kPadding, -Theme::kPadding, -Theme::kPadding);
    const int iconHeight = QFontMetrics(iconFont()).height();
    Symbols::paint(p, QRectF(inner.left(), inner.top(), iconHeight, iconHeight), m_icon, tint);
    const int chevron = QFontMetrics(captionFont()).height();
    Symbols::paint(p, QRectF(inner.right() - chevron, inner.top() + (iconHeight - chevron) / 2.0, chevron, chevron),
                   QStringLiteral("chevron.right"), Theme::tertiary());

    int y = inner.top() + iconHeight + kPartSpacing;
    p.setFont(valueFont());
    p.setPen(Theme::primary());
    const QFontMetrics valueMetrics(valueFont());
    p.drawText(QRect(inner.left(), y, inner.width(), valueMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               valueMetrics.elidedText(m_shown, Qt::ElideRight, inner.width()));
    y += valueMetrics.height() + kValueSpacing;
    p.setFont(captionFont());
    p.setPen(Theme::secondary());
    const QFontMetrics captionMetrics(captionFont());
    p.drawText(QRect(inner.left(), y, inner.width(), captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               captionMetrics.elidedText(caption(), Qt::ElideRight, inner.width()));
}
