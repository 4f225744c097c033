/*
 * Feeds the category chart card made-up statistics and checks that its bars, legend and chip
 * agree. The data goes in through setCategories, which fills the bar chart and the legend. After
 * that one CategorySelection ties the parts together: a click on a legend item or the chip changes
 * it, and the view turns the change into bar opacity, legend highlight and chip text. The
 * selection can also be changed from outside the view, with the same result.
 */
#include "dashboard/CategoryChartView.h"

#include "dashboard/CategoryLegendItem.h"
#include "dashboard/CategorySelection.h"
#include "dashboard/CategorySelectionChip.h"
#include "model/Formatting.h"
#include "ui/BarChart.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sizes fall by 1000 from n * 1000, so the list is already largest first: n = 3 gives 3000, 2000,
// 1000. The index is not checked, so n must not exceed the number of file categories.
std::vector<CategoryStats> categories(int n)
{
    std::vector<CategoryStats> out;
    for (int i = 0; i < n; ++i) {
        CategoryStats s;
        s.category = allFileCategories()[size_t(i)];
        s.totalSize = 1000 * (n - i);
        s.fileCount = 1;
        out.push_back(s);
    }
    return out;
}

struct Card {
    CategorySelection selection;
    // The view is built from the selection, so the selection has to be declared first.
    CategoryChartView view{selection};
    explicit Card(int n, qint64 total = 0)
    {
        qint64 sum = 0;
        for (const CategoryStats& c : categories(n))
            sum += c.totalSize;
        // A total of 0 stands for the sum of the sizes, so a Card cannot carry a real zero total;
        // the test for that builds its own view.
        view.setCategories(categories(n), total ? total : sum);
        view.resize(700, 800);
    }
};

TEST(CategoryChartView, EmptyListGivesTheHeaderAShortChartAndNoLegend)
{
    Card card(0);
    EXPECT_EQ(card.view.chart()->height(), 40);
    EXPECT_TRUE(card.view.chart()->bars().empty());
    EXPECT_TRUE(card.view.legendItems().empty());
    EXPECT_TRUE(card.view.chip()->isHidden());
}

TEST(CategoryChartView, EveryCategoryHasABarButOnlyEightHaveLegendItems)
{
    Card card(12);
    // 36 for each bar plus a fixed 40, here 472; the empty list above keeps just the 40.
    EXPECT_EQ(card.view.chart()->height(), 12 * 36 + 40);
    ASSERT_EQ(card.view.chart()->bars().size(), 12u);
    EXPECT_EQ(card.view.chart()->bars()[0].label, QStringLiteral("Images"));
    EXPECT_EQ(card.view.chart()->bars()[0].annotation, formatByteCount(12000));
    ASSERT_EQ(card.view.legendItems().size(), 8u);
    EXPECT_EQ(card.view.legendItems()[7]->category(), allFileCategories()[7]);
}

TEST(CategoryChartView, LegendSharesUseTheGivenTotalAndShowZeroForAnEmptyTotal)
{
    Card half(2, 6000);  // sizes 2000 and 1000
    // The given total is the divisor, not the sum 3000: 2000 / 6000 is 33.3%, 1000 / 6000 is
    // 16.7%.
    EXPECT_EQ(half.view.legendItems()[0]->shareText(), QStringLiteral("33.3%"));
    EXPECT_EQ(half.view.legendItems()[1]->shareText(), QStringLiteral("16.7%"));
    CategorySelection selection;
    CategoryChartView empty(selection);
    empty.setCategories(categories(3), 0);
    for (CategoryLegendItem* item : empty.legendItems())
        EXPECT_EQ(item->shareText(), QStringLiteral("0.0%"));
}

TEST(CategoryChartView, LegendSelectsSwitchesAndClearsAndTheChipFollows)
{
    Card card(5);
    card.view.show();
    CategoryLegendItem* code = card.view.legendItems()[4];
    CategoryLegendItem* audio = card.view.legendItems()[2];

    QTest::mouseClick(code, Qt::LeftButton);
    EXPECT_EQ(card.selection.selected(), FileCategory::code);
    EXPECT_TRUE(code->isHighlighted());
    EXPECT_FALSE(card.view.chip()->isHidden());
    EXPECT_EQ(card.view.chip()->text(), QStringLiteral("Code"));
    EXPECT_EQ(card.view.chip()->category(), FileCategory::code);

    QTest::mouseClick(audio, Qt::LeftButton);
    EXPECT_EQ(card.selection.selected(), FileCategory::audio);
    EXPECT_FALSE(code->isHighlighted());
    EXPECT_TRUE(audio->isHighlighted());

    // A second click on the item already selected clears the selection.
    QTest::mouseClick(audio, Qt::LeftButton);
    EXPECT_EQ(card.selection.selected(), std::nullopt);
    EXPECT_TRUE(card.view.chip()->isHidden());

    QTest::mouseClick(code, Qt::LeftButton);
    QTest::mouseClick(card.view.chip(), Qt::LeftButton);
    EXPECT_EQ(card.selection.selected(), std::nullopt);
    EXPECT_FALSE(code->isHighlighted());
}

TEST(CategoryChartView, ASelectionMadeElsewhereDimsEveryOtherBar)
{
    Card card(12);
    // The eleventh category has no legend item but can be picked in the treemap.
    card.selection.setSelected(allFileCategories()[10]);
    const std::vector<BarChart::Bar>& bars = card.view.chart()->bars();
    for (size_t i = 0; i < bars.size(); ++i)
        EXPECT_EQ(bars[i].opacity, i == 10 ? 1.0 : 0.3) << i;
    EXPECT_EQ(card.view.chip()->text(), rawValue(allFileCategories()[10]));
    for (CategoryLegendItem* item : card.view.legendItems())
        EXPECT_FALSE(item->isHighlighted());
    card.selection.clear();
    for (const BarChart::Bar& bar : card.view.chart()->bars())
        EXPECT_EQ(bar.opacity, 1.0);
}

TEST(CategoryChartView, BarsGrowOnFirstAppearanceAndClicksOnTheChartSelectNothing)
{
    Card card(3);
    EXPECT_FALSE(card.view.isAnimated());
    // Not shown yet, so the bar has its place but no width.
    EXPECT_EQ(card.view.chart()->barRect(0).width(), 0);
    card.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card.view));
    EXPECT_TRUE(card.view.isAnimated());
    EXPECT_TRUE(card.view.chart()->hasGrown());
    const QRectF bar = card.view.chart()->barRect(0);
    EXPECT_GT(bar.width(), 0);
    QTest::mouseClick(card.view.chart(), Qt::LeftButton, {}, bar.center().toPoint());
    EXPECT_EQ(card.selection.selected(), std::nullopt);
}

}  // namespace
