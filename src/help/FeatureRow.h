#pragma once

#include <QString>
#include <QWidget>

class HelpSymbol;
class HelpText;

// A feature line: the symbol in its colour, centred in a frame 24 wide, then
// the text in body, 12 apart; the symbol stays centred on a wrapped text.
class FeatureRow : public QWidget
{
    Q_OBJECT
public:
    FeatureRow(const QString& icon, const QString& text, const QString& colorName, QWidget* parent = nullptr);

    QString text() const;
    HelpSymbol* symbol() const { return m_symbol; }

private:
    HelpSymbol* m_symbol;
    HelpText* m_text;
};
