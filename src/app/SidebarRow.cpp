/*
 * Paints a sidebar row by hand on top of QAbstractButton, which supplies the clicks. A click does
 * not select the row by itself: the owner listens to clicked() and calls setSelected(). The
 * painting then follows from that flag, the mouse position and the theme's colours.
 */
#include "app/SidebarRow.h"

#include "ui/AccentColor.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kRowHeight = 30;
constexpr int kInset = 8;
}

SidebarRow::SidebarRow(const QString& symbol, const QString& text, AppView value, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_value(value)
{
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);  // repaint on entering and leaving
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void SidebarRow::setSelected(bool selected)
{
    // An unchanged flag causes no repaint, so an owner can set all its rows on each change of
    // view.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize SidebarRow::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 3 * kInset + 24, kRowHeight};
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(kInset, 1, -kInset, -1);
    if (m_selected || underMouse()) {
        QPainterPath path;
        path.addRoundedRect(frame, Theme::kSmallRadius, Theme::kSmallRadius);
        // Selection wins over hover: a selected row under the mouse keeps the full accent fill.
        p.fillPath(path, m_selected ? accentColor() : Theme::withAlpha(Theme::secondary(), 0.12));
    }
    const QColor fg = m_selected ? QColor(Qt::white) : Theme::primary();
    const QColor tint = m_selected ? QColor(Qt::white) : accentColor();
    const qreal icon = 16;
    const QRectF iconRect(frame.left() + 8, frame.center().y() - icon / 2, icon, icon);
    Symbols::paint(p, iconRect, m_symbol, tint);
    p.setPen(fg);
    p.setFont(font());
    // The text starts 8 + 16 + 8 = 32 after the frame's left edge and ends 8 before its right one.
    // In a row 200 wide the frame is 184 wide and leaves 144 for the text; a longer text is
    // elided.
    const QRectF textRect = frame.adjusted(8 + icon + 8, 0, -8, 0);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, int(textRect.width())));
}
