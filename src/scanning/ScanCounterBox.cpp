/*
 * Shows a count beside its symbol, centred as one row above a centred label. setValue() stores the
 * number together with its formatted text, and painting picks a font that fits that text into the
 * present width, then cuts it if needed. The size hint ignores the current number, so a growing
 * count asks for a repaint and never for a new layout.
 */
#include "scanning/ScanCounterBox.h"

#include "model/Formatting.h"
#include "scanning/ScanningTilePaint.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadding = 12;
constexpr int kGap = 6;
constexpr int kIconGap = 4;
}  // namespace

ScanCounterBox::ScanCounterBox(qint64 value, const QString& label, const QString& icon, const QColor& color,
                               QWidget* parent)
    : QWidget(parent), m_value(value), m_valueText(formatNumber(value)), m_label(label), m_icon(icon),
      m_color(color),
      m_numberFont(Theme::font(Theme::TextStyle::title2, QFont::Bold, Theme::Design::rounded, true)),
      m_labelFont(Theme::font(Theme::TextStyle::caption)),
      m_iconSize(qRound(Symbols::pixelSizeFor(Theme::font(Theme::TextStyle::caption))))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ScanCounterBox::setValue(qint64 value)
{
    if (value == m_value)
        return;
    // The number and its text must change together, since fitting and painting read only the text.
    m_value = value;
    m_valueText = formatNumber(value);
    update();
}

QSize ScanCounterBox::sizeHint() const
{
    const QFontMetrics number(m_numberFont);
    // Reserves an eight-digit number with separators, whatever the value is now, so neighbouring
    // tiles do not shift as digits are added.
    const int width = m_iconSize + kIconGap + number.horizontalAdvance(QStringLiteral("00,000,000"));
    return {width, kPadding + std::max(m_iconSize, TextLine::height(m_numberFont)) + kGap + TextLine::height(m_labelFont)
                       + kPadding};
}

void ScanCounterBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The row keeps the height of the full-size number, so a smaller one
    // sits on the same middle line.
    const int rowHeight = std::max(m_iconSize, TextLine::height(m_numberFont));
    const QFont numberFont = shownFont();
    const QFontMetrics number(numberFont);
    // Even the fitted font may leave the text too wide, so the row is centred on the width it can
    // really use. With a width of 120, an icon of 12 and text of 60, the row is 76 wide and starts
    // at 22.
    const int textWidth = std::min(number.horizontalAdvance(m_valueText), valueRoom());
    const int rowWidth = m_iconSize + kIconGap + textWidth;
    const int x = (width() - rowWidth) / 2;
    const int y = kPadding;
    Symbols::paint(p, QRectF(x, y + (rowHeight - m_iconSize) / 2.0, m_iconSize, m_iconSize), m_icon, m_color.resolve());
    p.setFont(numberFont);
    p.setPen(Theme::primary());
    TextLine::draw(p, QRectF(x + m_iconSize + kIconGap, y, textWidth + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   displayedValueText());
    p.setFont(m_labelFont);
    p.setPen(Theme::secondary());
    TextLine::draw(p, QRectF(0, y + rowHeight + kGap, width(), TextLine::height(m_labelFont)),
                   Qt::AlignHCenter | Qt::AlignVCenter, m_label);
}

// Takes off the icon, its gap and a margin of 4 on each side: a width of 120 with an icon of 12
// leaves 96. Stops at zero for very narrow tiles.
int ScanCounterBox::valueRoom() const { return std::max(0, width() - m_iconSize - kIconGap - 2 * kIconGap); }

QFont ScanCounterBox::shownFont() const { return scanningtile::fittingFont(m_numberFont, m_valueText, valueRoom()); }

// Uses the same font and room as paintEvent(), so the answer matches what is on screen.
QString ScanCounterBox::displayedValueText() const
{
    return scanningtile::fittedText(shownFont(), m_valueText, valueRoom());
}
