/*
 * Paints a push button entirely by itself while QPushButton still handles clicks, focus and keys.
 * Size and painting both rest on symbolSize() and symbolRoom(), so the space asked for matches
 * what is drawn. Without a symbol the text is simply centred; with one, symbol and text are laid
 * out as a single centred group.
 */
#include "ui/ProminentButton.h"

#include "ui/AccentColor.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

ProminentButton::ProminentButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_radius(Theme::kSmallRadius)
{
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves, which the lighter fill under the mouse
    // depends on.
    setAttribute(Qt::WA_Hover);
}

void ProminentButton::setTintName(const QString& name)
{
    m_tintName = name;
    update();
}

QColor ProminentButton::fillColor() const { return m_tintName.isEmpty() ? accentColor() : Theme::color(m_tintName); }

void ProminentButton::setSymbol(const QString& name, int size, int gap)
{
    m_symbol = name;
    m_symbolSize = size;
    m_symbolGap = gap;
    updateGeometry();
    update();
}

void ProminentButton::setPadding(int horizontal, int vertical)
{
    m_padX = horizontal;
    m_padY = vertical;
    updateGeometry();
}

void ProminentButton::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

qreal ProminentButton::symbolSize() const
{
    if (m_symbol.isEmpty())
        return 0;
    // A size of 0 or less follows the button's current font.
    return m_symbolSize > 0 ? m_symbolSize : Symbols::pixelSizeFor(font());
}

qreal ProminentButton::symbolRoom() const
{
    if (m_symbol.isEmpty())
        return 0;
    // The gap counts only when text follows, so a button with just a symbol stays centred.
    return symbolSize() + (text().isEmpty() ? 0 : m_symbolGap);
}

QSize ProminentButton::sizeHint() const
{
    // Negative padding means setPadding has not been called: the style's own size is kept and
    // merely widened for the symbol.
    if (m_padX < 0) {
        QSize s = QPushButton::sizeHint();
        s.rwidth() += int(std::ceil(symbolRoom()));
        return s;
    }
    const qreal textWidth = text().isEmpty() ? 0 : QFontMetricsF(font()).horizontalAdvance(text());
    const qreal content = std::max<qreal>(symbolSize(), TextLine::height(font()));
    // With padding 12 and 6, a 16 wide symbol, a gap of 6 and text 60 wide, the width is 24 + 22 +
    // 60 = 106. The height takes the taller of symbol and text line.
    return {int(std::ceil(2 * m_padX + symbolRoom() + textWidth)), int(std::ceil(2 * m_padY + content))};
}

QSize ProminentButton::minimumSizeHint() const { return m_padX < 0 ? QPushButton::minimumSizeHint() : sizeHint(); }

void ProminentButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Applies to everything painted after it, so fill, symbol and text fade together.
    if (!isEnabled())
        p.setOpacity(0.5);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(frame, m_radius, m_radius);
    p.fillPath(path, fillColor());
    if (isDown())
        p.fillPath(path, QColor(0, 0, 0, 40));
    else if (underMouse())
        p.fillPath(path, QColor(255, 255, 255, 24));
    if (hasFocus()) {
        // A light ring inside the edge, seen on any fill.
        QPainterPath ring;
        // The radius shrinks by the same 1.5 as the inset, which keeps the ring parallel to the
        // button's corners.
        ring.addRoundedRect(frame.adjusted(1.5, 1.5, -1.5, -1.5), m_radius - 1.5, m_radius - 1.5);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
        p.drawPath(ring);
    }
    p.setFont(font());
    if (m_symbol.isEmpty()) {
        p.setPen(Qt::white);
        p.drawText(frame, Qt::AlignCenter | Qt::TextShowMnemonic, text());
        return;
    }
    // The symbol and the text stand together in the middle.
    const qreal icon = symbolSize();
    const qreal textWidth = text().isEmpty() ? 0 : QFontMetricsF(font()).horizontalAdvance(text());
    // In a button 120 wide with the same content, (120 - 22 - 60) / 2 puts the symbol at 19 and
    // the text at 41. Rounding keeps the symbol on whole coordinates.
    const qreal left = std::round((width() - symbolRoom() - textWidth) / 2);
    Symbols::paint(p, QRectF(left, std::round((height() - icon) / 2), icon, icon), m_symbol, Qt::white);
    if (!text().isEmpty()) {
        p.setPen(Qt::white);
        TextLine::draw(p, QRectF(left + symbolRoom(), 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                       text());
    }
}

void ProminentButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // The fill colour is looked up while painting, so a repaint is enough to pick up a new
    // palette.
    if (event->type() == QEvent::PaletteChange)
        update();
}
