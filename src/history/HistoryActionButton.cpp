/*
 * Draws a button with a symbol and an optional text by hand and sizes it to fit. sizeHint and
 * paintEvent compute the icon and text widths in the same way, so a change to one must be made in
 * the other. The pressed, hovered and focused looks are layered over the style's own background,
 * beneath the symbol and text.
 */
#include "history/HistoryActionButton.h"

#include "ui/AccentColor.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kGap = 6;
}

HistoryActionButton::HistoryActionButton(const QString& symbol, const QString& text, Style style, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_style(style)
{
    setText(text);
    // A button without text is announced by its symbol's name.
    setAccessibleName(text.isEmpty() ? symbol : text);
    setCursor(Qt::PointingHandCursor);
    // A plain button cannot take keyboard focus, a bordered one only by tabbing, so a click leaves
    // the focus where it was.
    setFocusPolicy(style == Style::plain ? Qt::NoFocus : Qt::TabFocus);
    setFont(Theme::font(Theme::TextStyle::body));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HistoryActionButton::setDestructive(bool destructive)
{
    m_destructive = destructive;
    update();
}

void HistoryActionButton::setSymbolColor(const QColor& color)
{
    m_symbolColor = color;
    update();
}

// With an icon of 16, a text 50 wide and a line height of 15, a button measures 10 + 16 + 6 + 50 +
// 10 = 92 by 4 + 16 + 4 = 24. A plain one without text gets no padding: 16 by 16.
QSize HistoryActionButton::sizeHint() const
{
    const QFontMetricsF m(font());
    const qreal icon = Symbols::pixelSizeFor(font());
    if (m_style == Style::plain && text().isEmpty())
        return QSize(int(std::ceil(icon)), int(std::ceil(icon)));
    const int padX = 10, padY = 4;
    const qreal textWidth = text().isEmpty() ? 0 : kGap + m.horizontalAdvance(text());
    return QSize(int(std::ceil(padX + icon + textWidth + padX)), int(std::ceil(padY + std::max(icon, m.height()) + padY)));
}

void HistoryActionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
    // widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = Theme::kSmallRadius;
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);

    QColor fg = m_destructive ? Theme::color(QStringLiteral("red")) : Theme::primary();
    switch (m_style) {
    case Style::bordered:
        p.fillPath(path, Theme::regularMaterial());
        p.setPen(QPen(Theme::separator(), 1));
        p.drawPath(path);
        break;
    case Style::plain:
        fg = m_symbolColor.isValid() ? m_symbolColor : Theme::secondary();
        break;
    }
    if (isDown())
        p.fillPath(path, QColor(0, 0, 0, 40));
    else if (m_hovered && m_style != Style::plain)
        p.fillPath(path, Theme::withAlpha(Theme::primary(), 0.05));
    if (hasFocus() && m_style != Style::plain) {
        p.setPen(QPen(Theme::withAlpha(accentColor(), 0.6), 2));
        p.drawPath(path);
    }

    const QFontMetricsF m(font());
    const qreal icon = Symbols::pixelSizeFor(font());
    const qreal textWidth = text().isEmpty() ? 0 : kGap + m.horizontalAdvance(text());
    // At the hinted width of 92 this gives (92 - 16 - 56) / 2 = 10, the padding again; extra width
    // is split evenly.
    const qreal left = (width() - icon - textWidth) / 2;
    Symbols::paint(p, QRectF(left, (height() - icon) / 2, icon, icon), m_symbol, fg);
    if (!text().isEmpty()) {
        p.setPen(fg);
        p.setFont(font());
        p.drawText(QRectF(left + icon + kGap, 0, width() - left - icon - kGap, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

void HistoryActionButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

void HistoryActionButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HistoryActionButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
