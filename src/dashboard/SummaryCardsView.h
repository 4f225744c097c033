#pragma once

#include "model/AnalysisResult.h"

#include <QWidget>

#include <array>

class SummaryCard;

// The row of four summary tiles under the dashboard's header: total size,
// files, folders and maximum depth, sharing the row's width.
class SummaryCardsView : public QWidget
{
    Q_OBJECT
public:
    explicit SummaryCardsView(QWidget* parent = nullptr);

    void setResult(const AnalysisResult& result);
    const std::array<SummaryCard*, 4>& cards() const { return m_cards; }

private:
    std::array<SummaryCard*, 4> m_cards;
};
