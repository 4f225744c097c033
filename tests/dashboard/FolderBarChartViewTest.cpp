/*
 * Checks what the folder bar chart card says in its header and footer, and the byte sum behind the
 * footer. One test calls the static sum directly; the others build a card from a folder list, a
 * folder count, the scan's total and a limit on bars, then read its texts. The last two tests take
 * list and count from FolderAnalysisRules::foldersForChart, so the rules and the card are checked
 * as a pair.
 */
#include "support/SampleResult.h"
#include "dashboard/FolderBarChartView.h"

#include "dashboard/FolderAnalysisRules.h"
#include "model/Formatting.h"
#include "ui/BarChart.h"

#include <gtest/gtest.h>

namespace {

using testsupport::sampleFolder;

TEST(FolderBarChartView, TheFooterCountsEachByteOnce)
{
    struct Case {
        const char* what;
        std::vector<FolderInfo> folders;
        qint64 total;
        qint64 bytes;
    };
    // A folder inside another listed one adds nothing: 80 and 60 give 80, not 140, in either
    // order. "/r/pq" begins with the text "/r/p" but is no child of it, so 50 and 30 both count.
    // "/" already ends in the separator, so a check for the path plus "/" would miss "/a/b".
    const Case cases[] = {
        {"a parent and its child", {sampleFolder("/r/p", 80), sampleFolder("/r/p/c", 60)}, 100, 80},
        {"a child before its parent", {sampleFolder("/r/p/c", 60), sampleFolder("/r/p", 80)}, 100, 80},
        {"siblings", {sampleFolder("/r/p", 50), sampleFolder("/r/q", 30)}, 100, 80},
        {"a name that only starts like another", {sampleFolder("/r/p", 50), sampleFolder("/r/pq", 30)}, 100, 80},
        {"a grandchild under the root folder /", {sampleFolder("/", 90), sampleFolder("/a/b", 40)}, 100, 90},
        {"the same folder twice", {sampleFolder("/r/p", 50), sampleFolder("/r/p", 50)}, 100, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderBarChartView::distinctBytes(c.folders, qsizetype(c.folders.size())), c.bytes) << c.what;

    // The count still says two folders, although only the parent's 80 of 100 bytes are summed.
    FolderBarChartView card({sampleFolder("/r/p", 80), sampleFolder("/r/p/c", 60)}, 2, 100, 15);
    EXPECT_EQ(card.footerCountText(), QStringLiteral("2 of 2 folders shown"));
    EXPECT_EQ(card.footerBytesText(), QStringLiteral("80 bytes (80.0% of total)"));
}

TEST(FolderBarChartView, OnlyTheFoldersShownAreSummed)
{
    std::vector<FolderInfo> folders;
    for (int i = 0; i < 20; ++i)
        folders.push_back(sampleFolder(QStringLiteral("/r/f%1").arg(i), 10));
    // Fifteen bars of 10 bytes make 150 of 1000, or 15.0%; summing all twenty would read 20.0%.
    FolderBarChartView card(folders, 20, 1000, 15);
    EXPECT_EQ(card.shownCount(), 15);
    ASSERT_TRUE(card.chart());
    EXPECT_EQ(card.chart()->bars().size(), 15u);
    EXPECT_EQ(card.chart()->minimumHeight(), 460);
    EXPECT_EQ(card.headerCountText(), QStringLiteral("20 folders"));
    EXPECT_EQ(card.footerCountText(), QStringLiteral("15 of 20 folders shown"));
    EXPECT_EQ(card.footerBytesText(), QStringLiteral("150 bytes (15.0% of total)"));
}

TEST(FolderBarChartView, ATotalOfZeroReadsZeroPercent)
{
    // A share of a zero total would be a division by zero; the bytes are still given.
    FolderBarChartView card({sampleFolder("/r/p", 80)}, 1, 0, 15);
    EXPECT_EQ(card.footerBytesText(), QStringLiteral("80 bytes (0.0% of total)"));
}

TEST(FolderBarChartView, ALoneRootOrAnEmptyTreeShowsTheEmptyStateWithoutFooter)
{
    // Neither root has subfolders, so nothing is charted, whether the root holds 500 bytes or
    // none.
    for (const FolderInfo& root : {sampleFolder("/r", 500), sampleFolder("/r", 0)}) {
        FolderAnalysisRules::ChartFolders chart = FolderAnalysisRules::foldersForChart(root);
        FolderBarChartView card(std::move(chart.first), chart.count, root.totalSize, 15);
        EXPECT_TRUE(card.isEmptyState());
        EXPECT_EQ(card.headerCountText(), QStringLiteral("0 folders"));
        EXPECT_EQ(card.footerCountText(), QString());
        EXPECT_EQ(card.footerBytesText(), QString());
    }
}

TEST(FolderBarChartView, ANestedTreeNeverReadsAboveItsTotal)
{
    // Every folder of a chain lies inside the one before: the footer holds the top one's bytes.
    FolderInfo root = sampleFolder("/r", 1000, {sampleFolder("/r/a", 900, {sampleFolder("/r/a/b", 800, {sampleFolder("/r/a/b/c", 700)})})});
    FolderAnalysisRules::ChartFolders chart = FolderAnalysisRules::foldersForChart(root);
    FolderBarChartView card(std::move(chart.first), chart.count, root.totalSize, 15);
    // Adding up the chain would give 900 + 800 + 700 = 2400, or 240% of the root's 1000.
    EXPECT_EQ(card.footerBytesText(), formatByteCount(900) + QStringLiteral(" (90.0% of total)"));
}

}  // namespace
