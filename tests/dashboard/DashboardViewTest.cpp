/*
 * Checks how the dashboard turns one analysis result into the contents of its cards, and what
 * survives when the result is replaced. The static helpers sort and cut the lists before the cards
 * receive them. A folder tree can come with the result or arrive later through treeLoaded, and the
 * later one is what the treemap shows. Calling setResult keeps that built tree for the same result
 * and drops it for another, while the category selection and the tree service stay with the view.
 */
#include "dashboard/DashboardView.h"

#include "state/AppState.h"
#include "dashboard/CategoryChartView.h"
#include "dashboard/CategorySelection.h"
#include "dashboard/DepthChartView.h"
#include "dashboard/ExtensionBreakdownView.h"
#include "dashboard/FolderAnalysisSection.h"
#include "dashboard/FolderDetailsBar.h"
#include "dashboard/FolderTreeMapView.h"
#include "services/PersistenceService.h"
#include "ui/BarChart.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

CategoryStats category(FileCategory c, qint64 size)
{
    CategoryStats s;
    s.category = c;
    s.totalSize = size;
    return s;
}

// Each of the extensions is one byte larger than the one before: x0 has 10 bytes, x15 has 25. With
// a count of 0 the map stays empty.
AnalysisResult resultWith(int extensionCount)
{
    AnalysisResult r;
    r.rootPath = QStringLiteral("/nonexistent/corvellian-dashboard");
    r.rootName = QStringLiteral("corvellian-dashboard");
    r.totalSize = 10'000;
    // Two pairs of equal sizes, interleaved, so a sort that is not stable can be noticed: the
    // expected order is images, videos, code, audio.
    r.categoryBreakdown = {category(FileCategory::code, 100), category(FileCategory::images, 300),
                           category(FileCategory::audio, 100), category(FileCategory::videos, 300)};
    for (int i = 0; i < extensionCount; ++i) {
        ExtensionStats e;
        e.ext = QStringLiteral("x%1").arg(i);
        e.totalSize = 10 + i;  // the largest is the last
        r.extensionStats[e.ext] = e;
    }
    // The deeper level goes in first, yet the depth card must list level 1 before level 2.
    r.depthDistribution[2] = DepthStats{4, 1, 100};
    r.depthDistribution[1] = DepthStats{2, 1, 50};
    return r;
}

FolderInfo tree(const QString& name)
{
    FolderInfo root;
    root.path = QStringLiteral("/nonexistent/") + name;
    root.name = name;
    return root;
}

// The store must outlive the state that points to it, and the directory must outlive the store,
// hence the order of the members.
struct Fixture {
    QTemporaryDir dir;
    PersistenceService store{dir.path()};
    AppState state{AppState::Dependencies{{}, &store}};
};

TEST(DashboardView, CategoriesAreSortedLargestFirstKeepingTiesInStoredOrder)
{
    const std::vector<CategoryStats> sorted = DashboardView::sortedCategories(resultWith(0));
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0].category, FileCategory::images);
    EXPECT_EQ(sorted[1].category, FileCategory::videos);
    EXPECT_EQ(sorted[2].category, FileCategory::code);
    EXPECT_EQ(sorted[3].category, FileCategory::audio);
}

TEST(DashboardView, TheExtensionCardGetsAtMostTheFifteenLargest)
{
    // The pairs are the extensions in the result and the number handed on; 15 and 16 stand on
    // either side of the limit.
    const std::pair<int, size_t> cases[] = {{0, 0}, {15, 15}, {16, 15}, {40, 15}};
    for (const auto& [count, handed] : cases) {
        const std::vector<ExtensionStats> cut = DashboardView::cutExtensions(resultWith(count));
        ASSERT_EQ(cut.size(), handed) << count;
        if (count > 0) {
            // The largest must come first: with 16 extensions that is x15, and the smallest, x0,
            // is the one cut.
            EXPECT_EQ(cut.front().ext, QStringLiteral("x%1").arg(count - 1));
        }
    }
}

TEST(DashboardView, CardsShowTheResult)
{
    Fixture f;
    DashboardView view(f.state, resultWith(16));
    ASSERT_EQ(view.categoryChart()->chart()->bars().size(), 4u);
    EXPECT_EQ(view.categoryChart()->chart()->bars()[0].label, QStringLiteral("Images"));
    ASSERT_EQ(view.depthChart()->distribution().size(), 2u);
    EXPECT_EQ(view.depthChart()->distribution()[0].first, 1);
    // The count starts from the 15 handed over, not from the 16 in the result: 10 are listed,
    // which leaves 5.
    EXPECT_EQ(view.extensionBreakdown()->hiddenCountText(), QStringLiteral("+ 5 more extensions"));
    // With neither a stored nor a built tree, the section asks for one to be built.
    EXPECT_EQ(view.folderAnalysis()->presentation(), FolderAnalysisRules::Presentation::prompt);
}

TEST(DashboardView, ABuiltTreeStaysForTheSameResultAndGoesWithAnother)
{
    Fixture f;
    const AnalysisResult first = resultWith(1);
    DashboardView view(f.state, first);
    view.treeLoaded(tree(QStringLiteral("built")));
    ASSERT_TRUE(view.loadedFolderTree());
    EXPECT_EQ(view.folderAnalysis()->presentation(), FolderAnalysisRules::Presentation::tree);

    view.setResult(first);  // picked again
    EXPECT_TRUE(view.loadedFolderTree());
    EXPECT_EQ(view.folderAnalysis()->presentation(), FolderAnalysisRules::Presentation::tree);

    // The address is kept to prove later that the same service object is still in use and was not
    // rebuilt with the new result.
    FolderTreeService* service = &view.folderTreeService();
    // Code occurs in both results, so the change of result gives no reason to clear it.
    view.categorySelection().setSelected(FileCategory::code);
    view.setResult(resultWith(1));  // another id
    EXPECT_FALSE(view.loadedFolderTree());
    EXPECT_EQ(view.folderAnalysis()->presentation(), FolderAnalysisRules::Presentation::prompt);
    // The selection and the builder stay with the screen.
    EXPECT_EQ(view.categorySelection().selected(), FileCategory::code);
    EXPECT_EQ(&view.folderTreeService(), service);
    // The second result came without a tree and must not pick up the one built for the first.
    EXPECT_FALSE(view.result().folderTree);
}

TEST(DashboardView, AStoredTreeShowsUntilABuildDeliversAnother)
{
    Fixture f;
    AnalysisResult stored = resultWith(1);
    stored.folderTree = tree(QStringLiteral("stored"));
    DashboardView view(f.state, stored);
    // Looked up by type inside the section, and again after the build, because the pointer found
    // here may not be the treemap that shows the new tree.
    auto* treemap = view.folderAnalysis()->treeContent()->findChild<FolderTreeMapView*>();
    ASSERT_TRUE(treemap);
    EXPECT_EQ(treemap->rootFolder().name, QStringLiteral("stored"));

    // The built tree wins over the stored one although the result has not changed.
    view.treeLoaded(tree(QStringLiteral("built")));
    treemap = view.folderAnalysis()->treeContent()->findChild<FolderTreeMapView*>();
    ASSERT_TRUE(treemap);
    EXPECT_EQ(treemap->rootFolder().name, QStringLiteral("built"));
    // The result itself keeps its own tree.
    EXPECT_EQ(view.result().folderTree->name, QStringLiteral("stored"));
}

}  // namespace

namespace {

// A 1200-point main window with the sidebar at its widest leaves the dashboard
// 900 points; the folder details bar of a root with six subfolders still shows
// the drill-down hint there.
TEST(DashboardView, TheFolderDetailsBarShowsTheDrillDownHintInA1200PointWindow)
{
    Fixture f;
    DashboardView view(f.state, resultWith(1));
    view.resize(1200 - 300, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    FolderInfo root = tree(QStringLiteral("A folder name long enough to need the room it is given"));
    for (int i = 0; i < 6; ++i) {
        FolderInfo child = tree(QStringLiteral("child %1").arg(i));
        // The helper gave the child a path beside the root; it has to lie below it.
        child.path = root.path + QStringLiteral("/child%1").arg(i);
        // The sizes step down from 2.0 to 1.5 billion bytes. Together with the large file counts
        // they make the texts in the bar long, which is what could push the hint out.
        child.totalSize = 2'000'000'000 - qint64(i) * 100'000'000;
        child.fileCount = 54'321;
        // The root's figures are the sums of its children: 10.5 billion bytes and 325,926 files.
        root.totalSize += child.totalSize;
        root.fileCount += child.fileCount;
        root.childFolders.push_back(child);
    }
    view.treeLoaded(root);
    // Lets the pending layout work run, since whether the hint is shown depends on the width the
    // bar ends up with.
    QApplication::processEvents();
    auto* card = view.folderAnalysis()->treeContent()->findChild<FolderTreeMapView*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->detailsBar()->subfoldersText(), QStringLiteral("6 subfolders"));
    EXPECT_TRUE(card->detailsBar()->isHintShown());
}

}  // namespace
