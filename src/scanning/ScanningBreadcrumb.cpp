/*
 * Keeps the raw components for comparison and a display-safe copy for measuring and drawing;
 * setComponents is the one place that changes both. The size hint adds up the same paddings, gaps
 * and chevron size that paintEvent uses to place the row, so the two must change together or the
 * drawing and the box stop matching. With a fixed size policy and no eliding, a longer path makes
 * the widget wider.
 */
#include "scanning/ScanningBreadcrumb.h"

#include "ui/DisplaySafe.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kHorizontalPadding = 12;
constexpr int kVerticalPadding = 8;
constexpr int kGap = 4;
constexpr qreal kRadius = 6;
}  // namespace

// m_chevronSize is computed from m_chevronFont, so the font must stay declared before it in the
// class.
ScanningBreadcrumb::ScanningBreadcrumb(QWidget* parent)
    : QWidget(parent), m_font(Theme::font(Theme::TextStyle::caption, Theme::kDefaultWeight, Theme::Design::monospaced)),
      m_chevronFont(Theme::font(Theme::TextStyle::caption2)),
      m_chevronSize(qRound(Symbols::pixelSizeFor(m_chevronFont)))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ScanningBreadcrumb::setComponents(const QStringList& components)
{
    if (components == m_components)
        return;
    m_components = components;
    m_shown.clear();
    for (const QString& c : components)
        m_shown.push_back(displaySafe(c));
    // updateGeometry announces the new hint to a layout and adjustSize applies it at once. The
    // explicit update is still needed, as a path of equal width causes no resize.
    updateGeometry();
    adjustSize();
    update();
}

QSize ScanningBreadcrumb::sizeHint() const
{
    const QFontMetrics fm(m_font);
    int width = 0;
    for (int i = 0; i < m_shown.size(); ++i) {
        // Chevrons stand only between components, so three components add two of them.
        if (i > 0)
            width += kGap + m_chevronSize + kGap;
        width += fm.horizontalAdvance(m_shown[i]);
    }
    return {2 * kHorizontalPadding + width + 1, 2 * kVerticalPadding + std::max(TextLine::height(m_font), m_chevronSize)};
}

void ScanningBreadcrumb::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::withAlpha(Theme::secondary(), 0.1));
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    const QFontMetrics fm(m_font);
    const int lineHeight = height() - 2 * kVerticalPadding;
    int x = kHorizontalPadding;
    p.setFont(m_font);
    const QColor tertiary = Theme::tertiary();
    const QColor primary = Theme::primary();
    for (int i = 0; i < m_shown.size(); ++i) {
        if (i > 0) {
            x += kGap;
            Symbols::paint(p, QRectF(x, kVerticalPadding + (lineHeight - m_chevronSize) / 2.0, m_chevronSize,
                                     m_chevronSize),
                           QStringLiteral("chevron.right"), tertiary);
            x += m_chevronSize + kGap;
        }
        const int w = fm.horizontalAdvance(m_shown[i]);
        p.setPen(primary);
        TextLine::draw(p, QRectF(x, kVerticalPadding, w + 1, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, m_shown[i]);
        x += w;
    }
}
