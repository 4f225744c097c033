#pragma once

#include "model/PatternInsight.h"

#include <QWidget>

class QLabel;
class SymbolLabel;

// One insight: the type's symbol on a tinted tile, the stored title and
// description, and the affected bytes when there are any.
class InsightCard : public QWidget
{
    Q_OBJECT
public:
    explicit InsightCard(const PatternInsight& insight, QWidget* parent = nullptr);

    const PatternInsight& insight() const { return m_insight; }
    // The texts shown, top to bottom.
    QStringList texts() const;

    // The symbol and colour name of an insight type.
    static QString symbolName(PatternInsight::InsightType type);
    static QString colorName(PatternInsight::InsightType type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void syncColors();

    PatternInsight m_insight;
    QWidget* m_tile;
    SymbolLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_description;
    QLabel* m_affected = nullptr;
};
