#include "support/WideProgress.h"
#include "support/SampleResult.h"
#include "support/ShellHarness.h"
#include "support/TestSupport.h"
#include "support/TextFit.h"

#include "app/ContentView.h"
#include "app/CorvellianspurApp.h"
#include "app/MainWindow.h"
#include "app/SidebarRow.h"
#include "app/SidebarView.h"
#include "app/WindowToolbar.h"
#include "dashboard/CategoryChartView.h"
#include "dashboard/DashboardHeader.h"
#include "dashboard/DashboardView.h"
#include "dashboard/DepthChartView.h"
#include "dashboard/FolderAnalysisSection.h"
#include "dashboard/FolderBarChartView.h"
#include "dashboard/FolderTreeMapView.h"
#include "dashboard/LargestFilesSection.h"
#include "dashboard/SummaryCard.h"
#include "dashboard/TreeMapView.h"
#include "dashboard/SummaryCardsView.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A result as a scan of a home folder leaves it, with the widest figures a
// result can carry and a long path.
// A result of the figures a user commonly sees, with a long path.
AnalysisResult commonResult()
{
    AnalysisResult r = testsupport::sampleResult(40);
    r.rootPath = QStringLiteral("/home/ada/Projects/") + QString(120, QLatin1Char('p'));
    r.rootName = QStringLiteral("Projects");
    r.totalSize = 67'200'000'000;
    r.fileCount = 45'909;
    r.folderCount = 9'412;
    r.maxDepth = 14;
    return r;
}

enum class Screen { landing, scanning, dashboard, history };

const char* nameOf(Screen s)
{
    switch (s) {
    case Screen::landing: return "landing";
    case Screen::scanning: return "scanning";
    case Screen::dashboard: return "dashboard";
    case Screen::history: return "history";
    }
    return "";
}

// The main window of a running application with a history of three results.
class MainWindowFixture
{
public:
    MainWindowFixture() : m_log(std::make_shared<FakeFolderPicker::Log>())
    {
        m_harness.addToHistory({resultAt(QStringLiteral("/data/a"), 10), resultAt(QStringLiteral("/data/b"), 20),
                                resultAt(QStringLiteral("/data/c"), 30)});
        CorvellianspurApp::Options options;
        options.state = m_harness.takeState();
        options.picker = std::make_unique<FakeFolderPicker>(m_log);
        m_app = std::make_unique<CorvellianspurApp>(std::move(options));
        m_app->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_app->mainWindow()));
    }
    ~MainWindowFixture()
    {
        if (state().isScanning())
            state().cancelScan();
    }

    MainWindow& window() { return m_app->mainWindow(); }
    AppState& state() { return m_app->appState(); }
    QWidget* screen() { return window().contentView()->detailView(); }

    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    void show(Screen s)
    {
        switch (s) {
        case Screen::landing: state().setCurrentView(AppView::landing); break;
        case Screen::dashboard:
            state().setCurrentResult(m_result);
            state().setCurrentView(AppView::dashboard);
            break;
        case Screen::history: state().setCurrentView(AppView::history); break;
        case Screen::scanning: {
            const size_t made = m_harness.scanners.size();
            state().startScan(QUrl::fromLocalFile(m_harness.folder(QStringLiteral("big"))));
            ASSERT_TRUE(processEventsUntil([&] { return m_harness.scanners.size() > made; }));
            const ScanProgress p = testsupport::wideProgress();
            ASSERT_TRUE(processEventsUntil([&] { return m_harness.scanners.back()->scanCalled(); }));
            m_harness.scanners.back()->publish(p);
            EXPECT_TRUE(processEventsUntil(
                [&] { return state().scanProgress() && state().scanProgress()->filesScanned == p.filesScanned; }));
            break;
        }
        }
        settle();
    }

private:
    ShellHarness m_harness;
    std::shared_ptr<FakeFolderPicker::Log> m_log;
    std::unique_ptr<CorvellianspurApp> m_app;
    AnalysisResult m_result = commonResult();
};

// Every scroll area inside `root` that shows (the sidebar's own list aside).
QList<QAbstractScrollArea*> scrollAreasOf(QWidget* root)
{
    QList<QAbstractScrollArea*> shown;
    for (QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>())
        if (area->isVisibleTo(root))
            shown << area;
    return shown;
}

struct Width {
    const char* name;
    QSize size;
};

class NarrowWindowTest : public ::testing::TestWithParam<Width>
{
};

// The folder tree of a result: eight subfolders, the first holding a chain
// three deep of long names, as a drill-down with a long breadcrumb needs.
FolderInfo eightFolderTree(const QString& rootPath)
{
    const auto folderAt = [](const QString& path, qint64 size, qint64 depth) {
        FolderInfo f;
        f.path = path;
        f.name = path.section(QLatin1Char('/'), -1);
        f.totalSize = size;
        f.fileCount = 1'234'567;
        f.depth = depth;
        return f;
    };
    FolderInfo root = folderAt(rootPath, 0, 0);
    for (int i = 0; i < 8; ++i)
        root.childFolders.push_back(
            folderAt(rootPath + QStringLiteral("/subfolder number %1").arg(i), 9'000'000'000 - qint64(i) * 900'000'000, 1));
    FolderInfo* at = &root.childFolders[0];
    for (int level = 2; level <= 4; ++level) {
        at->childFolders.push_back(folderAt(
            at->path + QStringLiteral("/a folder with a very long name indeed, level %1 of the drill-down").arg(level),
            at->totalSize / 2, level));
        at = &at->childFolders[0];
    }
    for (const FolderInfo& c : root.childFolders)
        root.totalSize += c.totalSize;
    return root;
}

// The states of the dashboard, in the order a user meets them.
enum class DashboardState { prompt, progress, tree, drilled, filesCollapsed, filesExpanded };

const char* nameOf(DashboardState s)
{
    switch (s) {
    case DashboardState::prompt: return "build prompt";
    case DashboardState::progress: return "build progress";
    case DashboardState::tree: return "built tree";
    case DashboardState::drilled: return "drilled three down";
    case DashboardState::filesCollapsed: return "largest files collapsed";
    case DashboardState::filesExpanded: return "largest files expanded";
    }
    return "";
}

// Brings the dashboard on show from the state before `s` to `s`.
void enter(DashboardView& dashboard, DashboardState s)
{
    FolderAnalysisSection* section = dashboard.folderAnalysis();
    switch (s) {
    case DashboardState::prompt:
        ASSERT_EQ(section->presentation(), FolderAnalysisRules::Presentation::prompt);
        break;
    case DashboardState::progress: {
        // The build waits at its start until the dashboard cancels it on the way out.
        dashboard.folderTreeService().setStageHook([](FolderTreeProgress::Phase, const std::atomic<bool>& cancelled) {
            while (!cancelled.load())
                QThread::msleep(1);
        });
        QTest::mouseClick(section->buildButton(), Qt::LeftButton);
        FolderTreeProgress p;
        p.phase = FolderTreeProgress::Phase::building;
        p.totalItems = 99'999'999;
        p.processedItems = 12'345'678;
        p.currentFolder = QStringLiteral("/data/") + QString(300, QLatin1Char('x'));
        p.startTime = QDateTime::currentDateTimeUtc().addSecs(-7000);
        section->showProgress(p, QDateTime::currentDateTimeUtc());
        ASSERT_EQ(section->presentation(), FolderAnalysisRules::Presentation::progress);
        break;
    }
    case DashboardState::tree:
        dashboard.treeLoaded(eightFolderTree(dashboard.result().rootPath));
        ASSERT_EQ(section->presentation(), FolderAnalysisRules::Presentation::tree);
        break;
    case DashboardState::drilled: {
        auto* card = section->treeContent()->findChild<FolderTreeMapView*>();
        ASSERT_TRUE(card);
        for (int i = 0; i < 3; ++i) {
            const FolderTreeMapView::FolderPtr& current = card->currentFolder();
            card->navigateInto(FolderTreeMapView::FolderPtr(current, &current->childFolders[0]));
        }
        ASSERT_EQ(card->navigationPath().size(), 3u);
        break;
    }
    case DashboardState::filesCollapsed:
        ASSERT_TRUE(dashboard.largestFiles()->isExpanded());
        dashboard.largestFiles()->toggleExpanded();
        break;
    case DashboardState::filesExpanded:
        dashboard.largestFiles()->toggleExpanded();
        ASSERT_TRUE(dashboard.largestFiles()->isExpanded());
        break;
    }
}

// Nothing of `screen` lies beyond the window's right edge or scrolls sideways.
void expectFitsTheWindow(MainWindowFixture& f, QWidget* screen, const QSize& size)
{
    EXPECT_EQ(f.window().size(), size);
    // The screen has the room it asks for.
    EXPECT_LE(screen->minimumSizeHint().width(), screen->width());
    EXPECT_LE(screen->minimumSizeHint().height(), screen->height());
    const QRect room(screen->mapTo(&f.window(), QPoint(0, 0)), screen->size());
    EXPECT_LE(room.right(), f.window().rect().right());
    for (QAbstractScrollArea* area : scrollAreasOf(screen)) {
        SCOPED_TRACE(area->objectName().toStdString());
        if (area->objectName() == QStringLiteral("recentCardScroll")
            || area->objectName() == QStringLiteral("breadcrumbScroll")
            || area->objectName() == QStringLiteral("breadcrumb") || qobject_cast<QAbstractItemView*>(area))
            continue;  // rows that scroll sideways by design, and the table's own columns
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        // The content is no wider than the viewport.
        if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll->widget()) {
            EXPECT_LE(scroll->widget()->width(), area->viewport()->width());
            EXPECT_LE(scroll->widget()->minimumSizeHint().width(), area->viewport()->width());
        }
    }
    // Each visible child stays inside the right edge of the screen, or of
    // the viewport of the scroll area it stands in: a row that scrolls
    // sideways by design (a breadcrumb, a table) clips its own content.
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(screen) || w->width() == 0)
            continue;
        QWidget* frame = screen;
        bool clipped = false;
        for (QWidget *p = w->parentWidget(), *below = w; p && p != screen; below = p, p = p->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(p);
            if (!area || below != area->viewport())
                continue;  // not a scroll area's content (its scroll bars, say)
            if (frame == screen && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && area->parentWidget() == screen)
                frame = area->viewport();  // the screen's own page, which scrolls downwards only
            else
                clipped = true;
        }
        if (clipped)
            continue;
        const QRect r(w->mapTo(frame, QPoint(0, 0)), w->size());
        EXPECT_LE(r.right(), frame->width() - 1)
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
}

// From the window's minimum up, no screen scrolls sideways, and nothing of a
// screen lies beyond the right edge of the room it is shown in: the
// dashboard in each of its states, from the folder analysis's prompt to a
// tree drilled three folders down and the largest files collapsed and
// expanded again.
TEST_P(NarrowWindowTest, NoScreenScrollsSideways)
{
    MainWindowFixture f;
    f.window().resize(GetParam().size);
    MainWindowFixture::settle();
    ASSERT_EQ(f.window().size(), GetParam().size);
    for (Screen s : {Screen::landing, Screen::dashboard, Screen::history, Screen::scanning}) {
        SCOPED_TRACE(nameOf(s));
        f.show(s);
        QWidget* screen = f.screen();
        ASSERT_TRUE(screen);
        if (s != Screen::dashboard) {
            expectFitsTheWindow(f, screen, GetParam().size);
            continue;
        }
        auto* dashboard = qobject_cast<DashboardView*>(screen);
        ASSERT_TRUE(dashboard);
        for (DashboardState state : {DashboardState::prompt, DashboardState::progress, DashboardState::tree,
                                     DashboardState::drilled, DashboardState::filesCollapsed,
                                     DashboardState::filesExpanded}) {
            SCOPED_TRACE(nameOf(state));
            enter(*dashboard, state);
            MainWindowFixture::settle();
            expectFitsTheWindow(f, screen, GetParam().size);
            // The Rescan button stays in view.
            QWidget* viewport = dashboard->scrollArea()->viewport();
            QWidget* rescan = dashboard->header()->rescanButton();
            ASSERT_TRUE(rescan->isVisibleTo(viewport));
            EXPECT_LE(rescan->mapTo(viewport, QPoint(rescan->width(), 0)).x(), viewport->width());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowWindowTest,
                         ::testing::Values(Width{"minimum", MainWindow::kMinimumSize}, Width{"w800", QSize(800, 560)},
                                           Width{"w960", QSize(960, 640)}, Width{"w1000", QSize(1000, 640)},
                                           Width{"w1200", QSize(1200, 800)}, Width{"large", QSize(1920, 1080)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The chart pairs, and the folder analysis's largest folders and folder
// treemap once a tree is built, stand side by side where both cards fit at
// their minimum widths and one above the other where they do not; the tiles
// go in two rows of two where four do not fit.
TEST(NarrowDashboard, PairsStackAndTilesTakeTwoRowsWhereTheyNoLongerFit)
{
    struct Case {
        int width;
        bool chartsSide;
        bool breakdownSide;
        int tileColumns;
        bool pathOwnLine;
    };
    const Case cases[] = {
        {MainWindow::kMinimumSize.width(), false, false, 2, true},
        {800, false, false, 2, true},
        {960, false, false, 4, true},
        {1000, false, false, 4, true},
        {1200, true, true, 4, true},
        {1920, true, true, 4, false},
    };
    MainWindowFixture f;
    f.show(Screen::dashboard);
    auto* dashboard = qobject_cast<DashboardView*>(f.screen());
    ASSERT_TRUE(dashboard);
    f.window().resize(1500, 900);
    MainWindowFixture::settle();
    enter(*dashboard, DashboardState::tree);
    QWidget* folderChart = dashboard->folderAnalysis()->treeContent()->findChild<FolderBarChartView*>();
    QWidget* folderTreemap = dashboard->folderAnalysis()->treeContent()->findChild<FolderTreeMapView*>();
    ASSERT_TRUE(folderChart && folderTreemap);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        f.window().resize(c.width, 700);
        MainWindowFixture::settle();
        ASSERT_EQ(f.window().width(), c.width);
        EXPECT_EQ(dashboard->chartsSideBySide(), c.chartsSide);
        EXPECT_EQ(dashboard->breakdownSideBySide(), c.breakdownSide);
        EXPECT_EQ(dashboard->summaryCards()->columns(), c.tileColumns);
        // Stacked or not, each card keeps its minimum width.
        EXPECT_GE(dashboard->categoryChart()->width(), DashboardView::kChartMinWidth);
        EXPECT_GE(dashboard->depthChart()->width(), DashboardView::kBreakdownMinWidth);
        const QRect chart(dashboard->categoryChart()->geometry());
        const QRect treemap(dashboard->treeMap()->geometry());
        if (c.chartsSide)
            EXPECT_EQ(chart.top(), treemap.top());
        else
            EXPECT_GT(treemap.top(), chart.bottom());
        // The folder analysis's two cards need as much room as the charts.
        EXPECT_EQ(dashboard->folderAnalysisSideBySide(), c.chartsSide);
        EXPECT_GE(folderChart->width(), 400);
        EXPECT_GE(folderTreemap->width(), 400);
        if (c.chartsSide)
            EXPECT_EQ(folderChart->y(), folderTreemap->y());
        else
            EXPECT_GT(folderTreemap->y(), folderChart->geometry().bottom());
        // Two rows of two: the third tile under the first.
        const auto& tiles = dashboard->summaryCards()->cards();
        if (c.tileColumns == 2) {
            EXPECT_EQ(tiles[2]->x(), tiles[0]->x());
            EXPECT_GT(tiles[2]->y(), tiles[0]->geometry().bottom());
            EXPECT_EQ(tiles[3]->y(), tiles[2]->y());
        } else {
            EXPECT_EQ(tiles[3]->y(), tiles[0]->y());
        }
        // The header's long path stands on the line of the date where the
        // three fit and on a line of its own where they do not; shortened
        // there only to the card's width, never to a stub.
        EXPECT_EQ(dashboard->header()->pathOnItsOwnLine(), c.pathOwnLine);
        if (c.pathOwnLine)
            EXPECT_GE(dashboard->header()->shownPathText().size(), 40);
        else
            EXPECT_EQ(dashboard->header()->shownPathText(), dashboard->header()->pathText());
        // The Rescan button and the last tile are in view.
        const int right = dashboard->scrollArea()->viewport()->width();
        for (QWidget* w : {static_cast<QWidget*>(tiles[3]), static_cast<QWidget*>(dashboard->header())})
            EXPECT_LE(w->mapTo(dashboard->scrollArea()->viewport(), QPoint(w->width(), 0)).x(), right);
    }
}

// Each screen scrolls in one scroll area of its own: no screen stands in a
// scroll area of the window, and none nests one in another (the rows that
// scroll sideways, the table and the breadcrumb aside).
TEST(ScrollAreas, EachScreenHasOneScrollArea)
{
    MainWindowFixture f;
    f.window().resize(800, 560);
    for (Screen s : {Screen::landing, Screen::dashboard, Screen::history, Screen::scanning}) {
        SCOPED_TRACE(nameOf(s));
        f.show(s);
        QWidget* screen = f.screen();
        for (QWidget* p = screen->parentWidget(); p; p = p->parentWidget())
            EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(p)) << p->objectName().toStdString();
        int pages = 0;
        for (QAbstractScrollArea* area : scrollAreasOf(screen)) {
            const QString name = area->objectName();
            if (name == QStringLiteral("recentCardScroll") || name == QStringLiteral("breadcrumbScroll")
                || qobject_cast<QAbstractItemView*>(area))
                continue;
            ++pages;
        }
        EXPECT_EQ(pages, 1);
    }
}

// The folder analysis's progress panel in the window at its least width,
// with the sidebar at its least, ideal and greatest width, and in wider
// windows: during a large build every text of the panel stands whole inside
// it; only the current item may be shortened, in the middle.
TEST(NarrowDashboard, TheBuildProgressPanelShowsEveryTextWhole)
{
    struct Window {
        const char* name;
        QSize size;
        int sidebar;
    };
    const Window windows[] = {
        {"least window, least sidebar", MainWindow::kMinimumSize, ContentView::kSidebarMinWidth},
        {"least window, ideal sidebar", MainWindow::kMinimumSize, ContentView::kSidebarIdealWidth},
        {"least window, widest sidebar", MainWindow::kMinimumSize, ContentView::kSidebarMaxWidth},
        {"1000 wide", QSize(1000, 700), ContentView::kSidebarIdealWidth},
        {"1920 wide", QSize(1920, 1080), ContentView::kSidebarIdealWidth},
    };
    struct Progress {
        const char* name;
        FolderTreeProgress::Phase phase;
        qint64 total;
        qint64 processed;
        QString current;
        int elapsedSeconds;
    };
    const Progress progresses[] = {
        {"enumerating", FolderTreeProgress::Phase::enumerating, 0, 139'793,
         QStringLiteral("139,793 items (17,180 folders)"), 63},
        {"building at 18 %", FolderTreeProgress::Phase::building, 17'180, 3'230, QStringLiteral("site-packages"), 12},
        {"building, three-digit seconds and a long name", FolderTreeProgress::Phase::building, 234'567, 46'913,
         QStringLiteral("com.example.application-support-files.cache-data-2024archive"), 123},
    };
    MainWindowFixture f;
    f.show(Screen::dashboard);
    auto* dashboard = qobject_cast<DashboardView*>(f.screen());
    ASSERT_TRUE(dashboard);
    enter(*dashboard, DashboardState::progress);
    FolderAnalysisSection* section = dashboard->folderAnalysis();
    QWidget* panel = section->progressPanel();
    for (const Window& w : windows) {
        f.window().resize(w.size);
        MainWindowFixture::settle();
        QSplitter* splitter = f.window().contentView()->splitter();
        splitter->setSizes({w.sidebar, w.size.width()});
        MainWindowFixture::settle();
        for (const Progress& p : progresses) {
            SCOPED_TRACE(testing::Message() << w.name << ", " << p.name << ", the panel " << panel->width()
                                            << " wide");
            FolderTreeProgress progress;
            progress.phase = p.phase;
            progress.totalItems = p.total;
            progress.processedItems = p.processed;
            progress.currentFolder = p.current;
            progress.startTime = QDateTime::currentDateTimeUtc().addSecs(-p.elapsedSeconds);
            section->showProgress(progress, QDateTime::currentDateTimeUtc());
            MainWindowFixture::settle();
            ASSERT_EQ(f.window().size(), w.size);
            ASSERT_TRUE(panel->isVisibleTo(dashboard));
            ElidingLabel* current = nullptr;
            for (ElidingLabel* l : panel->findChildren<ElidingLabel*>())
                if (l->elideMode() == Qt::ElideMiddle && l->text() == p.current && l->isVisibleTo(panel))
                    current = l;
            ASSERT_TRUE(current);
            textfit::expectTextsWhole(panel, current);
            // The current item is shortened only where its line of the
            // statistics row has no room left beside the figures.
            std::vector<QWidget*> parts;
            for (const QString& text : section->progressTexts().mid(1, 3))
                if (QWidget* label = text.isEmpty() ? nullptr : textfit::labelOf(panel, text))
                    parts.push_back(label->parentWidget());
            parts.push_back(current->parentWidget());
            textfit::expectShortenedOnlyWhereFull(current, parts, 24);
            // The panel lies whole inside the dashboard's page.
            QWidget* viewport = dashboard->scrollArea()->viewport();
            EXPECT_LE(panel->mapTo(viewport, QPoint(panel->width(), 0)).x(), viewport->width());
        }
    }
}

// The sidebar's rows stand at one place on every screen, the dashboard with
// its toolbar included: the toolbar runs over the detail area only.
TEST(SidebarPlaces, RowsKeepOnePlaceOnEveryScreen)
{
    MainWindowFixture f;
    f.window().resize(1200, 800);
    f.state().setCurrentResult(commonResult());
    MainWindowFixture::settle();
    SidebarView* sidebar = f.window().contentView()->sidebar();
    auto places = [&] {
        std::vector<QRect> out;
        for (SidebarRow* row : sidebar->rows())
            out.emplace_back(row->mapTo(&f.window(), QPoint(0, 0)), row->size());
        return out;
    };
    f.show(Screen::landing);
    const auto landing = places();
    ASSERT_EQ(landing.size(), 3u);  // New Scan, Current Analysis, Past Scans
    f.show(Screen::dashboard);
    EXPECT_TRUE(f.window().toolbar()->isVisible());
    // The toolbar stands over the screen, beside the sidebar.
    const QRect bar(f.window().toolbar()->mapTo(&f.window(), QPoint(0, 0)), f.window().toolbar()->size());
    EXPECT_GE(bar.left(), sidebar->mapTo(&f.window(), QPoint(sidebar->width(), 0)).x());
    EXPECT_EQ(places(), landing);
    f.show(Screen::history);
    EXPECT_FALSE(f.window().toolbar()->isVisible());
    EXPECT_EQ(places(), landing);
    f.show(Screen::scanning);
    EXPECT_EQ(places(), landing);
}

}  // namespace
