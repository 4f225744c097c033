/*
 * Draws one tinted symbol whose size comes from the widget's font, which is set for that measure
 * alone, as no text is drawn. The size hint and the painting both start from symbolSize.
 */
#include "help/HelpSymbol.h"

#include "ui/AccentColor.h"
#include "ui/Symbols.h"

#include <QPainter>

#include <cmath>

HelpSymbol::HelpSymbol(const QString& symbol, const QString& colorName, Theme::TextStyle style, int frameWidth,
                       QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_colorName(colorName), m_frameWidth(frameWidth)
{
    setFont(Theme::font(style));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int HelpSymbol::symbolSize() const { return int(std::lround(Symbols::pixelSizeFor(font()))); }

QSize HelpSymbol::sizeHint() const
{
    const int s = symbolSize();
    return {m_frameWidth > 0 ? m_frameWidth : s, s};
}

void HelpSymbol::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tint =
        m_colorName == QLatin1String("accent") ? accentColor() : Theme::color(m_colorName);
    // The symbol shrinks if the widget is smaller than its hint. At size 17 in a 20 by 17 frame it
    // stays 17 and starts 1.5 from the left.
    const int s = std::min({symbolSize(), width(), height()});
    QRectF r(0, 0, s, s);
    r.moveCenter(QRectF(rect()).center());
    Symbols::paint(p, r, m_symbol, tint);
}
