#pragma once

#include "model/PatternInsight.h"
#include "ui/CardFrame.h"

#include <vector>

class InsightCard;
class QGridLayout;

// The dashboard's insights card: a header and one InsightCard per insight in
// stored order, in as many columns of at least 300 points as fit.
class InsightsSection : public CardFrame
{
    Q_OBJECT
public:
    explicit InsightsSection(QWidget* parent = nullptr);

    void setInsights(const std::vector<PatternInsight>& insights);
    const std::vector<InsightCard*>& cards() const { return m_cards; }
    int columnCount() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCards();

    QWidget* m_grid;
    QGridLayout* m_gridLayout;
    std::vector<InsightCard*> m_cards;
    int m_columns = 0;
};
