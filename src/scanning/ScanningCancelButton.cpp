/*
 * Draws a capsule button whose symbol and label are centred as one group, while clicks, key
 * activation and the pressed state come from QAbstractButton. The size hint and the painting share
 * the paddings, gap and icon size, so a change to one must be made in the other.
 */
#include "scanning/ScanningCancelButton.h"

#include "ui/Symbols.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kHorizontalPadding = 20;
constexpr int kVerticalPadding = 10;
constexpr int kGap = 6;
}  // namespace

// The icon size follows m_font, which therefore has to be declared before m_iconSize.
ScanningCancelButton::ScanningCancelButton(QWidget* parent)
    : QAbstractButton(parent), m_font(Theme::font(Theme::TextStyle::body)),
      m_iconSize(qRound(Symbols::pixelSizeFor(m_font)))
{
    setText(QStringLiteral("Cancel"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ScanningCancelButton::sizeHint() const
{
    const QFontMetrics fm(m_font);
    return {2 * kHorizontalPadding + m_iconSize + kGap + fm.horizontalAdvance(text()) + 1,
            2 * kVerticalPadding + std::max(TextLine::height(m_font), m_iconSize)};
}

void ScanningCancelButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double opacity = isDown() ? 0.25 : 0.15;
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::withAlpha(Theme::secondary(), opacity));
    const QRectF r(rect());
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // Qt sets this window attribute when focus last moved by keyboard, so the ring shows for
    // tabbing and not for focus gained otherwise.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.setBrush(Qt::NoBrush);
        // The one pixel inset keeps the 1.5 wide stroke inside the widget, and the radius shrinks
        // by the same pixel to stay parallel to the capsule.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), r.height() / 2 - 1, r.height() / 2 - 1);
    }
    const QFontMetrics fm(m_font);
    const int lineHeight = height() - 2 * kVerticalPadding;
    const int contentWidth = m_iconSize + kGap + fm.horizontalAdvance(text());
    const int x = (width() - contentWidth) / 2;
    const QColor fg = Theme::primary();
    Symbols::paint(p, QRectF(x, kVerticalPadding + (lineHeight - m_iconSize) / 2.0, m_iconSize, m_iconSize),
                   QStringLiteral("xmark.circle.fill"), fg);
    p.setFont(m_font);
    p.setPen(fg);
    TextLine::draw(p, QRectF(x + m_iconSize + kGap, kVerticalPadding, contentWidth, lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
}
