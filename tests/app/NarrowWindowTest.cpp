#include "support/WideProgress.h"
#include "support/SampleResult.h"
#include "support/ShellHarness.h"
#include "support/TestSupport.h"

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
#include "dashboard/SummaryCard.h"
#include "dashboard/TreeMapView.h"
#include "dashboard/SummaryCardsView.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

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

// From the window's minimum up, no screen scrolls sideways, and nothing of
// a screen lies beyond the right edge of the room it is shown in.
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
        EXPECT_EQ(f.window().size(), GetParam().size);
        // The screen has the room it asks for.
        EXPECT_LE(screen->minimumSizeHint().width(), screen->width());
        EXPECT_LE(screen->minimumSizeHint().height(), screen->height());
        const QRect room(screen->mapTo(&f.window(), QPoint(0, 0)), screen->size());
        EXPECT_LE(room.right(), f.window().rect().right());
        for (QAbstractScrollArea* area : scrollAreasOf(screen)) {
            SCOPED_TRACE(area->objectName().toStdString());
            if (area->objectName() == QStringLiteral("recentCardScroll")
                || area->objectName() == QStringLiteral("breadcrumbScroll") || qobject_cast<QAbstractItemView*>(area))
                continue;  // rows that scroll sideways by design, and the table's own columns
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
            // The content is no wider than the viewport.
            if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll->widget()) {
                EXPECT_LE(scroll->widget()->width(), area->viewport()->width());
                EXPECT_LE(scroll->widget()->minimumSizeHint().width(), area->viewport()->width());
            }
        }
        // Each visible child stays inside the screen's right edge.
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(screen) || w->width() == 0)
                continue;
            // Inside a scroll area only what shows in its viewport counts.
            bool scrolled = false;
            for (QWidget* p = w->parentWidget(); p && p != screen; p = p->parentWidget())
                if (qobject_cast<QAbstractScrollArea*>(p))
                    scrolled = true;
            if (scrolled)
                continue;
            const QRect r(w->mapTo(screen, QPoint(0, 0)), w->size());
            EXPECT_LE(r.right(), screen->width() - 1) << w->metaObject()->className() << " "
                                                      << w->objectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, NarrowWindowTest,
                         ::testing::Values(Width{"minimum", MainWindow::kMinimumSize}, Width{"w800", QSize(800, 560)},
                                           Width{"w960", QSize(960, 640)}, Width{"w1000", QSize(1000, 640)},
                                           Width{"w1200", QSize(1200, 800)}, Width{"large", QSize(1920, 1080)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The chart pairs stand side by side where both cards fit at their minimum
// widths and one above the other where they do not; the tiles go in two
// rows of two where four do not fit.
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
