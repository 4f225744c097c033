/*
 * Checks the rules behind the category chart as plain functions, mostly from tables of inputs and
 * expected results, without building a widget. The last test covers the selection object, which
 * holds state and signals its changes, and counts those signals.
 */
#include "dashboard/CategoryChartRules.h"
#include "dashboard/CategorySelection.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <limits>

namespace {

CategoryStats stats(FileCategory c, qint64 size)
{
    CategoryStats s;
    s.category = c;
    s.totalSize = size;
    s.fileCount = 1;
    return s;
}

TEST(CategoryChartRules, ChartHeightIs36PerCategoryPlus40)
{
    // Five categories give 5 * 36 + 40 = 220. A negative count is treated as zero and leaves the
    // bare 40.
    const std::pair<qsizetype, int> cases[] = {{0, 40}, {1, 76}, {5, 220}, {8, 328}, {12, 472}, {-3, 40}};
    for (const auto& [count, height] : cases)
        EXPECT_EQ(CategoryChartRules::chartHeight(count), height) << count;
}

TEST(CategoryChartRules, LegendTakesTheFirstEightInTheGivenOrder)
{
    const auto& all = allFileCategories();
    for (int n : {0, 3, 8, 9, 12}) {
        std::vector<CategoryStats> categories;
        // Smallest first, so that a cut by size would pick others.
        for (int i = 0; i < n; ++i)
            categories.push_back(stats(all[size_t(i)], 100 + i));
        const std::vector<CategoryStats> legend = CategoryChartRules::legendItems(categories);
        // Fatal, because the loop below runs over the legend's own length and would pass on one
        // that is too short. For 9 and 12 categories the length is 8.
        ASSERT_EQ(legend.size(), size_t(std::min(n, 8))) << n;
        for (size_t i = 0; i < legend.size(); ++i)
            EXPECT_EQ(legend[i].category, all[i]);
    }
}

TEST(CategoryChartRules, ShareTextHasOneDecimalAndZeroForAnEmptyTotal)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    struct Case {
        qint64 size;
        qint64 total;
        const char* text;
    };
    // A total of zero or less gives "0.0%" whatever the size. One in 2000 is 0.05% and shows as
    // "0.1%", while one in 20000 is 0.005% and drops to "0.0%". The kMax rows would overflow if
    // the size were multiplied by 100 as a qint64.
    const Case cases[] = {
        {1536, 4096, "37.5%"}, {1, 3, "33.3%"},       {2, 3, "66.7%"},     {4096, 4096, "100.0%"},
        {0, 4096, "0.0%"},     {123, 0, "0.0%"},      {0, 0, "0.0%"},      {5, -1, "0.0%"},
        {1, 1, "100.0%"},      {kMax, kMax, "100.0%"}, {kMax / 2, kMax, "50.0%"}, {1, 2000, "0.1%"},
        {1, 20000, "0.0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CategoryChartRules::shareText(c.size, c.total), QString::fromLatin1(c.text)) << c.size << "/" << c.total;
}

TEST(CategoryChartRules, OnlyTheSelectedBarKeepsItsFullColour)
{
    using C = FileCategory;
    // With nothing selected no bar is dimmed.
    EXPECT_EQ(CategoryChartRules::barOpacity(C::images, std::nullopt), 1.0);
    EXPECT_EQ(CategoryChartRules::barOpacity(C::images, C::images), 1.0);
    EXPECT_EQ(CategoryChartRules::barOpacity(C::videos, C::images), 0.3);
    EXPECT_EQ(CategoryChartRules::barOpacity(C::other, C::fonts), 0.3);
}

TEST(CategoryChartRules, ToggleSelectsSwitchesAndClears)
{
    using C = FileCategory;
    struct Case {
        std::optional<C> before;
        C pressed;
        std::optional<C> after;
    };
    // Pressing the selected category clears the selection; pressing another replaces it in one
    // step.
    const Case cases[] = {
        {std::nullopt, C::code, C::code},
        {C::code, C::code, std::nullopt},
        {C::code, C::audio, C::audio},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CategoryChartRules::toggled(c.before, c.pressed), c.after);
}

TEST(CategorySelection, SignalsOnlyWhenTheSelectionChanges)
{
    CategorySelection selection;
    QSignalSpy spy(&selection, &CategorySelection::changed);
    // Clearing an empty selection changes nothing and must stay silent.
    selection.clear();
    EXPECT_EQ(spy.count(), 0);
    selection.setSelected(FileCategory::data);
    selection.setSelected(FileCategory::data);
    EXPECT_EQ(spy.count(), 1);
    selection.toggle(FileCategory::fonts);
    EXPECT_EQ(selection.selected(), FileCategory::fonts);
    selection.toggle(FileCategory::fonts);
    EXPECT_EQ(selection.selected(), std::nullopt);
    // One signal each for data, for the switch to fonts and for the clearing. A switch that
    // cleared first and then selected would make it four.
    EXPECT_EQ(spy.count(), 3);
}

}  // namespace
