#pragma once

#include "ui/SymbolTextLabel.h"
#include "ui/Theme.h"

#include <QColor>
#include <QString>

// The dashboard's figure label: a symbol and a one-line text in one text
// style, symbol and text in one colour.
class LabelRow : public SymbolTextLabel
{
    Q_OBJECT
public:
    LabelRow(const QString& symbol, const QString& text, Theme::TextStyle style, const QColor& color,
             QWidget* parent = nullptr);

    // Symbol and text in `color`.
    void setColor(const QColor& color);
};
