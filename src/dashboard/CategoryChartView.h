#pragma once

#include "model/CategoryStats.h"
#include "ui/CardFrame.h"

#include <vector>

class BarChart;
class CardHeader;
class CategoryLegendItem;
class CategorySelection;
class CategorySelectionChip;
class QGridLayout;
class QWidget;

// The dashboard card with the bytes per category as horizontal bars and a
// legend of the first eight categories with their shares. The selection lives
// with the dashboard (`CategorySelection`); the card shows it and changes it
// through the legend and the chip.
class CategoryChartView : public CardFrame
{
    Q_OBJECT
public:
    CategoryChartView(CategorySelection& selection, QWidget* parent = nullptr);

    // The categories in the order to show (the dashboard sorts them) and the
    // result's total, the denominator of the shares.
    void setCategories(std::vector<CategoryStats> categories, qint64 totalSize);
    const std::vector<CategoryStats>& categories() const { return m_categories; }

    void toggleSelection(FileCategory category);
    void clearSelection();
    // Grows the bars once (the card's first appearance does it).
    void animateIn();
    bool isAnimated() const { return m_isAnimated; }

    BarChart* chart() const { return m_chart; }
    CategorySelectionChip* chip() const { return m_chip; }
    const std::vector<CategoryLegendItem*>& legendItems() const { return m_legend; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildBars();
    void rebuildLegend();
    void layoutLegend();
    void selectionChanged();

    CategorySelection& m_selection;
    std::vector<CategoryStats> m_categories;
    qint64 m_totalSize = 0;
    bool m_isAnimated = false;
    CardHeader* m_header;
    CategorySelectionChip* m_chip;
    BarChart* m_chart;
    QWidget* m_legendArea;
    QGridLayout* m_legendGrid;
    std::vector<CategoryLegendItem*> m_legend;
    int m_legendColumns = 0;
};
