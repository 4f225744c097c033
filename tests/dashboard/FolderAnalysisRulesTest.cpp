/*
 * Checks the rules behind the folder analysis section as plain functions, with no widget, service
 * or event loop. Small trees made by hand go through the chart's folder selection, and the
 * resulting order is compared as a list of paths. The other tests feed tables of phases, counts
 * and times into the rules for the presentation, the steps, the progress fraction and the labels.
 * Times and sizes are passed in as fixed values, so no outcome depends on the clock or on a disk.
 */
#include "dashboard/FolderAnalysisRules.h"

#include "model/Formatting.h"

#include <gtest/gtest.h>

namespace {

using Rules = FolderAnalysisRules;
using Phase = FolderTreeProgress::Phase;

// The size is stored as given and never summed from the children, so a test can choose sizes
// freely to force an order. The name is the last part of the path: "/r/a/x" gives "x".
FolderInfo folder(const QString& path, qint64 size, qint64 depth, std::vector<FolderInfo> children = {})
{
    FolderInfo f;
    f.path = path;
    f.name = path.section(QLatin1Char('/'), -1);
    f.totalSize = size;
    f.depth = depth;
    f.childFolders = std::move(children);
    return f;
}

QStringList paths(const std::vector<FolderInfo>& folders)
{
    QStringList out;
    for (const FolderInfo& f : folders)
        out << f.path;
    return out;
}

TEST(FolderAnalysisRules, ATreeWinsOverARunningBuild)
{
    using P = Rules::Presentation;
    // Both can be true at once, when a tree arrives while a build is still running.
    EXPECT_EQ(Rules::presentation(true, true), P::tree);
    EXPECT_EQ(Rules::presentation(true, false), P::tree);
    EXPECT_EQ(Rules::presentation(false, true), P::progress);
    EXPECT_EQ(Rules::presentation(false, false), P::prompt);
}

TEST(FolderAnalysisRules, ChartFoldersAreTheLargestFirstWithoutTheRoot)
{
    // The root's first child is large and deep; a big folder inside the second
    // child comes before the small folders of the first branch.
    const FolderInfo root = folder(QStringLiteral("/r"), 1000, 0,
                                   {folder(QStringLiteral("/r/a"), 700, 1,
                                           {folder(QStringLiteral("/r/a/x"), 400, 2,
                                                   {folder(QStringLiteral("/r/a/x/deep"), 1, 3)}),
                                            folder(QStringLiteral("/r/a/y"), 2, 2)}),
                                    folder(QStringLiteral("/r/b"), 300, 1,
                                           {folder(QStringLiteral("/r/b/big"), 290, 2)})});
    const Rules::ChartFolders chart = Rules::foldersForChart(root);
    // The sizes in this order are 700, 400, 300, 290, 2 and 1. The order runs across branches:
    // /r/b/big at depth 2 comes before /r/a/y, although the branch of /r/a is first in the tree.
    EXPECT_EQ(paths(chart.first), QStringList({"/r/a", "/r/a/x", "/r/b", "/r/b/big", "/r/a/y", "/r/a/x/deep"}));
    EXPECT_EQ(chart.count, 6);
    EXPECT_EQ(chart.first[1].totalSize, 400);
    EXPECT_EQ(chart.first[1].depth, 2);
    // The entry is a separate object but keeps the id of its folder, so it can still be matched
    // with the tree.
    EXPECT_EQ(chart.first[1].id, root.childFolders[0].childFolders[0].id);
    EXPECT_TRUE(chart.first[0].childFolders.empty());  // figures only, no subtree
}

TEST(FolderAnalysisRules, ChartFoldersStopAtTheLimitAndKeepPreOrderForEqualSizes)
{
    // Sizes 5, 9, 5, 9, 5 in pre-order: the nines first, then the fives, each in pre-order.
    const FolderInfo root = folder(QStringLiteral("/r"), 100, 0,
                                   {folder(QStringLiteral("/r/p"), 5, 1, {folder(QStringLiteral("/r/p/q"), 9, 2)}),
                                    folder(QStringLiteral("/r/s"), 5, 1),
                                    folder(QStringLiteral("/r/t"), 9, 1),
                                    folder(QStringLiteral("/r/u"), 5, 1)});
    struct Case {
        int limit;
        QStringList expected;
    };
    const Case cases[] = {
        {10, {"/r/p/q", "/r/t", "/r/p", "/r/s", "/r/u"}},
        {3, {"/r/p/q", "/r/t", "/r/p"}},
        {0, {}},
    };
    // A limit above the number of folders gives all five, and a limit of 0 gives none. The limit
    // of 3 cuts through the group of fives, so it also checks that /r/p, the first of them in
    // pre-order, is the one kept.
    for (const Case& c : cases) {
        const Rules::ChartFolders chart = Rules::foldersForChart(root, c.limit);
        EXPECT_EQ(paths(chart.first), c.expected) << c.limit;
        EXPECT_EQ(chart.count, 5) << c.limit;  // every folder below the root, shown or not
    }
}

TEST(FolderAnalysisRules, ARootAloneGivesAnEmptyChartList)
{
    // The root is never an entry itself, so its size of 5 appears nowhere and the count stays 0.
    const Rules::ChartFolders chart = Rules::foldersForChart(folder(QStringLiteral("/r"), 5, 0));
    EXPECT_TRUE(chart.first.empty());
    EXPECT_EQ(chart.count, 0);
}

TEST(FolderAnalysisRules, AVeryDeepChainIsCountedWhole)
{
    // Built from the deepest folder upwards: each turn wraps the chain so far in a new parent.
    // Depths 20000 down to 0 make 20,001 folders, of which 20,000 lie below the root.
    FolderInfo chain = folder(QStringLiteral("/r/c20000"), 1, 20000);
    for (int d = 19999; d >= 0; --d) {
        FolderInfo parent = folder(QStringLiteral("/r/c%1").arg(d), 1, d);
        // Moving keeps each step cheap. A copy would duplicate the whole chain below at every turn
        // and recurse through its full depth.
        parent.childFolders.push_back(std::move(chain));
        chain = std::move(parent);
    }
    const Rules::ChartFolders chart = Rules::foldersForChart(chain);
    EXPECT_EQ(chart.count, 20000);
    // The limit left at its default is 15. It shortens the list only, while the count above still
    // covers the whole chain.
    ASSERT_EQ(chart.first.size(), 15u);
    // All of size 1: the pre-order from the top of the chain.
    EXPECT_EQ(chart.first.front().depth, 1);
    EXPECT_EQ(chart.first.back().depth, 15);
    // Tear the chain down from the top so that no destructor recurses 20,000 deep.
    while (!chain.childFolders.empty()) {
        // The child has to leave the vector before chain is assigned, because the assignment
        // discards the vector that holds it. Each turn then frees a single emptied folder.
        FolderInfo next = std::move(chain.childFolders.front());
        chain = std::move(next);
    }
}

TEST(FolderAnalysisRules, PhaseStepsFollowTheOrderOfThePhases)
{
    using S = Rules::StepState;
    struct Case {
        Phase phase;
        S scan;
        S build;
    };
    // A cancelled build shows neither step as begun, even if it had already reached the building
    // phase.
    const Case cases[] = {
        {Phase::enumerating, S::active, S::pending},
        {Phase::building, S::complete, S::active},
        {Phase::complete, S::complete, S::complete},
        {Phase::cancelled, S::pending, S::pending},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rules::stepState(Rules::Step::scan, c.phase), c.scan) << int(c.phase);
        EXPECT_EQ(Rules::stepState(Rules::Step::build, c.phase), c.build) << int(c.phase);
    }
    EXPECT_EQ(Rules::phaseOrder(Phase::enumerating), 0);
    EXPECT_EQ(Rules::phaseOrder(Phase::building), 1);
    EXPECT_EQ(Rules::phaseOrder(Phase::complete), 2);
    // Below the order of every other phase, which agrees with both steps being pending after a
    // cancellation.
    EXPECT_EQ(Rules::phaseOrder(Phase::cancelled), -1);
}

TEST(FolderAnalysisRules, FractionAndTruncatedPercent)
{
    struct Case {
        Phase phase;
        qint64 total;
        qint64 processed;
        double fraction;
        std::optional<QString> percent;
    };
    // The percentage is cut off, not rounded: 999 of 1000 is 99.9 and shows as 99%, so 100%
    // appears only when everything is done. There is no percentage without a total or while
    // enumerating, even where a fraction exists, as with 5 of 10.
    const Case cases[] = {
        {Phase::building, 3, 1, 1.0 / 3, QStringLiteral("33%")},
        {Phase::building, 1000, 999, 0.999, QStringLiteral("99%")},
        {Phase::building, 3, 2, 2.0 / 3, QStringLiteral("66%")},
        {Phase::building, 100, 29, 0.29, QStringLiteral("29%")},  // 0.29 * 100 is 28.999... in doubles
        {Phase::building, 100, 57, 0.57, QStringLiteral("57%")},
        {Phase::building, 1000, 1, 0.001, QStringLiteral("0%")},
        {Phase::building, 0, 0, 0, std::nullopt},
        {Phase::building, 0, 5, 0, std::nullopt},
        {Phase::building, 10, 0, 0, QStringLiteral("0%")},
        {Phase::building, 4, 9, 1, QStringLiteral("100%")},  // never past the whole
        {Phase::enumerating, 0, 1234, 0, std::nullopt},
        {Phase::enumerating, 10, 5, 0.5, std::nullopt},
        {Phase::complete, 40, 41, 1, QStringLiteral("100%")},
        {Phase::cancelled, 8, 2, 0.25, QStringLiteral("25%")},
    };
    for (const Case& c : cases) {
        FolderTreeProgress p;
        p.phase = c.phase;
        p.totalItems = c.total;
        p.processedItems = c.processed;
        // A total of 0 gives the fraction 0 instead of a division by zero, and 9 of 4 is held at
        // 1.
        EXPECT_DOUBLE_EQ(Rules::fraction(p), c.fraction) << c.processed << "/" << c.total;
        EXPECT_EQ(Rules::percentText(p), c.percent) << c.processed << "/" << c.total;
    }
}

TEST(FolderAnalysisRules, ProgressLabels)
{
    FolderTreeProgress p;
    p.phase = Phase::building;
    // The start is fixed and the current time is passed in as an argument, so the elapsed text is
    // the same on every run.
    p.startTime = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    EXPECT_EQ(Rules::elapsedText(p, p.startTime.addMSecs(2500)), QStringLiteral("2.5s elapsed"));
    EXPECT_EQ(Rules::elapsedText(p, p.startTime), QStringLiteral("0.0s elapsed"));
    EXPECT_EQ(Rules::currentItemSymbol(Phase::building), QStringLiteral("folder"));
    EXPECT_EQ(Rules::currentItemSymbol(Phase::enumerating), QStringLiteral("doc"));
    EXPECT_EQ(Rules::currentItemSymbol(Phase::complete), QStringLiteral("doc"));
    // The expected text goes through formatNumber too, so the test does not depend on how digits
    // are grouped.
    EXPECT_EQ(Rules::folderCountText(1234), formatNumber(1234) + QStringLiteral(" folders to analyze"));
    EXPECT_EQ(Rules::errorText(AppError(AppError::Kind::loadFailed, QStringLiteral("Cannot access: /x"))),
              QStringLiteral("Failed to load: Cannot access: /x"));
}

}  // namespace
