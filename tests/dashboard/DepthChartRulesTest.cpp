/*
 * Checks the arithmetic and texts behind the depth chart without any widget. The functions take
 * depth pairs as plain values and keep no state, so the cases can run in any order.
 */
#include "dashboard/DepthChartRules.h"

#include "model/Formatting.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Pair = DepthChartRules::Pair;

// Arguments left out are zero, so pair(3, 0, 4) is a level with four folders and no files.
Pair pair(qint64 depth, qint64 files, qint64 folders = 0, qint64 bytes = 0) { return {depth, {files, folders, bytes}}; }

TEST(DepthChartRules, SummaryCountsLevelsPeakAndFiles)
{
    // Adding 5 to this would overflow a signed integer, so the sum has to stop at the maximum.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    struct Case {
        const char* name;
        std::vector<Pair> pairs;
        // The expected values are levels, peak depth and files: files of 3, 9 and 4 at depths 1 to
        // 3 give {3, 2, 16}.
        DepthChartRules::Summary summary;
    };
    const Case cases[] = {
        {"no pairs", {}, {0, 0, 0}},
        {"one pair", {pair(1, 7)}, {1, 1, 7}},
        {"peak in the middle", {pair(1, 3), pair(2, 9), pair(3, 4)}, {3, 2, 16}},
        {"tie goes to the earlier depth", {pair(1, 2), pair(2, 9), pair(3, 9)}, {3, 2, 20}},
        {"tie at the start", {pair(1, 5), pair(4, 5)}, {2, 1, 10}},
        {"all empty: the first pair", {pair(3, 0, 4), pair(5, 0, 1)}, {2, 3, 0}},
        {"folder-only depth counts as a level", {pair(1, 4), pair(2, 0, 6)}, {2, 1, 4}},
        {"levels are the pairs, not the deepest depth", {pair(1, 1), pair(9, 2)}, {2, 9, 3}},
        {"the total saturates", {pair(1, kMax), pair(2, 5)}, {2, 1, kMax}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DepthChartRules::summary(c.pairs), c.summary) << c.name;
}

TEST(DepthChartRules, LevelTextsHaveNoGrouping)
{
    EXPECT_EQ(DepthChartRules::levelText(0), QStringLiteral("Level 0"));
    EXPECT_EQ(DepthChartRules::levelText(12345), QStringLiteral("Level 12345"));
}

TEST(DepthChartRules, OtherBarsDimWhileADepthIsSelected)
{
    EXPECT_EQ(DepthChartRules::barOpacity(2, std::nullopt), 1.0);
    EXPECT_EQ(DepthChartRules::barOpacity(2, 2), 1.0);
    EXPECT_EQ(DepthChartRules::barOpacity(3, 2), 0.4);
}

TEST(DepthChartRules, DetailIsTheFirstPairWithTheSelectedDepth)
{
    // Depth 2 occurs twice; the first pair, with 20 files, must be the one returned.
    const std::vector<Pair> pairs = {pair(1, 10), pair(2, 20, 1), pair(2, 30, 2)};
    EXPECT_EQ(DepthChartRules::detail(pairs, std::nullopt), std::nullopt);
    EXPECT_EQ(DepthChartRules::detail(pairs, 7), std::nullopt);
    const std::optional<Pair> d = DepthChartRules::detail(pairs, 2);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->second.fileCount, 20);
}

}  // namespace
