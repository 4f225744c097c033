/*
 * Builds a symbol and text label in one theme font and keeps both parts in the same colour.
 */
#include "dashboard/LabelRow.h"

LabelRow::LabelRow(const QString& symbol, const QString& text, Theme::TextStyle style, const QColor& color,
                   QWidget* parent)
    : SymbolTextLabel(symbol, text, parent)
{
    setFont(Theme::font(style));
    setColor(color);
}

void LabelRow::setColor(const QColor& color)
{
    setSymbolColor(color);
    setTextColor(color);
}
