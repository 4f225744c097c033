#pragma once

#include "dashboard/DepthChartRules.h"
#include "ui/CardFrame.h"

#include <optional>
#include <vector>

class BarChart;
class LabelRow;
class QLabel;

// The dashboard card with the number of files at each depth as vertical bars.
// Below the chart it shows the figures of the depth under the pointer, or a
// summary of the whole distribution.
class DepthChartView : public CardFrame
{
    Q_OBJECT
public:
    explicit DepthChartView(QWidget* parent = nullptr);

    // The pairs smallest depth first, and the deepest level for the header.
    void setDistribution(std::vector<DepthChartRules::Pair> pairs, qint64 maxDepth);
    const std::vector<DepthChartRules::Pair>& distribution() const { return m_pairs; }

    const std::optional<qint64>& selectedDepth() const { return m_selectedDepth; }
    void animateIn();
    bool isAnimated() const { return m_isAnimated; }

    BarChart* chart() const { return m_chart; }
    QString maxDepthText() const;
    // The panel with the hovered depth's figures and the summary row; exactly one is visible.
    QWidget* detailPanel() const { return m_detail; }
    QWidget* summaryRow() const { return m_summary; }
    QStringList detailTexts() const;
    QStringList summaryTexts() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void hoveredSlice(int index);
    void refresh();

    std::vector<DepthChartRules::Pair> m_pairs;
    std::optional<qint64> m_selectedDepth;
    bool m_isAnimated = false;
    QLabel* m_maxDepth;
    BarChart* m_chart;
    QWidget* m_detail;
    QLabel* m_detailTitle;
    LabelRow* m_detailFiles;
    LabelRow* m_detailFolders;
    LabelRow* m_detailSize;
    QWidget* m_summary;
    LabelRow* m_levels;
    LabelRow* m_peak;
    LabelRow* m_total;
};
