/*
 * Drives the depth chart card through its chart's hover calls and real mouse moves, and reads back
 * the texts, the panels and the bar opacity. A horizontal position becomes a slice of the plot
 * area, the slice becomes the selected depth, and the selection swaps the summary row for the
 * detail panel and dims the other bars. Leaving the chart clears the selection and brings the
 * summary back.
 */
#include "dashboard/DepthChartView.h"

#include "model/Formatting.h"
#include "ui/BarChart.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using Pair = DepthChartRules::Pair;

// Each entry is a depth with its files, folders and bytes. The files add up to 17, with the peak
// of 12 at level 2; level 3 has folders but no files.
std::vector<Pair> threeDepths()
{
    return {{1, {5, 2, 5000}}, {2, {12, 3, 120000}}, {3, {0, 4, 0}}};
}

// A card whose chart is exactly 600 points wide, so hover slices are 200 wide.
struct Card {
    DepthChartView view;
    explicit Card(std::vector<Pair> pairs, qint64 maxDepth = 3)
    {
        view.setDistribution(std::move(pairs), maxDepth);
        // Without margins the chart takes the full width of the card, which the check below relies
        // on.
        view.contentLayout()->setContentsMargins(0, 0, 0, 0);
        view.resize(600, 400);
        view.show();
        // Not a fatal check, because those return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_EQ(view.chart()->width(), 600);
    }
};

TEST(DepthChartView, HeaderAndSummaryDescribeTheWholeDistribution)
{
    // The deepest level is passed separately: the header says 7 although the distribution has
    // three levels.
    Card card(threeDepths(), 7);
    EXPECT_EQ(card.view.maxDepthText(), QStringLiteral("Max: Level 7"));
    EXPECT_EQ(card.view.chart()->height(), 200);
    EXPECT_FALSE(card.view.summaryRow()->isHidden());
    EXPECT_TRUE(card.view.detailPanel()->isHidden());
    EXPECT_EQ(card.view.summaryTexts(), QStringList({"3 levels", "Peak at level 2", formatNumber(17) + " total files"}));
    ASSERT_EQ(card.view.chart()->bars().size(), 3u);
    EXPECT_EQ(card.view.chart()->bars()[2].label, QStringLiteral("Level 3"));
}

TEST(DepthChartView, HoverPicksEqualSlicesOfThePlotAreaAndLeavingClears)
{
    Card card(threeDepths());
    const QRectF plot = card.view.chart()->plotRect();
    const double slot = plot.width() / 3;
    auto at = [&](double n) { return plot.left() + n * slot; };
    struct Step {
        double x;
        std::optional<qint64> depth;
    };
    // The steps build on each other: where the selection is meant to stay as it was, the expected
    // depth is the one from the step before. A position exactly on a boundary, such as 1.0,
    // belongs to the slice on its right.
    const Step steps[] = {
        {at(0.99), 1}, {at(1.0), 2}, {at(2.5), 3},
        {plot.right(), 3},  // the trailing edge leaves the selection as it was
        {1e300, 3},         // far outside: unchanged, and no overflow
        {at(0), 1},
        {plot.left() - 1, std::nullopt},  // over the value labels: nothing
        {at(1.5), 2},
    };
    for (const Step& s : steps) {
        card.view.chart()->hoverAt(s.x);
        EXPECT_EQ(card.view.selectedDepth(), s.depth) << s.x;
    }
    card.view.chart()->hoverLeft();
    EXPECT_EQ(card.view.selectedDepth(), std::nullopt);
    EXPECT_FALSE(card.view.summaryRow()->isHidden());
}

TEST(DepthChartView, TheRealPointerDrivesTheSameRule)
{
    Card card(threeDepths());
    // The pointer over each bar picks that bar's depth.
    for (int i = 0; i < 3; ++i) {
        // The third bar has no height, so its centre lies on the baseline; one pixel up puts the
        // pointer inside the plot.
        QTest::mouseMove(card.view.chart(), card.view.chart()->barRect(i).center().toPoint() + QPoint(0, -1));
        EXPECT_EQ(card.view.selectedDepth(), i + 1);
    }
}

TEST(DepthChartView, DetailPanelShowsTheHoveredDepthAndDimsTheOthers)
{
    Card card(threeDepths());
    card.view.chart()->hoverAt(card.view.chart()->barRect(1).center().x());
    EXPECT_FALSE(card.view.detailPanel()->isHidden());
    EXPECT_TRUE(card.view.summaryRow()->isHidden());
    EXPECT_EQ(card.view.detailTexts(), QStringList({"Level 2", formatNumber(12) + " files",
                                                    formatNumber(3) + " folders", formatByteCount(120000)}));
    const std::vector<BarChart::Bar>& bars = card.view.chart()->bars();
    EXPECT_EQ(bars[0].opacity, 0.4);
    EXPECT_EQ(bars[1].opacity, 1.0);
    EXPECT_EQ(bars[2].opacity, 0.4);

    // A depth with folders only: a bar of height 0 that still shows its figures.
    card.view.chart()->hoverAt(card.view.chart()->plotRect().right() - 1);
    EXPECT_EQ(card.view.detailTexts()[1], formatNumber(0) + QStringLiteral(" files"));
    EXPECT_EQ(card.view.chart()->barRect(2).height(), 0);
}

TEST(DepthChartView, NoPairsShowZerosAndHoveringChangesNothing)
{
    Card card({});
    EXPECT_EQ(card.view.summaryTexts(), QStringList({"0 levels", "Peak at level 0", formatNumber(0) + " total files"}));
    // There are no slices to divide the plot into, so no depth can be picked.
    card.view.chart()->hoverAt(10);
    EXPECT_EQ(card.view.selectedDepth(), std::nullopt);
}

TEST(DepthChartView, BarsStayAtZeroUntilTheCardAppears)
{
    DepthChartView view;
    view.setDistribution(threeDepths(), 3);
    view.resize(300, 400);
    EXPECT_FALSE(view.isAnimated());
    EXPECT_EQ(view.chart()->barRect(1).height(), 0);
    view.show();
    EXPECT_TRUE(view.isAnimated());
    EXPECT_GT(view.chart()->barRect(1).height(), 0);
}

// The detail panel is as wide as what it holds, not the card's width, and
// it is no card of its own (no outline).
TEST(DepthChartView, DetailPanelHugsItsContent)
{
    Card card(threeDepths());
    card.view.chart()->hoverAt(card.view.chart()->barRect(1).center().x());
    // Layout changes are posted as events and one can cause another in the parent, so several
    // rounds are run before the widths are compared.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QWidget* panel = card.view.detailPanel();
    ASSERT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->width(), panel->sizeHint().width());
    EXPECT_LT(panel->width(), card.view.chart()->width());
    EXPECT_EQ(panel->x(), card.view.chart()->x());
    EXPECT_EQ(qobject_cast<CardFrame*>(panel), nullptr);
}

}  // namespace

