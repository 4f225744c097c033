/*
 * Measures and paints wrapped text through one routine, layOut, so the height promised to the
 * parent layout matches what is drawn. The measured sizes are cached, with -1 meaning not yet
 * known. A new text or font must reset them and call updateGeometry, or the parent would keep the
 * old size; emphasis and alignment change no size and only repaint.
 */
#include "help/HelpText.h"

#include "ui/TextLine.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {
// A width so large that no text of the window wraps in it.
constexpr qreal kUnbounded = 1e6;
}

HelpText::HelpText(const QString& text, Theme::TextStyle style, int weight, QWidget* parent)
    : QWidget(parent), m_text(text)
{
    setFont(Theme::font(style, weight));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void HelpText::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    // m_cachedHeight can stay, because it is read only when m_cachedWidth matches.
    m_cachedWidth = m_oneLineWidth = m_widestWord = -1;
    updateGeometry();
    update();
}

void HelpText::setEmphasis(Theme::Emphasis emphasis)
{
    m_emphasis = emphasis;
    update();
}

void HelpText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

qreal HelpText::layOut(QTextLayout& layout, qreal width) const
{
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    // A little air between wrapped lines, as the desktop's own text views leave.
    const QFontMetricsF metrics(font());
    // A font 20 high with no leading of its own gets round(20 * 0.15) = 3 pixels between lines.
    const qreal leading = std::round(std::max<qreal>(metrics.leading(), metrics.height() * 0.15));
    // Each line takes the font's whole line box, its baseline on a whole pixel.
    const TextLine::Metrics box = TextLine::metrics(font());
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(1, width));
        // Only from the second line on, so no gap is added above the first or below the last.
        if (y > 0)
            y += leading;
        // A line's position is its top, so taking off its own ascent puts the baseline at y +
        // box.above, even where a substitute font gives the line another ascent.
        line.setPosition(QPointF(0, y + box.above - line.ascent()));
        y += box.height();
    }
    layout.endLayout();
    return y;
}

int HelpText::lineCount(int width) const
{
    QTextLayout layout(m_text);
    layOut(layout, width);
    return layout.lineCount();
}

// Remembers the last width only, which serves a layout that asks repeatedly for the same one. The
// height is rounded up and is at least one line, so an empty text still takes up room.
int HelpText::heightForWidth(int width) const
{
    if (width != m_cachedWidth) {
        QTextLayout layout(m_text);
        const qreal h = layOut(layout, width);
        m_cachedWidth = width;
        m_cachedHeight = std::max(int(std::ceil(h)), TextLine::height(font()));
    }
    return m_cachedHeight;
}

int HelpText::oneLineWidth() const
{
    if (m_oneLineWidth >= 0)
        return m_oneLineWidth;
    QTextLayout layout(m_text);
    layOut(layout, kUnbounded);
    qreal w = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        w = std::max(w, layout.lineAt(i).naturalTextWidth());
    // The spare pixel keeps rounding from wrapping the last word at exactly this width: 80.2
    // becomes 82.
    m_oneLineWidth = int(std::ceil(w)) + 1;
    return m_oneLineWidth;
}

int HelpText::widestWordWidth() const
{
    if (m_widestWord >= 0)
        return m_widestWord;
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    // Splits at spaces only, so a hyphenated word counts as one piece here although it may wrap at
    // the hyphen.
    for (const QString& word : m_text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    m_widestWord = int(std::ceil(widest)) + 1;
    return m_widestWord;
}

QSize HelpText::sizeHint() const
{
    const int w = oneLineWidth();
    return {w, heightForWidth(w)};
}

QSize HelpText::minimumSizeHint() const
{
    // Taking the smaller of the two keeps the minimum from exceeding the one-line width.
    const int w = std::min(oneLineWidth(), widestWordWidth());
    return {w, TextLine::height(font())};
}

void HelpText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Theme::text(m_emphasis));
    QTextLayout layout(m_text);
    layOut(layout, width());
    layout.draw(&p, QPointF(0, 0));
}

void HelpText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_cachedWidth = m_oneLineWidth = m_widestWord = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
