#pragma once

#include <QString>
#include <QWidget>

class HelpSymbol;
class HelpText;

// A card of the help window: a header row of the card's symbol in its colour
// and its title, both in title 3 (the title semibold), then the card's
// content, 16 apart; padded 20 on every side on the control background,
// clipped to a rounded rectangle of radius 12. A card takes all the width it
// is offered. It takes ownership of `content`.
class HelpCard : public QWidget
{
    Q_OBJECT
public:
    HelpCard(const QString& title, const QString& icon, const QString& colorName, QWidget* content,
             QWidget* parent = nullptr);

    QString title() const;
    HelpSymbol* symbol() const { return m_symbol; }
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HelpSymbol* m_symbol;
    HelpText* m_title;
    QWidget* m_content;
};
