/*
 * Paints a placeholder card: a tinted background, a coloured dot beside the title, and a bar where
 * a value would stand. sizeHint() and paintEvent() add up the same constants, so the layout has to
 * be changed in both together.
 */
#include "scanning/LoadingMetricCardSkeleton.h"

#include "scanning/ScanningTilePaint.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadding = 10;
constexpr int kGap = 4;
constexpr int kDot = 10;
constexpr int kBarWidth = 60;
constexpr int kBarHeight = 18;
}  // namespace

LoadingMetricCardSkeleton::LoadingMetricCardSkeleton(const QString& title, const QColor& color, QWidget* parent)
    : QWidget(parent), m_title(title), m_color(color), m_font(Theme::font(Theme::TextStyle::caption))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LoadingMetricCardSkeleton::sizeHint() const
{
    const QFontMetrics fm(m_font);
    return {2 * kPadding + std::max(kBarWidth, kDot + kGap + fm.horizontalAdvance(m_title)),
            2 * kPadding + std::max(kDot, TextLine::height(m_font)) + kGap + kBarHeight};
}

// The title is left out of the minimum width because painting can shorten it.
QSize LoadingMetricCardSkeleton::minimumSizeHint() const { return {2 * kPadding + kBarWidth, sizeHint().height()}; }

void LoadingMetricCardSkeleton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    scanningtile::fill(p, rect(), m_color.resolve(), 0.05);

    const QFontMetrics fm(m_font);
    const int row = std::max(kDot, TextLine::height(m_font));
    p.setBrush(Theme::withAlpha(m_color.resolve(), 0.5));
    // Half the spare height goes above the dot: in a row of 15 it starts at 10 + 2.5.
    p.drawEllipse(QRectF(kPadding, kPadding + (row - kDot) / 2.0, kDot, kDot));
    const int textX = kPadding + kDot + kGap;
    // At a width of 80 the title gets 80 - 10 - 24 = 46. Below 34 this turns negative, hence the
    // max() calls further down.
    const int room = width() - kPadding - textX;
    p.setFont(m_font);
    p.setPen(Theme::secondary());
    TextLine::draw(p, QRectF(textX, kPadding, std::max(0, room), row), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(m_title, Qt::ElideRight, std::max(0, room)));
    scanningtile::placeholderBar(p, QRectF(kPadding, kPadding + row + kGap, kBarWidth, kBarHeight));
}
