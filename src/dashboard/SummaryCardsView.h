#pragma once

#include "model/AnalysisResult.h"

#include <QWidget>

#include <array>

class SummaryCard;

// The row of four summary tiles under the dashboard's header: total size,
// files, folders and maximum depth, sharing the row's width; where four do
// not fit side by side, two rows of two.
class SummaryCardsView : public QWidget
{
    Q_OBJECT
public:
    explicit SummaryCardsView(QWidget* parent = nullptr);

    void setResult(const AnalysisResult& result);
    const std::array<SummaryCard*, 4>& cards() const { return m_cards; }

    // The tiles per row: 4, or 2 in two rows.
    int columns() const { return m_columns; }
    void setColumns(int columns);
    // The least width at which the four tiles show their values whole in one row.
    int widthForOneRow() const;

    static constexpr int kSpacing = 16;

private:
    std::array<SummaryCard*, 4> m_cards;
    int m_columns = 0;
};
