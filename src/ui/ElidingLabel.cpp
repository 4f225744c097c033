/*
 * Draws one line of text, shortened to the widget's width. The text is kept twice: as given, for
 * comparing and returning, and in its display form, which measuring, painting and the tooltip use.
 * The shortened form is not stored but worked out on demand from font, mode and width, so whatever
 * changes one of these has to refresh the tooltip as well.
 */
#include "ui/ElidingLabel.h"

#include "ui/DisplaySafe.h"
#include "ui/TextLine.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

ElidingLabel::ElidingLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent)
    : QWidget(parent), m_text(text), m_safe(displaySafe(text)), m_mode(mode)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateTip();
}

void ElidingLabel::setText(const QString& text)
{
    // Compares the text as given, so setting the same text again costs no layout or repaint.
    if (text == m_text)
        return;
    m_text = text;
    m_safe = displaySafe(text);
    updateGeometry();
    updateTip();
    update();
}

void ElidingLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    updateTip();
    update();
}

void ElidingLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QString ElidingLabel::displayedText() const
{
    if (m_mode == Qt::ElideNone)
        return m_safe;
    return fontMetrics().elidedText(m_safe, m_mode, contentsRect().width());
}

// Compares strings, not widths, so it is false whenever the mode is Qt::ElideNone.
bool ElidingLabel::isElided() const { return displayedText() != m_safe; }

QSize ElidingLabel::sizeHint() const
{
    const QFontMetrics m = fontMetrics();
    const QMargins cm = contentsMargins();
    // The extra pixel leaves the text slightly more than its measured advance, so at this width it
    // is not elided.
    return {m.horizontalAdvance(m_safe) + cm.left() + cm.right() + 1, lineHeight() + cm.top() + cm.bottom()};
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QFontMetrics m = fontMetrics();
    const QMargins cm = contentsMargins();
    // An eliding label may shrink to the width of the ellipsis alone; one that never elides asks
    // for its full width.
    const int width = m_mode == Qt::ElideNone ? sizeHint().width()
                                              : m.horizontalAdvance(QChar(0x2026)) + cm.left() + cm.right();
    return {width, lineHeight() + cm.top() + cm.bottom()};
}

int ElidingLabel::lineHeight() const { return TextLine::height(font()); }

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Takes the Active colours even when the window is inactive, so only disabling the label
    // changes its text colour.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // Drawn as plain text: no markup, no mnemonics, one line.
    TextLine::draw(p, QRectF(contentsRect()), m_alignment, displayedText());
}

void ElidingLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTip();
}

void ElidingLabel::changeEvent(QEvent* event)
{
    // A new font alters both the size hints and whether the text still fits.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        updateTip();
    }
    QWidget::changeEvent(event);
}

void ElidingLabel::updateTip()
{
    // Tooltips treat text that looks like markup as rich text; escape it.
    setToolTip(isElided() ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(m_safe.toHtmlEscaped())
                          : QString());
}
