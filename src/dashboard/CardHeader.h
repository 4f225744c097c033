#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class SymbolLabel;

// The header row of a dashboard card: a tinted symbol, the title in the
// headline style, flexible space and optional trailing items.
class CardHeader : public QWidget
{
    Q_OBJECT
public:
    CardHeader(const QString& symbol, const QColor& tint, const QString& title, QWidget* parent = nullptr);

    QString title() const;
    // Adds an item after the flexible space, in the order added.
    void addTrailing(QWidget* widget);

private:
    QHBoxLayout* m_layout;
    SymbolLabel* m_symbol;
    QLabel* m_title;
};
