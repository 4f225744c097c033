#pragma once

#include "ui/Theme.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class SymbolLabel;

// A symbol followed by a one-line plain text, both in one text style and
// colour, 4 apart: the usual "label" of the dashboard's figures.
class LabelRow : public QWidget
{
    Q_OBJECT
public:
    LabelRow(const QString& symbol, const QString& text, Theme::TextStyle style, const QColor& color,
             QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString symbol() const;
    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);
    void setTextFont(const QFont& font);
    // Long texts (error messages) may wrap instead of widening the row.
    void setWordWrap(bool on);

private:
    SymbolLabel* m_symbol;
    QLabel* m_text;
};
