#pragma once

#include <QString>
#include <QWidget>

class HelpSymbol;
class HelpText;

// A legend entry for a file category: the symbol in its colour, centred in a
// frame 20 wide, then the name in body, 8 apart, at the leading edge of all
// the width it is offered.
class CategoryItem : public QWidget
{
    Q_OBJECT
public:
    CategoryItem(const QString& name, const QString& icon, const QString& colorName, QWidget* parent = nullptr);

    QString name() const;
    HelpSymbol* symbol() const { return m_symbol; }

private:
    HelpSymbol* m_symbol;
    HelpText* m_name;
};
