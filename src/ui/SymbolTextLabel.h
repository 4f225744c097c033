#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QString>
#include <QWidget>

class ElidingLabel;
class SymbolLabel;

// A symbol followed by a plain one-line text, as one label: "(clock) 12.5s".
// The symbol follows the label's font and takes the text colour unless given
// its own tint. The text is never rich text and elides as asked.
class SymbolTextLabel : public QWidget
{
    Q_OBJECT
public:
    explicit SymbolTextLabel(const QString& symbol, const QString& text = QString(), QWidget* parent = nullptr);

    QString symbol() const;
    void setSymbol(const QString& symbol);
    QString text() const;
    void setText(const QString& text);
    // An invalid colour lets the symbol take the text colour.
    void setSymbolColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setElideMode(Qt::TextElideMode mode);
    void setSpacing(int spacing);

    SymbolLabel* symbolLabel() const { return m_symbol; }
    ElidingLabel* textLabel() const { return m_text; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void syncColors();

    SymbolLabel* m_symbol;
    ElidingLabel* m_text;
    ThemeColor m_symbolColor;
};
