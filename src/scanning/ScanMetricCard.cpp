/*
 * Draws a titled figure with an optional unit on a tinted tile. The width hint is measured from a
 * template string instead of the current value, so setValue() only repaints and setWidthTemplate()
 * is the call that renews the layout. When space runs short the title is elided, the value is
 * drawn smaller and then elided, and the unit gives way last of all to whatever room the value
 * leaves.
 */
#include "scanning/ScanMetricCard.h"

#include "scanning/ScanningTilePaint.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadding = 10;
constexpr int kGap = 4;
constexpr int kUnitGap = 2;
}  // namespace

ScanMetricCard::ScanMetricCard(const QString& title, const QString& value, const QString& unit, const QString& icon,
                               const QColor& color, QWidget* parent)
    : QWidget(parent), m_title(title), m_value(value), m_unit(unit), m_icon(icon), m_color(color),
      m_titleFont(Theme::font(Theme::TextStyle::caption)),
      m_valueFont(Theme::font(Theme::TextStyle::body, QFont::DemiBold, Theme::Design::monospaced)),
      m_unitFont(Theme::font(Theme::TextStyle::caption2)),
      m_iconSize(qRound(Symbols::pixelSizeFor(m_titleFont)))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ScanMetricCard::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QSize ScanMetricCard::sizeHint() const
{
    const QFontMetrics title(m_titleFont);
    const QFontMetrics value(m_valueFont);
    const int top = std::max(m_iconSize, TextLine::height(m_titleFont));
    const QFontMetrics unit(m_unitFont);
    // An empty unit takes its gap with it, here and in paintEvent(), so a value without a unit
    // gets the full row.
    const int valueRow = value.horizontalAdvance(m_template) +
                         (m_unit.isEmpty() ? 0 : kUnitGap + unit.horizontalAdvance(m_unit));
    return {2 * kPadding + std::max(m_iconSize + kGap + title.horizontalAdvance(m_title) + 1, valueRow + 1),
            2 * kPadding + top + kGap + TextLine::height(m_valueFont)};
}

// Wide enough for the icon between its paddings; title, value and unit all shrink or elide. The
// height stays that of the full hint.
QSize ScanMetricCard::minimumSizeHint() const { return {2 * kPadding + m_iconSize, sizeHint().height()}; }

void ScanMetricCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    scanningtile::fill(p, rect(), m_color.resolve(), 0.1);

    const QFontMetrics title(m_titleFont);
    const QFontMetrics unit(m_unitFont);
    const int inner = width() - 2 * kPadding;
    const int top = std::max(m_iconSize, TextLine::height(m_titleFont));
    int x = kPadding;
    int y = kPadding;
    Symbols::paint(p, QRectF(x, y + (top - m_iconSize) / 2.0, m_iconSize, m_iconSize), m_icon, m_color.resolve());
    p.setFont(m_titleFont);
    p.setPen(Theme::secondary());
    const int titleWidth = inner - m_iconSize - kGap;
    TextLine::draw(p, QRectF(x + m_iconSize + kGap, y, titleWidth, top), Qt::AlignLeft | Qt::AlignVCenter,
                   title.elidedText(m_title, Qt::ElideRight, titleWidth));

    y += top + kGap;
    // Taken from the full-size value font, so a value drawn smaller, and the smaller unit beside
    // it, stand on the same baseline as before.
    const int baseline = y + TextLine::metrics(m_valueFont).above;
    // The value keeps room for its unit; a value too wide is drawn smaller first.
    const int unitRoom = m_unit.isEmpty() ? 0 : kUnitGap + unit.horizontalAdvance(m_unit);
    // The font is fitted to the row less the unit, but the text is elided only at the full row.
    // With an inner width of 100 and a unit needing 22, the value is fitted to 78; if it is still
    // wider, it may run on into the unit's space before losing characters.
    const QFont valueFont = scanningtile::fittingFont(m_valueFont, m_value, std::max(0, inner - unitRoom));
    const QString shownValue = QFontMetrics(valueFont).elidedText(m_value, Qt::ElideRight, inner);
    p.setFont(valueFont);
    p.setPen(Theme::primary());
    p.drawText(QPoint(x, baseline), shownValue);
    if (!m_unit.isEmpty()) {
        const int unitX = x + QFontMetrics(valueFont).horizontalAdvance(shownValue) + kUnitGap;
        // Room from the unit's left edge to the right padding. With an inner width of 100, a value
        // 70 wide puts the unit at 82 and leaves 28; a value filling all 100 puts it at 112 and
        // leaves -2, so the unit is dropped.
        const int room = kPadding + inner - unitX;
        if (room > 0) {
            p.setFont(m_unitFont);
            p.setPen(Theme::secondary());
            p.drawText(QPoint(unitX, baseline), unit.elidedText(m_unit, Qt::ElideRight, room));
        }
    }
}

void ScanMetricCard::setWidthTemplate(const QString& widest)
{
    // Affects the hint only: a value wider than the template is still accepted and is fitted when
    // painted.
    m_template = widest;
    updateGeometry();
}
