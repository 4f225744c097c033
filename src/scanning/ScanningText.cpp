/*
 * Separates layout from content: the size hint measures the template, while painting fits the
 * current text into whatever width the widget got. Painting first picks a font that may be
 * smaller, then elides in that font. Setters repaint only on a real change and never request a new
 * layout.
 */
#include "scanning/ScanningText.h"

#include "scanning/ScanningTilePaint.h"
#include "ui/DisplaySafe.h"
#include "ui/TextLine.h"

#include <QFontMetrics>
#include <QPainter>

// Without a template the initial text sets the preferred width for good, so values that may grow
// need a template as wide as the longest one.
ScanningText::ScanningText(const QString& text, const QFont& font, const QColor& color, Qt::Alignment alignment,
                           const QString& widthTemplate, QWidget* parent)
    : QWidget(parent), m_text(text), m_template(widthTemplate.isEmpty() ? text : widthTemplate), m_font(font),
      m_color(color), m_alignment(alignment)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ScanningText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

int ScanningText::lineHeight() const { return TextLine::height(m_font); }

void ScanningText::setColor(const QColor& color)
{
    const ThemeColor next(color);
    if (next == m_color)
        return;
    m_color = next;
    update();
}

QSize ScanningText::sizeHint() const
{
    const QFontMetrics fm(m_font);
    return {fm.horizontalAdvance(m_template) + 1, lineHeight()};
}

QSize ScanningText::minimumSizeHint() const { return {0, lineHeight()}; }

QFont ScanningText::shownFont() const { return scanningtile::fittingFont(m_font, displaySafe(m_text), width()); }

QString ScanningText::displayedText() const
{
    // Measures with the shrunken font, not m_font, or text that already fits would be cut.
    return QFontMetrics(shownFont()).elidedText(displaySafe(m_text), Qt::ElideRight, width());
}

void ScanningText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(shownFont());
    p.setPen(m_color.resolve());
    TextLine::draw(p, QRectF(rect()), m_alignment | Qt::AlignVCenter, displayedText());
}
