/*
 * Measures and paints one log row from left to right: time, symbol, name, and an optional size
 * held against the right edge. The name comes last because it gets whatever width the other parts
 * leave. The row keeps a reference to its entry, so the entry must outlive it.
 */
#include "scanning/ActivityLogRow.h"

#include "ui/DisplaySafe.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

ActivityLogRow::Style ActivityLogRow::Style::make()
{
    Style s;
    s.timeFont = Theme::font(Theme::TextStyle::caption2, Theme::kDefaultWeight, Theme::Design::monospaced);
    s.nameFont = Theme::font(Theme::TextStyle::caption, Theme::kDefaultWeight, Theme::Design::monospaced);
    s.iconSize = qRound(Symbols::pixelSizeFor(Theme::font(Theme::TextStyle::caption2)));
    return s;
}

// The tallest of the two fonts and the icon decides, plus the padding that paint() takes off
// again. Text of 15 and an icon of 11 give 4 + 15 = 19.
int ActivityLogRow::height(const Style& style)
{
    const int text = std::max(TextLine::height(style.timeFont), TextLine::height(style.nameFont));
    return 2 * kVerticalPadding + std::max(text, style.iconSize);
}

void ActivityLogRow::paint(QPainter& p, const QRect& rect, const Style& style) const
{
    const QRect line = rect.adjusted(0, kVerticalPadding, 0, -kVerticalPadding);
    int x = line.left();
    p.setFont(style.timeFont);
    p.setPen(Theme::tertiary());
    TextLine::draw(p, QRectF(x, line.top(), kTimeColumn, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   m_entry.timestamp);
    x += kTimeColumn + kGap;

    const QRectF icon(x, line.top() + (line.height() - style.iconSize) / 2.0, style.iconSize, style.iconSize);
    if (m_entry.isFolder)
        Symbols::paint(p, icon, QStringLiteral("folder.fill"), Theme::color(QStringLiteral("orange")));
    else
        Symbols::paint(p, icon, QStringLiteral("doc.fill"), Theme::color(QStringLiteral("blue")));
    // Advances by the fixed column and not by the icon's size, so names line up: for a row
    // starting at 0, at 78 + 14 + 8 = 100.
    x += kIconColumn + kGap;

    // QRect::right() is the last pixel inside, so one is added to get the edge.
    int right = line.right() + 1;
    if (m_entry.size) {
        const QFontMetrics fm(style.timeFont);
        const int w = fm.horizontalAdvance(*m_entry.size);
        TextLine::draw(p, QRectF(right - w, line.top(), w, line.height()), Qt::AlignRight | Qt::AlignVCenter,
                       *m_entry.size);
        right -= w + kGap;
    }
    // In a row 300 wide starting at 0, a size text of 40 leaves 300 - 48 - 100 = 152 for the name.
    // With no room left the name is not drawn.
    const int room = right - x;
    if (room <= 0)
        return;
    const QFontMetrics fm(style.nameFont);
    p.setFont(style.nameFont);
    p.setPen(Theme::secondary());
    // displaySafe() is applied before eliding, so the text measured is the text drawn.
    TextLine::draw(p, QRectF(x, line.top(), room, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(displaySafe(m_entry.name), Qt::ElideRight, room));
}
