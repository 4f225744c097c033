#include "dashboard/FolderAnalysisRules.h"

#include "model/Formatting.h"

#include <gtest/gtest.h>

namespace {

using Rules = FolderAnalysisRules;
using Phase = FolderTreeProgress::Phase;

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
    EXPECT_EQ(Rules::presentation(true, true), P::tree);
    EXPECT_EQ(Rules::presentation(true, false), P::tree);
    EXPECT_EQ(Rules::presentation(false, true), P::progress);
    EXPECT_EQ(Rules::presentation(false, false), P::prompt);
}

TEST(FolderAnalysisRules, ChartFoldersArePreOrderWithoutTheRoot)
{
    // The root's first child is large and deep; a big folder inside the second
    // child still comes after the whole first branch.
    const FolderInfo root = folder(QStringLiteral("/r"), 1000, 0,
                                   {folder(QStringLiteral("/r/a"), 700, 1,
                                           {folder(QStringLiteral("/r/a/x"), 400, 2,
                                                   {folder(QStringLiteral("/r/a/x/deep"), 1, 3)}),
                                            folder(QStringLiteral("/r/a/y"), 2, 2)}),
                                    folder(QStringLiteral("/r/b"), 300, 1,
                                           {folder(QStringLiteral("/r/b/big"), 290, 2)})});
    const std::vector<FolderInfo> list = Rules::foldersForChart(root);
    EXPECT_EQ(paths(list), QStringList({"/r/a", "/r/a/x", "/r/a/x/deep", "/r/a/y", "/r/b", "/r/b/big"}));
    // The same order as the tree's own pre-order, root left out.
    QStringList expected = paths(root.allFolders());
    expected.removeFirst();
    EXPECT_EQ(paths(list), expected);
    EXPECT_EQ(list[1].totalSize, 400);
    EXPECT_EQ(list[1].depth, 2);
    EXPECT_EQ(list[1].id, root.childFolders[0].childFolders[0].id);
}

TEST(FolderAnalysisRules, ARootAloneGivesAnEmptyChartList)
{
    EXPECT_TRUE(Rules::foldersForChart(folder(QStringLiteral("/r"), 5, 0)).empty());
}

TEST(FolderAnalysisRules, AVeryDeepChainStaysInOrder)
{
    FolderInfo chain = folder(QStringLiteral("/r/c20000"), 1, 20000);
    for (int d = 19999; d >= 0; --d) {
        FolderInfo parent = folder(QStringLiteral("/r/c%1").arg(d), 1, d);
        parent.childFolders.push_back(std::move(chain));
        chain = std::move(parent);
    }
    const std::vector<FolderInfo> list = Rules::foldersForChart(chain);
    ASSERT_EQ(list.size(), 20000u);
    EXPECT_EQ(list.front().depth, 1);
    EXPECT_EQ(list.back().depth, 20000);
    // Tear the chain down from the top so that no destructor recurses 20,000 deep.
    while (!chain.childFolders.empty()) {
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
        EXPECT_DOUBLE_EQ(Rules::fraction(p), c.fraction) << c.processed << "/" << c.total;
        EXPECT_EQ(Rules::percentText(p), c.percent) << c.processed << "/" << c.total;
    }
}

TEST(FolderAnalysisRules, ProgressLabels)
{
    FolderTreeProgress p;
    p.phase = Phase::building;
    p.startTime = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    EXPECT_EQ(Rules::elapsedText(p, p.startTime.addMSecs(2500)), QStringLiteral("2.5s elapsed"));
    EXPECT_EQ(Rules::elapsedText(p, p.startTime), QStringLiteral("0.0s elapsed"));
    EXPECT_EQ(Rules::currentItemSymbol(Phase::building), QStringLiteral("folder"));
    EXPECT_EQ(Rules::currentItemSymbol(Phase::enumerating), QStringLiteral("doc"));
    EXPECT_EQ(Rules::currentItemSymbol(Phase::complete), QStringLiteral("doc"));
    EXPECT_EQ(Rules::folderCountText(1234), formatNumber(1234) + QStringLiteral(" folders to analyze"));
    EXPECT_EQ(Rules::errorText(AppError(AppError::Kind::loadFailed, QStringLiteral("Cannot access: /x"))),
              QStringLiteral("Failed to load: Cannot access: /x"));
}

}  // namespace
