#include "dashboard/BreadcrumbNavigationView.h"
#include "dashboard/BreadcrumbPathItem.h"
#include "dashboard/DashboardView.h"
#include "dashboard/FolderAnalysisSection.h"
#include "dashboard/FolderTreeMapView.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"
#include "support/PaletteSwitch.h"
#include "support/WheelEvents.h"
#include "ui/AnimationSwitch.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The room a main window of `width` points leaves the dashboard beside the sidebar.
int dashboardWidth(int windowWidth) { return windowWidth - 250; }

// A name of exactly sixty characters.
QString sixtyCharacters(const QString& start)
{
    return start.leftJustified(60, QLatin1Char('_'), true);
}

FolderInfo folderAt(const QString& path, const QString& name, qint64 size)
{
    FolderInfo f;
    f.path = path + QLatin1Char('/') + name;
    f.name = name;
    f.totalSize = size;
    f.fileCount = 12;
    return f;
}

// A root with a chain of folders three deep, each beside a smaller sibling,
// named `name(level)`.
FolderInfo chainTree(const std::function<QString(int)>& name)
{
    FolderInfo root = folderAt(QStringLiteral("/data"), QStringLiteral("corvellian-breadcrumb"), 0);
    FolderInfo* at = &root;
    qint64 size = 8'000'000'000;
    for (int level = 1; level <= 4; ++level) {
        at->childFolders.push_back(folderAt(at->path, name(level), size));
        at->childFolders.push_back(folderAt(at->path, QStringLiteral("sibling %1").arg(level), size / 4));
        at->totalSize = size + size / 4 + 1000;
        at = &at->childFolders[0];
        size /= 2;
    }
    return root;
}

QString longName(int level)
{
    return sixtyCharacters(QStringLiteral("Very_Long_Folder_Name_For_Testing_Level_%1_").arg(level));
}

QString shortName(int level) { return QStringLiteral("L%1").arg(level); }

void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// The dashboard of a result whose folder treemap is drilled three folders down.
struct Dashboard {
    QTemporaryDir dir;
    PersistenceService store{dir.path()};
    AppState state{AppState::Dependencies{{}, &store}};
    DashboardView view{state, result()};
    FolderTreeMapView* card = nullptr;

    explicit Dashboard(int windowWidth, const std::function<QString(int)>& name = longName)
    {
        view.resize(dashboardWidth(windowWidth), 800);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.treeLoaded(chainTree(name));
        settle();
        card = view.folderAnalysis()->treeContent()->findChild<FolderTreeMapView*>();
        EXPECT_TRUE(card);
        if (!card)
            return;
        for (int i = 0; i < 3; ++i) {
            const FolderTreeMapView::FolderPtr& current = card->currentFolder();
            card->navigateInto(FolderTreeMapView::FolderPtr(current, &current->childFolders[0]));
        }
        settle();
        // The card in the middle of the page, which can scroll either way.
        page()->ensureWidgetVisible(crumb(), 0, page()->viewport()->height() / 2);
        settle();
    }

    static AnalysisResult result()
    {
        AnalysisResult r;
        r.rootPath = QStringLiteral("/data/corvellian-breadcrumb");
        r.rootName = QStringLiteral("corvellian-breadcrumb");
        r.totalSize = 10'000'000'000;
        r.folderCount = 9;
        return r;
    }

    BreadcrumbNavigationView* crumb() const { return card->breadcrumb(); }
    QScrollBar* bar() const { return crumb()->horizontalScrollBar(); }
    QScrollArea* page() const { return view.findChild<QScrollArea*>(QStringLiteral("dashboardScroll")); }
    QScrollBar* pageBar() const { return page()->verticalScrollBar(); }
    QWidget* viewport() const { return crumb()->viewport(); }

    // Where `w`, inside the breadcrumb's row, shows in its viewport.
    QRect inViewport(const QWidget* w) const { return QRect(w->mapTo(viewport(), QPoint(0, 0)), w->size()); }
    QRect lastEntry() const { return inViewport(crumb()->items().back()); }
    bool showsWhole(const QWidget* w) const { return viewport()->rect().contains(inViewport(w)); }
    // The middle of the visible part of the last entry's button.
    QPoint onLastButton() const
    {
        QToolButton* b = crumb()->items().back()->button();
        return inViewport(b).intersected(viewport()->rect()).center();
    }
    // A point of the row's padding above its entries, in the middle of the view.
    QPoint onPadding() const { return QPoint(viewport()->width() / 2, 2); }
};

// The breadcrumb's last entry, the folder on show, lies whole inside the
// breadcrumb after every navigation, window resize, font change and
// appearance change, also after the row was scrolled back by hand; and the
// breadcrumb shows no scroll bar.
TEST(BreadcrumbScroll, TheLastEntryStaysWholeInViewThroughResizesFontsAndAppearances)
{
    Dashboard d(1500);
    ASSERT_TRUE(d.card);
    PaletteSwitch appearance;
    const QFont font = QApplication::font();
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() * 1.4);
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"drilled three down at 1500", [] {}},
        {"1000 wide", [&] { d.view.resize(dashboardWidth(1000), 800); }},
        {"790 wide", [&] { d.view.resize(dashboardWidth(790), 800); }},
        {"1500 wide again", [&] { d.view.resize(dashboardWidth(1500), 800); }},
        {"scrolled to the start, then 1000 wide", [&] {
             d.bar()->setValue(0);
             d.view.resize(dashboardWidth(1000), 800);
         }},
        {"a larger application font", [&] { QApplication::setFont(larger); }},
        {"scrolled to the start, then the font back", [&] {
             d.bar()->setValue(0);
             QApplication::setFont(font);
         }},
        {"scrolled to the start, then the dark appearance", [&] {
             d.bar()->setValue(0);
             appearance.toDark();
         }},
        {"scrolled to the start, then light again", [&] {
             d.bar()->setValue(0);
             appearance.toLight();
         }},
        {"back one folder", [&] { d.card->navigateBack(); }},
        {"into it again", [&] {
             d.bar()->setValue(0);
             const FolderTreeMapView::FolderPtr& current = d.card->currentFolder();
             d.card->navigateInto(FolderTreeMapView::FolderPtr(current, &current->childFolders[0]));
         }},
        {"790 wide again", [&] { d.view.resize(dashboardWidth(790), 800); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        settle();
        ASSERT_FALSE(d.crumb()->items().empty());
        // The whole row does not fit: there is something to keep in view.
        ASSERT_GT(d.crumb()->widget()->width(), d.viewport()->width());
        const QRect last = d.lastEntry();
        EXPECT_TRUE(d.viewport()->rect().contains(last))
            << "last entry x " << last.left() << " to " << last.right() << ", viewport 0 to "
            << d.viewport()->width() - 1;
        EXPECT_EQ(d.crumb()->items().back()->name(), d.card->currentFolder()->name);
        EXPECT_FALSE(d.bar()->isVisible());
        EXPECT_FALSE(d.crumb()->verticalScrollBar()->isVisible());
    }
    QApplication::setFont(font);
}

// While an entry fades out after a step back, the entry before it, now the
// last, is whole in view; the leaving entry goes at the end of the fade.
TEST(BreadcrumbScroll, TheLastEntryStaysInViewWhileALeavingEntryFadesOut)
{
    Dashboard d(1000);
    ASSERT_TRUE(d.card);
    AnimationSwitch::setEnabled(true);
    d.card->navigateBack();
    ASSERT_EQ(d.crumb()->leavingItems().size(), 1u);
    EXPECT_TRUE(d.crumb()->leavingItems()[0]->isVisible());
    EXPECT_TRUE(d.viewport()->rect().contains(d.lastEntry()));
    QTRY_VERIFY(!d.card->isNavigationAnimating());
    AnimationSwitch::setEnabled(false);
    EXPECT_TRUE(d.crumb()->leavingItems().empty());
    ASSERT_EQ(d.crumb()->items().size(), 2u);
    settle();
    EXPECT_TRUE(d.viewport()->rect().contains(d.lastEntry()));
    EXPECT_EQ(d.bar()->value(), d.bar()->maximum());
}

// A wheel turned over the breadcrumb, up or sideways, and a touchpad swipe,
// over its padding or over an entry's button, scroll it sideways; the page
// keeps still.
TEST(BreadcrumbScroll, AWheelOrASwipeOverItScrollsItSideways)
{
    Dashboard d(1000);
    ASSERT_TRUE(d.card);
    ASSERT_GT(d.bar()->maximum(), 100);
    const int notch = 3 * 20;  // three lines of 20 points
    struct Case {
        const char* name;
        bool overButton;
        std::function<void(Dashboard&, const QPoint&)> turn;
        int moved;  // towards the start
    };
    const Case cases[] = {
        {"a wheel turned up, over the padding", false, [](Dashboard& d, const QPoint& at) { wheel::notch(d.viewport(), at, 0, 1); },
         notch},
        {"a wheel turned up, over an entry", true, [](Dashboard& d, const QPoint& at) { wheel::notch(d.viewport(), at, 0, 1); },
         notch},
        {"two notches up, over an entry", true,
         [](Dashboard& d, const QPoint& at) {
             wheel::notch(d.viewport(), at, 0, 1);
             wheel::notch(d.viewport(), at, 0, 1);
         },
         2 * notch},
        {"a wheel turned left, over the padding", false,
         [](Dashboard& d, const QPoint& at) { wheel::notch(d.viewport(), at, 1, 0); }, notch},
        {"a wheel turned left, over an entry", true,
         [](Dashboard& d, const QPoint& at) { wheel::notch(d.viewport(), at, 1, 0); }, notch},
        {"a sideways swipe, over an entry", true,
         [](Dashboard& d, const QPoint& at) { wheel::swipe(d.viewport(), at, {{25, 0}, {30, 0}, {5, 0}}); }, 60},
        {"a downward swipe, over the padding", false,
         [](Dashboard& d, const QPoint& at) { wheel::swipe(d.viewport(), at, {{0, 12}, {0, 30}}); }, 42},
        {"a swipe mostly down with a little sideways, over an entry", true,
         [](Dashboard& d, const QPoint& at) { wheel::swipe(d.viewport(), at, {{3, 20}, {-2, 20}}); }, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.bar()->setValue(d.bar()->maximum());
        const int end = d.bar()->value();
        const int pageAt = d.pageBar()->value();
        const QPoint at = c.overButton ? d.onLastButton() : d.onPadding();
        if (c.overButton) {
            ASSERT_TRUE(qobject_cast<QToolButton*>(d.viewport()->childAt(at)));
        }
        c.turn(d, at);
        EXPECT_EQ(d.bar()->value(), end - c.moved);
        EXPECT_EQ(d.pageBar()->value(), pageAt);
        // And back to the end, the other way.
        if (c.moved == notch) {
            wheel::notch(d.viewport(), d.onPadding(), 0, -1);
            EXPECT_EQ(d.bar()->value(), end);
        }
    }
}

// Where the breadcrumb cannot follow the wheel, the page scrolls: a row that
// fits, a notch towards an end the row already lies at. A swipe goes whole
// to the row or to the page, as its first move decides.
TEST(BreadcrumbScroll, WhereItCannotFollowTheWheelThePageScrolls)
{
    enum class From { start, nearStart, middle, end };
    struct Case {
        const char* name;
        bool longNames;
        From from;
        std::function<void(Dashboard&, const QPoint&)> turn;
        int rowAfter;  // where the row ends up: points from its start, -1 at its end
        int pageSign;  // the way the page moved: 1 down, -1 up, 0 not
    };
    const auto notchDown = [](Dashboard& d, const QPoint& at) { wheel::notch(d.viewport(), at, 0, -1); };
    const auto notchUp = [](Dashboard& d, const QPoint& at) { wheel::notch(d.viewport(), at, 0, 1); };
    const Case cases[] = {
        {"fits: a wheel turned down", false, From::start, notchDown, 0, 1},
        {"fits: a wheel turned up", false, From::start, notchUp, 0, -1},
        {"fits: a wheel turned sideways", false, From::start,
         [](Dashboard& d, const QPoint& at) { wheel::notch(d.viewport(), at, -1, 0); }, 0, 0},
        {"fits: a downward swipe", false, From::start,
         [](Dashboard& d, const QPoint& at) { wheel::swipe(d.viewport(), at, {{0, -20}, {0, -20}}); }, 0, 1},
        {"at the end: a wheel turned down", true, From::end, notchDown, -1, 1},
        {"at the end: a wheel turned right", true, From::end,
         [](Dashboard& d, const QPoint& at) { wheel::notch(d.viewport(), at, -1, 0); }, -1, 0},
        {"at the start: a wheel turned up", true, From::start, notchUp, 0, -1},
        {"at the start: a wheel turned down", true, From::start, notchDown, 60, 0},
        {"in the middle: a wheel turned up", true, From::middle, notchUp, -60, 0},
        {"at the end: a swipe down, then up, is the page's", true, From::end,
         [](Dashboard& d, const QPoint& at) { wheel::swipe(d.viewport(), at, {{0, -20}, {0, 10}}); }, -1, 1},
        {"near the start: a swipe up stops at the start, the page keeps still", true, From::nearStart,
         [](Dashboard& d, const QPoint& at) { wheel::swipe(d.viewport(), at, {{0, 20}, {0, 20}, {0, 20}}); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dashboard d(1000, c.longNames ? std::function<QString(int)>(longName) : std::function<QString(int)>(shortName));
        ASSERT_TRUE(d.card);
        ASSERT_EQ(d.bar()->maximum() > 0, c.longNames);
        const int middle = d.bar()->maximum() / 2;
        switch (c.from) {
        case From::start: d.bar()->setValue(0); break;
        case From::nearStart: d.bar()->setValue(30); break;
        case From::middle: d.bar()->setValue(middle); break;
        case From::end: break;
        }
        ASSERT_EQ(d.bar()->value() == d.bar()->maximum(), c.from == From::end || !c.longNames);
        const int pageAt = d.pageBar()->value();
        ASSERT_GT(pageAt, 0);
        ASSERT_LT(pageAt, d.pageBar()->maximum());
        c.turn(d, d.onPadding());
        const int expected = c.rowAfter == -1 ? d.bar()->maximum() : c.from == From::middle ? middle + c.rowAfter : c.rowAfter;
        EXPECT_EQ(d.bar()->value(), expected);
        const int pageMoved = d.pageBar()->value() - pageAt;
        EXPECT_EQ((pageMoved > 0) - (pageMoved < 0), c.pageSign) << "page moved " << pageMoved;
    }
}

// An entry cut off at the left is brought into view by the wheel and can
// then be chosen: the path is cut back to it.
TEST(BreadcrumbScroll, AfterScrollingBackAnEarlierEntryCanBeChosen)
{
    Dashboard d(790);
    ASSERT_TRUE(d.card);
    QToolButton* first = d.crumb()->items().front()->button();
    ASSERT_FALSE(d.showsWhole(first));
    // Turned up notch by notch until the entry shows.
    for (int i = 0; i < 100 && !d.showsWhole(first) && d.bar()->value() > 0; ++i)
        wheel::notch(d.viewport(), d.onPadding(), 0, 1);
    ASSERT_TRUE(d.showsWhole(first));
    ASSERT_TRUE(first->isEnabled());
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_EQ(d.card->navigationPath().size(), 1u);
    EXPECT_EQ(d.card->currentFolder()->name, longName(1));
    settle();
    ASSERT_EQ(d.crumb()->items().size(), 1u);
    EXPECT_TRUE(d.viewport()->rect().contains(d.lastEntry()));
}

}  // namespace
