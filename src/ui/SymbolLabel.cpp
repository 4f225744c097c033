/*
 * Paints one symbol centred in the widget by way of Symbols::paint. Layout and painting both take
 * their size from effectiveSize, where a positive m_size wins and 0 derives the size from the
 * font.
 */
#include "ui/SymbolLabel.h"

#include "ui/Symbols.h"

#include <QEvent>
#include <QPainter>

SymbolLabel::SymbolLabel(const QString& symbol, const QColor& color, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolLabel::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void SymbolLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void SymbolLabel::setSymbolSize(int pixels)
{
    // A negative size becomes 0 and so goes back to following the font.
    m_size = std::max(0, pixels);
    updateGeometry();
    update();
}

int SymbolLabel::effectiveSize() const
{
    return m_size > 0 ? m_size : int(Symbols::pixelSizeFor(font()));
}

QSize SymbolLabel::sizeHint() const
{
    const int s = effectiveSize();
    return {s, s};
}

QSize SymbolLabel::minimumSizeHint() const { return sizeHint(); }

void SymbolLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c = m_color.isValid() ? m_color.resolve() : palette().color(QPalette::WindowText);
    // The layout may give less room than the hint: a 20 pixel symbol in a 16 by 30 widget is drawn
    // at 16.
    const int s = std::min({effectiveSize(), width(), height()});
    QRectF r(0, 0, s, s);
    r.moveCenter(QRectF(rect()).center());
    // Disabled symbols keep a third of their alpha, so 255 becomes 85.
    Symbols::paint(p, r, m_symbol, isEnabled() ? c : QColor(c.red(), c.green(), c.blue(), c.alpha() / 3));
}

void SymbolLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && m_size == 0)
        updateGeometry();
    QWidget::changeEvent(event);
}
