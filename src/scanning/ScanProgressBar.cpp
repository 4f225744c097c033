/*
 * Puts a caption and a percentage on one text row above a progress bar. The fraction, its changes
 * and the drawing of the bar belong to the base class; the code here derives the percent text from
 * that fraction and lays out the rows.
 */
#include "scanning/ScanProgressBar.h"

#include "scanning/ScanningFigures.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kSidePadding = 4;
constexpr int kGap = 6;
constexpr int kBarHeight = 6;
}  // namespace

ScanProgressBar::ScanProgressBar(double percentage, QWidget* parent)
    : AnimatedProgressBar(QStringLiteral("blue"), QStringLiteral("purple"), kBarHeight, parent),
      m_labelFont(Theme::font(Theme::TextStyle::caption)),
      m_percentFont(Theme::font(Theme::TextStyle::caption, QFont::Medium, Theme::Design::standard, true))
{
    setFraction(percentage);  // shown at once: the bar is not visible yet
}

// Worked out on each call, so there is no stored text to keep in step with the fraction.
QString ScanProgressBar::percentText() const { return ScanningFigures::percentText(percentage()); }

QSize ScanProgressBar::sizeHint() const
{
    // Both texts share one row, so the taller of their fonts sets its height.
    return {200, std::max(TextLine::height(m_labelFont), TextLine::height(m_percentFont)) + kGap + kBarHeight};
}

QSize ScanProgressBar::minimumSizeHint() const { return {60, sizeHint().height()}; }

void ScanProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect inner = rect().adjusted(kSidePadding, 0, -kSidePadding, 0);
    // Measured up from the bottom: at a height of 40 the text row gets 28 and the bar starts at
    // 34. Extra height goes to the text, never to the bar.
    const int labelHeight = height() - kGap - kBarHeight;
    p.setFont(m_labelFont);
    p.setPen(Theme::secondary());
    TextLine::draw(p, QRectF(inner.left(), 0, inner.width(), labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Progress"));
    p.setFont(m_percentFont);
    p.setPen(Theme::color(QStringLiteral("blue")));
    TextLine::draw(p, QRectF(inner.left(), 0, inner.width(), labelHeight), Qt::AlignRight | Qt::AlignVCenter,
                   percentText());

    paintBar(p, QRectF(inner.left(), labelHeight + kGap, inner.width(), kBarHeight));
}
