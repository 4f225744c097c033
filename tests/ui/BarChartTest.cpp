/*
 * Checks the bar chart in two layers. Its static functions for slices, axes, bar rectangles and
 * label placement are called directly with tables of numbers, including NaN, infinities, zero
 * sizes and values near the limits of double, and need no widget. The widget tests then set bars
 * on a real chart and look at growth, hovering and opacity through its accessors and its signal.
 * They count on animations being off, so the one test that turns them on must turn them off again
 * before it ends.
 */
#include "ui/BarChart.h"
#include "ui/AnimationSwitch.h"
#include "ui/Theme.h"

#include <QFontMetricsF>

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

TEST(BarChartSliceIndex, MapsThePointerToEqualSlicesOfTheWholeWidth)
{
    struct Case {
        double x;
        double width;
        int count;
        std::optional<int> expected;
    };
    // With a width of 300 and 3 bars, each slice is 100 wide: 250 lies 2.5 slices in and gives 2,
    // while -150 lies at -1.5, truncates to -1 and gives nothing. The rows with huge quotients
    // matter because converting a double outside the range of int is undefined behaviour, so the
    // range has to be checked before the conversion.
    const Case cases[] = {
        {0, 300, 3, 0},
        {99, 300, 3, 0},
        {99.999, 300, 3, 0},
        {100, 300, 3, 1},
        {250, 300, 3, 2},
        {299.999, 300, 3, 2},
        {300, 300, 3, std::nullopt},  // the trailing edge is outside every slice
        {301, 300, 3, std::nullopt},
        {-0.5, 300, 3, 0},            // truncation toward zero gives 0
        {-150, 300, 3, std::nullopt},
        {50, 300, 0, std::nullopt},   // no bars
        {50, 0, 3, std::nullopt},     // zero width: infinite quotient
        {0, 0, 3, std::nullopt},      // 0 / 0
        {kNaN, 300, 3, std::nullopt},
        {kInf, 300, 3, std::nullopt},
        {-kInf, 300, 3, std::nullopt},
        {10, kNaN, 3, std::nullopt},
        {10, kInf, 3, 0},
        {kMax, 1e-300, 3, std::nullopt},   // overflows to infinity
        {1e300, 1, 3, std::nullopt},       // finite but far beyond any int
        {-1e300, 1, 3, std::nullopt},
        {5e9, 1, 3, std::nullopt},
        {1e-300, kMax, 1000000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BarChart::sliceIndex(c.x, c.width, c.count), c.expected)
            << "x=" << c.x << " width=" << c.width << " count=" << c.count;
    }
}

TEST(BarChartNiceAxis, TicksRunFromZeroPastTheLargestValue)
{
    struct Case {
        double maxValue;
        bool integral;
        std::vector<double> ticks;
    };
    // The expected steps are 1, 2 or 5 times a power of ten, and the last tick is the first one at
    // or above the maximum: 1536 with steps of 500 ends at 2000, while 100 with steps of 20 ends
    // at exactly 100. Integral axes get no fractional ticks, so a maximum of 1 has just 0 and 1.
    const Case cases[] = {
        {100, false, {0, 20, 40, 60, 80, 100}},
        {1536, false, {0, 500, 1000, 1500, 2000}},
        {3, true, {0, 1, 2, 3}},
        {1, true, {0, 1}},
        {0.5, false, {0, 0.1, 0.2, 0.3, 0.4, 0.5}},
        {7, true, {0, 2, 4, 6, 8}},
        {101, true, {0, 50, 100, 150}},
        {4096, false, {0, 1000, 2000, 3000, 4000, 5000}},
    };
    for (const Case& c : cases) {
        const BarChart::ValueAxis axis = BarChart::niceAxis(c.maxValue, c.integral);
        // An ASSERT, because the loop below indexes the result by the expected size and would read
        // past the end of a shorter one.
        ASSERT_EQ(axis.ticks.size(), c.ticks.size()) << c.maxValue;
        // A step of 0.1 has no exact binary form, so the ticks are compared with a tolerance.
        for (size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_NEAR(axis.ticks[i], c.ticks[i], 1e-9) << c.maxValue << " tick " << i;
        EXPECT_DOUBLE_EQ(axis.domainMax, c.ticks.back());
    }
}

TEST(BarChartNiceAxis, EmptyOrUnusableMaximaGiveOneTickAndAUnitDomain)
{
    for (double v : {0.0, -5.0, kNaN, kInf, -kInf}) {
        const BarChart::ValueAxis axis = BarChart::niceAxis(v, false);
        EXPECT_EQ(axis.ticks, std::vector<double>{0}) << v;
        // A domain of 1 instead of 0 keeps a division of a value by the domain finite.
        EXPECT_EQ(axis.domainMax, 1) << v;
    }
}

TEST(BarChartNiceAxis, HugeMaximaStayFiniteAndFew)
{
    // Rounding up to the next tick could overflow near the top of the range, and 1e-300 tests the
    // other end.
    for (double v : {9.2e18, 1e308, kMax, 1e-300}) {
        const BarChart::ValueAxis axis = BarChart::niceAxis(v, false);
        ASSERT_FALSE(axis.ticks.empty());
        EXPECT_LE(axis.ticks.size(), 7u) << v;
        for (size_t i = 1; i < axis.ticks.size(); ++i) {
            EXPECT_TRUE(std::isfinite(axis.ticks[i]));
            EXPECT_GT(axis.ticks[i], axis.ticks[i - 1]);
        }
        EXPECT_TRUE(std::isfinite(axis.domainMax));
        // For kMax this and the finite check leave one possible answer: the domain must be exactly
        // kMax.
        EXPECT_GE(axis.domainMax, v);
    }
}

TEST(BarChartGeometry, BarLengthFollowsValueGrowthAndReservedRoom)
{
    // The bar at index 1 takes the slot from y 50 to 100, which is why its centre is expected at
    // 75.
    const QRectF plot(100, 0, 300, 200);  // 4 horizontal slots of 50
    struct Case {
        double value;
        double growth;
        double reserved;
        double length;
    };
    // The length is the value's share of 100, times the room left after the reservation, times the
    // growth. A value of 100 with 60 reserved gives 240 of the 300, and the same value at growth
    // 0.5 with nothing reserved gives 150.
    const Case cases[] = {
        {0, 1, 0, 0},
        {50, 1, 0, 150},
        {100, 1, 0, 300},
        {100, 1, 60, 240},
        {250, 1, 0, 300},   // beyond the domain: capped at the plot
        {100, 0, 0, 0},     // before the grow-in
        {100, 0.5, 0, 150},
        {100, 7, 0, 300},   // growth past 1 counts as 1
        {-10, 1, 0, 0},
        {kNaN, 1, 0, 0},
        {kInf, 1, 0, 0},    // a value that is not a number of bytes draws nothing
        {100, 1, 500, 0},   // more room reserved than there is
    };
    for (const Case& c : cases) {
        const QRectF r =
            BarChart::barGeometry(plot, BarChart::Orientation::horizontal, 1, 4, c.value, 100, c.reserved, c.growth);
        EXPECT_DOUBLE_EQ(r.width(), c.length) << c.value << " growth " << c.growth << " reserved " << c.reserved;
        // Checked for the empty bars too: a bar of no length, even one from NaN, still starts at
        // the plot's left edge and keeps its place in the slot.
        EXPECT_DOUBLE_EQ(r.left(), 100);
        EXPECT_DOUBLE_EQ(r.center().y(), 75);  // centred in its slot
        EXPECT_LE(r.height(), 50);
    }
}

TEST(BarChartGeometry, VerticalBarsStandOnThePlotBaseInTheirSlots)
{
    const QRectF plot(40, 10, 300, 100);
    // The plot spans y 10 to 110, so bars end at 110, and 25 of 100 fills 25 of its 100 units of
    // height. The three slots are 100 wide with centres at 90, 190 and 290.
    for (int i = 0; i < 3; ++i) {
        const QRectF r = BarChart::barGeometry(plot, BarChart::Orientation::vertical, i, 3, 25, 100, 0, 1);
        EXPECT_DOUBLE_EQ(r.bottom(), 110);
        EXPECT_DOUBLE_EQ(r.height(), 25);
        EXPECT_DOUBLE_EQ(r.center().x(), 40 + 100 * i + 50);
        EXPECT_GT(r.width(), 0);
        EXPECT_LE(r.width(), 100);
    }
}

TEST(BarChartGeometry, OutOfRangeIndicesAndEmptyPlotsGiveNoRectangle)
{
    const QRectF plot(0, 0, 100, 100);
    // In turn: an index below the range, an index equal to the count, no bars at all and a plot
    // without width.
    EXPECT_TRUE(BarChart::barGeometry(plot, BarChart::Orientation::vertical, -1, 3, 1, 1, 0, 1).isNull());
    EXPECT_TRUE(BarChart::barGeometry(plot, BarChart::Orientation::vertical, 3, 3, 1, 1, 0, 1).isNull());
    EXPECT_TRUE(BarChart::barGeometry(plot, BarChart::Orientation::vertical, 0, 0, 1, 1, 0, 1).isNull());
    EXPECT_TRUE(BarChart::barGeometry(QRectF(0, 0, 0, 100), BarChart::Orientation::vertical, 0, 1, 1, 1, 0, 1)
                    .isNull());
    // A domain of 0 must not lead to a division by zero; the bar just has no height.
    EXPECT_EQ(BarChart::barGeometry(plot, BarChart::Orientation::vertical, 0, 1, 1, 0, 0, 1).height(), 0);
}

TEST(BarChartGeometry, LabelStrideLeavesOutLabelsThatWouldOverlap)
{
    struct Case {
        double labelWidth;
        double slotWidth;
        int stride;
    };
    // A label of 44 fits a slot of 50 and one of 45 does not, so some clear space between labels
    // is part of the sum. A label of 60 over slots of 20 needs every fourth slot. Where no slot
    // width is usable or the quotient overflows, the stride stops at 1000000, and a label width of
    // NaN counts as no obstacle.
    const Case cases[] = {
        {30, 100, 1}, {44, 50, 1}, {45, 50, 2}, {50, 31, 2}, {60, 20, 4},
        {0, 10, 1},   {30, 0, 1'000'000}, {kNaN, 10, 1}, {30, kNaN, 1'000'000}, {1e300, 1e-300, 1'000'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarChart::labelStride(c.labelWidth, c.slotWidth), c.stride) << c.labelWidth << " " << c.slotWidth;
}

std::vector<BarChart::Bar> threeBars()
{
    std::vector<BarChart::Bar> bars(3);
    // The values rise as 10, 20 and 30, so a test can tell the bars apart by height.
    for (int i = 0; i < 3; ++i) {
        bars[size_t(i)].label = QStringLiteral("Level %1").arg(i + 1);
        bars[size_t(i)].value = 10.0 * (i + 1);
        bars[size_t(i)].color = Qt::magenta;
    }
    return bars;
}

TEST(BarChartWidget, BarsStayAtZeroUntilTheChartGrowsOnce)
{
    BarChart chart(BarChart::Orientation::vertical);
    chart.setBars(threeBars());
    chart.resize(300, 200);
    // Setting bars and a size is not enough to show them: the heights stay at 0 until animateIn is
    // called.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chart.barRect(i).height(), 0);
    EXPECT_FALSE(chart.hasGrown());
    chart.animateIn(600);  // animations are off in tests: the end state shows at once
    EXPECT_TRUE(chart.hasGrown());
    EXPECT_EQ(chart.growth(), 1);
    EXPECT_GT(chart.barRect(0).height(), 0);
    EXPECT_LT(chart.barRect(0).height(), chart.barRect(2).height());
    EXPECT_TRUE(chart.plotRect().contains(chart.barRect(2)));
}

TEST(BarChartWidget, PointerPicksTheBarUnderItAndNothingOverTheValueLabels)
{
    QWidget window;
    window.resize(300, 200);
    auto* chart = new BarChart(BarChart::Orientation::vertical, &window);
    chart->setGeometry(0, 0, 300, 200);
    chart->setBars(threeBars());
    chart->setHoverSlices(true);
    window.show();
    // Real mouse events are sent further down, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRectF plot = chart->plotRect();
    ASSERT_GT(plot.left(), 0);  // the value labels stand left of the plot
    QSignalSpy spy(chart, &BarChart::hoveredSliceChanged);
    // -2 stands for no signal yet, which keeps it apart from the -1 the chart sends when no bar is
    // picked.
    auto last = [&] { return spy.isEmpty() ? -2 : spy.last().at(0).toInt(); };

    // Over each bar's middle, and at the edges of its slot, the pointer picks that bar.
    for (int i = 0; i < 3; ++i) {
        const QRectF bar = chart->barRect(i);
        const double slot = plot.width() / 3;
        // The middle of the bar and half a pixel inside both ends of its slot: the gaps between
        // bars belong to the slots as well.
        for (double x : {bar.center().x(), plot.left() + slot * i + 0.5, plot.left() + slot * (i + 1) - 0.5}) {
            chart->hoverAt(x);
            EXPECT_EQ(last(), i) << x;
        }
    }
    // The same picks again, this time through the widget's own mouse handling instead of a direct
    // hoverAt call. The loop ended on bar 2, so a 0 here needs a new signal.
    QTest::mouseMove(chart, chart->barRect(0).center().toPoint());
    EXPECT_EQ(last(), 0);
    QTest::mouseMove(chart, QPoint(int(plot.left()) - 3, 100));  // over the value labels
    EXPECT_EQ(last(), -1);
    chart->hoverAt(1);
    EXPECT_EQ(last(), -1);
    chart->hoverAt(2 * plot.width() / 3 + plot.left() + 1);
    // The call before put the pointer one pixel into the third slot, so its signal is already in
    // the count. At the trailing edge neither a bar nor -1 may be added.
    const int count = int(spy.count());
    chart->hoverAt(plot.right());  // the trailing edge reports nothing
    EXPECT_EQ(spy.count(), count);
    chart->hoverLeft();
    EXPECT_EQ(last(), -1);
}

TEST(BarChartWidget, OpacityChangesFadeFromWhatIsShown)
{
    BarChart chart(BarChart::Orientation::vertical);
    chart.setBars(threeBars());
    chart.resize(300, 200);
    chart.show();
    chart.setBarOpacities({1, 0.3, 0.3}, 200);  // animations are off: at once
    EXPECT_EQ(chart.shownOpacity(1), 0.3);
    // bars() holds the opacity a bar is heading for, shownOpacity() the one on display. Without
    // animations the two agree at once.
    EXPECT_EQ(chart.bars()[1].opacity, 0.3);

    AnimationSwitch::setEnabled(true);
    chart.setBarOpacities({1, 1, 1}, 200);
    // The fade has just started: still the old opacities, heading for the new.
    EXPECT_EQ(chart.shownOpacity(1), 0.3);
    EXPECT_EQ(chart.bars()[1].opacity, 1);
    // The switch is not tied to this chart, so leaving it on would change what later tests in the
    // program see. Setting the opacities again with it off also ends the running fade at its
    // target.
    AnimationSwitch::setEnabled(false);
    chart.setBarOpacities({1, 1, 1}, 200);
    EXPECT_EQ(chart.shownOpacity(1), 1);
    // There are only three bars; an index past them gives 0.
    EXPECT_EQ(chart.shownOpacity(7), 0);
}

}  // namespace

namespace {

// Labels under vertical bars never touch, stay inside the chart, and follow
// the stride; at the trailing edge a label shifted inwards that would touch
// its neighbour is left out.
TEST(BarChartGeometry, PlacedLabelsNeverTouchAndStayInside)
{
    struct Case {
        int count;
        double labelWidth;
        double slot;
        int stride;
    };
    // The last row has a label of 500 in a chart that ends at 130, so it cannot fit but must still
    // be placed. The strides are given by hand, which tests the placement apart from labelStride.
    const Case cases[] = {{20, 42, 22, 3}, {20, 42, 15, 4}, {3, 40, 100, 1}, {14, 38, 30, 2}, {1, 500, 100, 1}};
    for (const Case& c : cases) {
        std::vector<double> centres, widths;
        for (int i = 0; i < c.count; ++i) {
            // The plot starts at 30, so with slots of 22 the first centre is at 41 and a label of
            // 42 would run from 20 to 62.
            centres.push_back(30 + c.slot * (i + 0.5));
            widths.push_back(c.labelWidth);
        }
        const double maxX = 30 + c.slot * c.count;
        const auto placed = BarChart::placeLabels(centres, widths, c.stride, 0, maxX);
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed.front().index, 0);
        for (size_t k = 0; k < placed.size(); ++k) {
            EXPECT_EQ(placed[k].index % c.stride, 0);
            EXPECT_GE(placed[k].left, 0);
            // A label wider than the whole chart can only keep to the left edge, so its right end
            // is not checked. The small allowance absorbs rounding.
            if (c.labelWidth <= maxX) {
                EXPECT_LE(placed[k].left + c.labelWidth, maxX + 1e-9);
            }
            if (k > 0) {
                EXPECT_GE(placed[k].left, placed[k - 1].left + c.labelWidth) << c.count << " " << k;
            }
        }
    }
}

// Twenty levels in a narrow chart: "Level 16" and "Level 19" do not run together.
TEST(BarChartWidget, DepthLabelsOfTwentyLevelsDoNotRunTogether)
{
    BarChart chart(BarChart::Orientation::vertical);
    std::vector<BarChart::Bar> bars;
    for (int i = 1; i <= 20; ++i) {
        BarChart::Bar b;
        b.label = QStringLiteral("Level ") + QString::number(i);
        b.value = i * 10;
        bars.push_back(b);
    }
    chart.setBars(bars);
    const QFontMetricsF fm(Theme::font(Theme::TextStyle::caption2));
    // From 15 units or less per level up to about twice that, so different strides come into play
    // with the same labels.
    for (int width : {300, 420, 500, 640}) {
        chart.resize(width, 200);
        const QRectF plot = chart.plotRect();
        const double slot = plot.width() / 20;
        std::vector<double> centres, widths;
        for (int i = 0; i < 20; ++i) {
            centres.push_back(plot.left() + slot * (i + 0.5));
            widths.push_back(fm.horizontalAdvance(bars[size_t(i)].label) + 1);
        }
        // The stride comes from a two-digit label, since the widest labels decide whether
        // neighbours fit. The one-digit labels are narrower.
        const int stride = BarChart::labelStride(fm.horizontalAdvance(QStringLiteral("Level 20")), slot);
        // The right bound is the chart's width and not the plot's edge, so the last label may
        // reach past the plot.
        const auto placed = BarChart::placeLabels(centres, widths, stride, 0, width);
        // Widths are looked up by the bar index stored in the placed label, not by k, because the
        // stride leaves bars out: with a stride of 3, the second placed label belongs to bar 3.
        for (size_t k = 1; k < placed.size(); ++k)
            EXPECT_GT(placed[k].left, placed[k - 1].left + widths[size_t(placed[k - 1].index)]) << width;
    }
}

}  // namespace
