/*
 * Draws a label above a value on a tinted tile, both aligned left. Room for the value is reserved
 * from a template string, so new values repaint without moving the layout, and only a new template
 * asks for one. A value that outgrows the tile gets a smaller font first and is cut after that.
 */
#include "scanning/ScanStatBox.h"

#include "scanning/ScanningTilePaint.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadding = 10;
constexpr int kGap = 4;
}  // namespace

ScanStatBox::ScanStatBox(const QString& label, const QString& value, const QColor& color, QWidget* parent)
    : QWidget(parent), m_label(label), m_value(value), m_color(color),
      m_labelFont(Theme::font(Theme::TextStyle::caption)),
      m_valueFont(Theme::font(Theme::TextStyle::callout, QFont::Medium, Theme::Design::monospaced))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ScanStatBox::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QSize ScanStatBox::sizeHint() const
{
    const QFontMetrics label(m_labelFont);
    const QFontMetrics value(m_valueFont);
    return {2 * kPadding + std::max(label.horizontalAdvance(m_label), value.horizontalAdvance(m_template)),
            2 * kPadding + TextLine::height(m_labelFont) + kGap + TextLine::height(m_valueFont)};
}

// Leaves a token 10 pixels of content; label and value are both fitted to whatever width is given.
QSize ScanStatBox::minimumSizeHint() const { return {2 * kPadding + 10, sizeHint().height()}; }

void ScanStatBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    scanningtile::fill(p, rect(), m_color.resolve(), 0.08);

    const QFontMetrics label(m_labelFont);
    const int labelHeight = TextLine::height(m_labelFont);
    const int inner = width() - 2 * kPadding;
    p.setFont(m_labelFont);
    p.setPen(Theme::secondary());
    TextLine::draw(p, QRectF(kPadding, kPadding, inner, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   label.elidedText(m_label, Qt::ElideRight, inner));
    // Must use the same font, value and width as displayedValue(), or the text would be cut for a
    // size other than the one drawn.
    p.setFont(scanningtile::fittingFont(m_valueFont, m_value, inner));
    p.setPen(Theme::primary());
    // The row keeps the full-size font's height, so a smaller value stays on the same middle line.
    TextLine::draw(p, QRectF(kPadding, kPadding + labelHeight + kGap, inner + 1, TextLine::height(m_valueFont)),
                   Qt::AlignLeft | Qt::AlignVCenter, displayedValue());
}

QString ScanStatBox::displayedValue() const
{
    // Depends on the present width, so the result can change after a resize with the value
    // unchanged.
    const int inner = width() - 2 * kPadding;
    return scanningtile::fittedText(scanningtile::fittingFont(m_valueFont, m_value, inner), m_value, inner);
}

void ScanStatBox::setWidthTemplate(const QString& widest)
{
    // The hint reads the template, so the layout has to be told; the drawn value is untouched and
    // needs no repaint.
    m_template = widest;
    updateGeometry();
}
