// The dashboard as a user sees it: its sections in order, the header, the
// summary tiles, the insights, rescan and the toolbar actions.
#include "dashboard/DashboardView.h"

#include "dashboard/CategoryChartView.h"
#include "dashboard/CategorySelection.h"
#include "dashboard/DashboardHeader.h"
#include "dashboard/InsightCard.h"
#include "dashboard/InsightsSection.h"
#include "dashboard/SummaryCard.h"
#include "dashboard/SummaryCardsView.h"
#include "model/FileNameCodec.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"
#include "ui/DateText.h"

#include <QAction>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The state keeps a pointer to the store, and the store works in the directory. Members are
// destroyed in reverse order, so this order takes the state down first and the directory last.
struct Fixture {
    QTemporaryDir dir;
    PersistenceService store{dir.path()};
    AppState state{AppState::Dependencies{{}, &store}};
};

PatternInsight insight(PatternInsight::InsightType type, const QString& title, qint64 affected)
{
    PatternInsight i;
    i.type = type;
    i.title = title;
    i.description = QStringLiteral("about ") + title;
    i.affectedSize = affected;
    return i;
}

// A result with one category of zero bytes. The file count and the depth are both 12345 on
// purpose, so that a tile that groups digits can be told from one that does not.
AnalysisResult sample()
{
    AnalysisResult r;
    r.rootPath = QStringLiteral("/nonexistent/corvellian/Projects");
    r.rootName = QStringLiteral("Projects");
    r.totalSize = 0;
    r.fileCount = 12345;
    r.folderCount = 7;
    r.maxDepth = 12345;
    r.scanDuration = 2.5;
    r.scanDate = QDateTime(QDate(2026, 3, 4), QTime(5, 6), Qt::UTC);
    CategoryStats code;
    code.category = FileCategory::code;
    code.totalSize = 0;
    r.categoryBreakdown = {code};
    return r;
}

// The object names in the order the view lists its sections, which lets a test compare the whole
// layout as one list.
QStringList sectionNames(const DashboardView& view)
{
    QStringList names;
    for (QWidget* w : view.sections())
        names << w->objectName();
    return names;
}

TEST(DashboardScreen, SectionsStandInTheirOrderAndInsightsOnlyWhenThereAreAny)
{
    Fixture f;
    AnalysisResult r = sample();
    DashboardView view(f.state, r);
    const QStringList withoutInsights = sectionNames(view);
    // The first three places and the last are pinned; with no insights the breakdown row comes
    // last.
    EXPECT_EQ(withoutInsights.first(), QStringLiteral("dashboardHeader"));
    EXPECT_EQ(withoutInsights.at(1), QStringLiteral("summaryCards"));
    EXPECT_EQ(withoutInsights.at(2), QStringLiteral("chartsRow"));
    EXPECT_EQ(withoutInsights.last(), QStringLiteral("breakdownRow"));
    EXPECT_FALSE(view.insightsSection());
    EXPECT_FALSE(view.findChild<InsightsSection*>());

    r.insights = {insight(PatternInsight::InsightType::largeCache, QStringLiteral("Large caches"), 2000)};
    // This is the same result with the same id, so a refresh has to add the insights section and
    // not just a switch to another result.
    view.setResult(r);
    ASSERT_TRUE(view.insightsSection());
    EXPECT_EQ(sectionNames(view).last(), QStringLiteral("insightsSection"));
    EXPECT_EQ(view.insightsSection()->cards().size(), 1u);

    r.insights.clear();
    view.setResult(r);
    EXPECT_FALSE(view.insightsSection());
    // Taking the insights away again must restore the very list seen at the start, with no empty
    // section left behind.
    EXPECT_EQ(sectionNames(view), withoutInsights);
}

TEST(DashboardScreen, HeaderShowsNamePathDateAndDuration)
{
    Fixture f;
    AnalysisResult r = sample();
    // A real line break inside the folder name. The header must show it as a backslash and an n,
    // so the name stays on one line.
    r.rootName = QStringLiteral("Pro\njects");
    DashboardView view(f.state, r);
    EXPECT_EQ(view.header()->nameText(), QStringLiteral("Pro\\njects"));
    EXPECT_EQ(view.header()->pathText(), r.rootPath);
    // The expected text comes from the same formatter the rest of the program uses, so the check
    // does not depend on the locale of the machine.
    EXPECT_EQ(view.header()->dateText(), mediumDateShortTimeText(r.scanDate));
    EXPECT_EQ(view.header()->durationText(), QStringLiteral("Scanned in 2.5 seconds"));
}

TEST(DashboardScreen, SummaryTilesGroupCountsButNotTheDepth)
{
    Fixture f;
    DashboardView view(f.state, sample());
    const auto& cards = view.summaryCards()->cards();
    QStringList captions, values;
    for (SummaryCard* c : cards) {
        captions << c->caption();
        values << c->value();
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Total Size"), QStringLiteral("Files"), QStringLiteral("Folders"),
                                     QStringLiteral("levels deep")}));
    EXPECT_EQ(values.at(0), QStringLiteral("0 bytes"));
    // The file count follows the default locale, for instance 12,345 in US English, while the
    // depth below stays 12345 in any locale.
    EXPECT_EQ(values.at(1), QLocale().toString(12345));
    EXPECT_EQ(values.at(2), QStringLiteral("7"));
    EXPECT_EQ(values.at(3), QStringLiteral("12345"));
}

TEST(DashboardScreen, SummaryTileIsHiddenAndSmallUntilItAppears)
{
    SummaryCard card(QStringLiteral("Files"), QStringLiteral("3"), std::nullopt, QStringLiteral("doc.fill"),
                     QStringLiteral("green"));
    EXPECT_FALSE(card.isAnimated());
    // Progress runs from 0.0 to 1.0. Before the tile is shown it must stand at the start, or there
    // would be nothing left to animate.
    EXPECT_EQ(card.appearProgress(), 0.0);
    card.show();
    EXPECT_TRUE(card.isAnimated());
    EXPECT_EQ(card.appearProgress(), 1.0);  // animations are off in tests
}

TEST(DashboardScreen, InsightCardsShowAffectedBytesOnlyWhenThereAreAny)
{
    // Zero and negative sizes both count as nothing affected and give two lines, title and
    // description; 1 is the smallest size that adds the third line.
    const struct {
        qint64 affected;
        int lines;
    } cases[] = {{0, 2}, {-5, 2}, {1, 3}, {2'000'000, 3}};
    for (const auto& c : cases) {
        InsightCard card(insight(PatternInsight::InsightType::oldFiles, QStringLiteral("Old <b>files</b>"), c.affected));
        const QStringList texts = card.texts();
        // A fatal check, because the lines below index into the list.
        ASSERT_EQ(texts.size(), c.lines) << c.affected;
        // The title must come back with its tags as plain characters, not read as markup.
        EXPECT_EQ(texts.at(0), QStringLiteral("Old <b>files</b>"));
        if (c.lines == 3) {
            EXPECT_TRUE(texts.at(2).endsWith(QStringLiteral(" affected")));
        }
    }
}

TEST(DashboardScreen, InsightsFillAsManyColumnsOfThreeHundredAsFit)
{
    InsightsSection section;
    std::vector<PatternInsight> insights;
    for (int i = 0; i < 5; ++i)
        insights.push_back(insight(PatternInsight::InsightType::hiddenFiles, QString::number(i), 0));
    section.setInsights(insights);
    // The columns are at least 300 wide: 700 holds two (600) but not three (900), and 1000 holds
    // three with 100 left for the gaps, while four would need 1200.
    const std::pair<int, int> cases[] = {{300, 1}, {700, 2}, {1000, 3}};
    for (const auto& [width, columns] : cases) {
        // The first pass sets the width before the section is shown, the later ones resize it
        // while visible, so the column count has to follow both.
        section.resize(width, 400);
        section.show();
        EXPECT_EQ(section.columnCount(), columns) << width;
    }
}

TEST(DashboardScreen, RescanStartsAScanOfTheRootPath)
{
    Fixture f;
    DashboardView view(f.state, sample());
    QTest::mouseClick(view.header()->rescanButton(), Qt::LeftButton);
    // The click itself switches the view and creates the task; no event loop runs in between. That
    // the folder does not exist has not surfaced as an error at this point.
    EXPECT_EQ(f.state.currentView(), AppView::scanning);
    ASSERT_TRUE(f.state.currentScanTask());
    EXPECT_FALSE(f.state.error());
    // The task is still current here, so it is cancelled before the view and the state are
    // destroyed.
    f.state.cancelScan();
}

TEST(DashboardScreen, RescanOfARootPathThatIsNotTextScansThatVeryFolder)
{
    Fixture f;
    AnalysisResult r = sample();
    // The bytes fe 80 are not valid UTF-8. The codec gives them a form inside a QString, and the
    // scan task must receive exactly that string; a detour through ordinary text conversion could
    // replace the bytes and name another folder.
    r.rootPath = FileNameCodec::decode(std::string("/nonexistent/corvellian/top\xfe\x80"));
    DashboardView view(f.state, r);
    QTest::mouseClick(view.header()->rescanButton(), Qt::LeftButton);
    ASSERT_TRUE(f.state.currentScanTask());
    EXPECT_EQ(f.state.currentScanTask()->path(), r.rootPath);
    f.state.cancelScan();
}

TEST(DashboardScreen, RescanOfAPathThatIsNotAbsoluteShowsTheScanError)
{
    // The empty path, a relative one and one with a tilde are all refused. The tilde is not
    // expanded to the home folder.
    for (const QString& path : {QString(), QStringLiteral("relative/folder"), QStringLiteral("~/Projects")}) {
        Fixture f;
        // Set beforehand, so the check below proves that a refused rescan leaves the view where it
        // was.
        f.state.setCurrentView(AppView::dashboard);
        AnalysisResult r = sample();
        r.rootPath = path;
        DashboardView view(f.state, r);
        view.rescan();
        EXPECT_EQ(f.state.currentView(), AppView::dashboard) << path.toStdString();
        EXPECT_FALSE(f.state.currentScanTask());
        ASSERT_TRUE(f.state.error());
        EXPECT_EQ(f.state.error()->kind(), AppError::Kind::scanFailed);
    }
}

TEST(DashboardScreen, ToolbarOffersExportThenNewScan)
{
    Fixture f;
    DashboardView view(f.state, sample());
    const QList<QAction*> actions = view.toolbarActions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Export"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("New Scan"));
    // Triggering the action just raises the flag for the folder picker in the state; no scan
    // starts from here.
    actions[1]->trigger();
    EXPECT_TRUE(f.state.showFolderPicker());
}

TEST(DashboardScreen, AnotherResultIsAnotherIdOrAnotherRootPath)
{
    const AnalysisResult a = sample();
    // A copy keeps the id. A different total size alone does not make it another result; a
    // different root path or id does.
    AnalysisResult sameId = a;
    sameId.totalSize = 99;
    AnalysisResult moved = a;
    moved.rootPath = QStringLiteral("/elsewhere");
    AnalysisResult newId = a;
    newId.id = QUuid::createUuid();
    EXPECT_FALSE(DashboardView::isAnotherResult(a, sameId));
    EXPECT_TRUE(DashboardView::isAnotherResult(a, moved));
    EXPECT_TRUE(DashboardView::isAnotherResult(a, newId));

    Fixture f;
    DashboardView view(f.state, a);
    FolderInfo tree;
    tree.path = a.rootPath;
    // The tree belongs to the first root path. If it survived the change of folder, the dashboard
    // would show one folder's tree under another's name.
    view.treeLoaded(tree);
    view.setResult(moved);  // a stored file with the same id but another folder
    EXPECT_FALSE(view.loadedFolderTree());
}

TEST(DashboardScreen, ASelectedCategoryTheNewResultLacksIsCleared)
{
    Fixture f;
    AnalysisResult r = sample();
    DashboardView view(f.state, r);
    view.categorySelection().setSelected(FileCategory::code);
    AnalysisResult other = sample();
    // The selection outlives a new result as long as that result still lists the category.
    view.setResult(other);  // has code too
    EXPECT_EQ(view.categorySelection().selected(), FileCategory::code);
    other.id = QUuid::createUuid();
    // The only category becomes images, so code is gone from the breakdown and the selection has
    // nothing left to point at.
    other.categoryBreakdown.front().category = FileCategory::images;
    view.setResult(other);
    EXPECT_FALSE(view.categorySelection().selected());
}

}  // namespace
