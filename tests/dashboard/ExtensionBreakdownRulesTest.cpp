/*
 * Checks the arithmetic behind the extension list without any widget: how many rows show, what the
 * line for the rest reports, and how wide a bar is filled. Literal inputs go to static functions
 * and the results are compared directly. In the table-driven tests a failure prints its inputs,
 * which identifies the failing case.
 */
#include "dashboard/ExtensionBreakdownRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Rules = ExtensionBreakdownRules;

std::vector<ExtensionStats> extensions(int n)
{
    std::vector<ExtensionStats> out;
    for (int i = 0; i < n; ++i) {
        ExtensionStats e;
        e.ext = QStringLiteral("e%1").arg(i);
        e.totalSize = 1000 - i;  // the eleventh is 990, the fifteenth 986
        e.fileCount = 1;
        out.push_back(e);
    }
    return out;
}

TEST(ExtensionBreakdownRules, ShownRowsAndHiddenLineForEachCount)
{
    struct Case {
        int count;
        bool showAll;
        qsizetype shown;
        std::optional<Rules::HiddenLine> line;
    };
    // Ten is the collapsed limit. With 15 entries the line covers five, 990 down to 986, or 4940
    // bytes; with exactly ten, or with showAll set, it is nullopt.
    const Case cases[] = {
        {0, false, 0, std::nullopt},    {0, true, 0, std::nullopt},
        {10, false, 10, std::nullopt},  {10, true, 10, std::nullopt},
        {11, false, 10, Rules::HiddenLine{1, 990}}, {11, true, 11, std::nullopt},
        {15, false, 10, Rules::HiddenLine{5, 990 + 989 + 988 + 987 + 986}}, {15, true, 15, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<ExtensionStats> ext = extensions(c.count);
        EXPECT_EQ(Rules::shownCount(qsizetype(ext.size()), c.showAll), c.shown) << c.count << " " << c.showAll;
        EXPECT_EQ(Rules::hiddenLine(ext, c.showAll), c.line) << c.count << " " << c.showAll;
    }
}

TEST(ExtensionBreakdownRules, HiddenLineKeepsThePluralAndSaturates)
{
    EXPECT_EQ(Rules::hiddenText(1), QStringLiteral("+ 1 more extensions"));
    EXPECT_EQ(Rules::hiddenText(5), QStringLiteral("+ 5 more extensions"));
    std::vector<ExtensionStats> ext = extensions(12);
    // Index 10 is the first hidden entry. Index 11 adds 989 more, so a plain qint64 sum would
    // overflow; the result must stay at the maximum.
    ext[10].totalSize = std::numeric_limits<qint64>::max();
    EXPECT_EQ(Rules::hiddenLine(ext, false)->bytes, std::numeric_limits<qint64>::max());
}

TEST(ExtensionBreakdownRules, FillHasAFourPointFloorAndStopsAtTheBar)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    struct Case {
        double width;
        qint64 size;
        qint64 total;
        double fill;
    };
    // 1 of 100 on a 200-wide bar gives 2, raised to 4; 300 of 100 is capped at 200. The floor also
    // covers a zero total and a NaN width, and wins over a bar only 2 wide.
    const Case cases[] = {
        {200, 50, 100, 100},  {200, 100, 100, 200}, {200, 1, 100, 4},   {200, 0, 100, 4},
        {200, 50, 0, 4},      {200, 0, 0, 4},       {200, 300, 100, 200}, {200, -5, 100, 4},
        {200, kMax, 1, 200},  {2, 1, 2, 4},         {0, 1, 1, 4},       {kNaN, 1, 1, 4},
        {200, 3, 4, 150},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Rules::fillWidth(c.width, c.size, c.total), c.fill)
            << c.width << " " << c.size << "/" << c.total;
}

}  // namespace
