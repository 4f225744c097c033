#include "scanning/ScanningText.h"

#include "scanning/ScanningTilePaint.h"
#include "ui/DisplaySafe.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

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
    updateLines();
    update();
}

void ScanningText::setMaximumLines(int lines)
{
    m_maxLines = std::max(1, lines);
    updateLines();
}

void ScanningText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateLines();
}

void ScanningText::updateLines()
{
    int lines = 1;
    if (m_maxLines > 1 && width() > 0) {
        const QFontMetrics fm(m_font);
        const QRect needed = fm.boundingRect(QRect(0, 0, width(), 100000), Qt::TextWordWrap, displaySafe(m_text));
        lines = std::clamp((needed.height() + fm.height() / 2) / fm.height(), 1, m_maxLines);
    }
    if (lines == m_lines)
        return;
    m_lines = lines;
    updateGeometry();
}

// A little more than the font's height, so that underscores and descenders
// of the monospaced face are never cut off.
int ScanningText::lineHeight() const { return QFontMetrics(m_font).lineSpacing() + 1; }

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
    return {fm.horizontalAdvance(m_template) + 1, m_lines * lineHeight()};
}

QSize ScanningText::minimumSizeHint() const { return {0, m_lines * lineHeight()}; }

QFont ScanningText::shownFont() const
{
    if (m_lines > 1)
        return m_font;
    return scanningtile::fittingFont(m_font, displaySafe(m_text), width());
}

QString ScanningText::displayedText() const
{
    if (m_lines > 1)
        return displaySafe(m_text);
    return QFontMetrics(shownFont()).elidedText(displaySafe(m_text), Qt::ElideRight, width());
}

void ScanningText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    p.setPen(m_color.resolve());
    if (m_lines > 1) {
        p.drawText(rect(), int(m_alignment | Qt::AlignVCenter) | Qt::TextWordWrap, displaySafe(m_text));
        return;
    }
    p.setFont(shownFont());
    p.drawText(rect(), int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine, displayedText());
}
