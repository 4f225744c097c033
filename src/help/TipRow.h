#pragma once

#include <QString>
#include <QWidget>

class HelpSymbol;
class HelpText;

// A tip: the symbol in its colour in title 3, centred in a frame 24 wide,
// then the title in body semibold over the description in body and the
// secondary colour (4 apart); top-aligned 12 apart, so the symbol sits level
// with the title.
class TipRow : public QWidget
{
    Q_OBJECT
public:
    TipRow(const QString& icon, const QString& title, const QString& description, const QString& colorName,
           QWidget* parent = nullptr);

    QString title() const;
    QString description() const;
    HelpSymbol* symbol() const { return m_symbol; }

private:
    HelpSymbol* m_symbol;
    HelpText* m_title;
    HelpText* m_description;
};
