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

namespace {
constexpr int kPartSpacing = 12;
constexpr int kValueSpacing = 4;
constexpr int kAppearMs = 500;
constexpr int kMaxDelayMs = 200;

QFont iconFont() { return Theme::font(Theme::TextStyle::title2); }
QFont valueFont() { return Theme::font(Theme::TextStyle::title, QFont::Bold, Theme::Design::standard, true); }
QFont captionFont() { return Theme::font(Theme::TextStyle::caption); }
}  // namespace

SummaryCard::SummaryCard(QString title, QString value, std::optional<QString> subtitle, QString icon,
                         QString colorName, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_value(std::move(value)), m_subtitle(std::move(subtitle)),
      m_icon(std::move(icon)), m_colorName(std::move(colorName))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SummaryCard::setValue(const QString& value)
{
    m_value = value;
    update();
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
    QTimer::singleShot(delay, m_animation, [animation = m_animation] { animation->start(); });
}

void SummaryCard::paintEvent(QPaintEvent*)
{
    if (m_progress <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_progress);
    const qreal scale = 0.95 + 0.05 * m_progress;
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);

    const QColor tint = Theme::color(m_colorName);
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
               valueMetrics.elidedText(m_value, Qt::ElideRight, inner.width()));
    y += valueMetrics.height() + kValueSpacing;
    p.setFont(captionFont());
    p.setPen(Theme::secondary());
    const QFontMetrics captionMetrics(captionFont());
    p.drawText(QRect(inner.left(), y, inner.width(), captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               captionMetrics.elidedText(caption(), Qt::ElideRight, inner.width()));
}
