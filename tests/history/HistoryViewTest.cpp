/*
 * Drives the whole history screen as a user would, on results that are really stored and loaded
 * again. Each test calls open() once, which stores the scans, builds the state on them and shows
 * the view; it then clicks, types or picks menu items and checks the widgets, the view's model,
 * the application state or the storage folder. Rows are addressed by the index they have at that
 * moment, looked up by name, because sorting, searching and deleting all move them. Handlers may
 * finish their work through queued events, so the helpers process events before a test looks at
 * the outcome.
 */
#include "HistoryTestSupport.h"
#include "support/PaletteSwitch.h"

#include "history/ComparisonSheet.h"
#include "history/HistoryActionButton.h"
#include "history/HistoryEmptyState.h"
#include "history/HistoryScanList.h"
#include "history/HistorySearchBox.h"
#include "history/HistoryView.h"
#include "history/TrendChartSection.h"
#include "ui/ProminentButton.h"
#include "ui/SymbolLabel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScatterSeries>
#include <QTest>

#include <gtest/gtest.h>

using historytest::scan;

// Containers are printed element by element, so this also makes a failed comparison of row names
// readable.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Five stored scans; "Work" is scanned twice, so the trend has a folder.
std::vector<AnalysisResult> fiveScans()
{
    // The days run from 5 down to 1, so this is already the newest-first order. Dates, sizes and
    // names each sort differently, which lets the sort test tell the orders apart. "beta" is in
    // lower case to show that names sort without regard to case, and "Alpha disk" is the one entry
    // with a space.
    return {
        scan(QStringLiteral("/home/a/Work"), 5, 5000),        scan(QStringLiteral("/home/a/Photos"), 4, 90000),
        scan(QStringLiteral("/home/a/beta"), 3, 100),         scan(QStringLiteral("/home/a/Work"), 2, 3000),
        scan(QStringLiteral("/media/Alpha disk"), 1, 70000),
    };
}

// The accessors dereference what open() creates, so a test must call open() before using them.
class HistoryViewTest : public ::testing::Test
{
protected:
    void open(const std::vector<AnalysisResult>& results)
    {
        // Call this once per test: a second call would destroy the old state here while the old
        // view still refers to it.
        history = std::make_unique<historytest::StoredHistory>(results);
        view = std::make_unique<HistoryView>(*history->state);
        view->resize(1100, 800);
        view->show();
        settle();
    }

    static void settle()
    {
        // Handling one event can queue another, for example a layout followed by a repaint, so a
        // single round may not be enough.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    AppState& state() { return *history->state; }
    HistoryScanList& rows() { return *view->scanList(); }

    std::vector<QString> rowNames()
    {
        std::vector<QString> names;
        for (int i = 0; i < rows().rowCount(); ++i)
            names.push_back(rows().scanAt(i).rootName);
        return names;
    }

    // Returns the nth row with this name, counting from 0, or -1 if there is none. nth is lowered
    // just on a matching name, because && stops before it otherwise. With "Work" in rows 0 and 3,
    // rowOf("Work", 1) passes row 0 while nth drops from 1 to 0, then returns 3. The index is
    // valid until the rows change.
    int rowOf(const QString& name, int nth = 0)
    {
        for (int i = 0; i < rows().rowCount(); ++i)
            if (rows().scanAt(i).rootName == name && nth-- == 0)
                return i;
        return -1;
    }

    // Right-clicks a row and picks a menu item; the item runs once the menu
    // has closed, so the events are processed afterwards.
    void menuItem(int row, const QString& text)
    {
        // A -1 from rowOf() stops here. A failed ASSERT leaves this helper but not the calling
        // test, which goes on and may report further failures.
        ASSERT_GE(row, 0);
        const QPoint at = rows().rowRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, rows().mapToGlobal(at));
        // sendEvent() delivers the event before it returns, so the menu can be fetched right after
        // it. The event needs the position both in the widget's and in screen coordinates.
        QApplication::sendEvent(&rows(), &event);
        QPointer<QMenu> menu = view->contextMenu();
        ASSERT_TRUE(menu);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text)
                chosen = action;
        ASSERT_TRUE(chosen) << text.toStdString();
        chosen->trigger();
        menu->close();
        settle();
    }

    QStringList menuTexts(int row)
    {
        const QPoint at = rows().rowRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, rows().mapToGlobal(at));
        QApplication::sendEvent(&rows(), &event);
        QStringList texts;
        // Separators are written as "-", so one comparison covers the items, their order and their
        // grouping. The menu is then closed without triggering anything.
        for (QAction* action : view->contextMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        view->contextMenu()->close();
        settle();
        return texts;
    }

    // The keys go to the field as it stands: nothing is cleared first, so a second call adds to
    // the text of the first.
    void type(const QString& text) { QTest::keyClicks(view->searchBox()->field(), text); settle(); }

    // Members are destroyed in reverse order, so the view goes before the state it refers to. Keep
    // history declared first.
    std::unique_ptr<historytest::StoredHistory> history;
    std::unique_ptr<HistoryView> view;
};

}  // namespace

TEST_F(HistoryViewTest, AnEmptyHistoryShowsTheEmptyStateAndOnlyNewScan)
{
    open({});
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("0 scans saved"));
    EXPECT_TRUE(view->emptyState()->isVisible());
    EXPECT_FALSE(view->listArea()->isVisible());
    EXPECT_FALSE(view->compareButton()->isVisible());
    EXPECT_FALSE(view->deleteButton()->isVisible());
    EXPECT_TRUE(view->newScanButton()->isVisible());
    EXPECT_TRUE(view->searchBox()->isVisible());
    EXPECT_TRUE(view->sortPicker()->isVisible());
    EXPECT_EQ(view->emptyState()->findChild<QLabel*>(QStringLiteral("historyEmptyTitle"))->text(),
              QStringLiteral("No Scan History"));
    EXPECT_EQ(view->emptyState()->findChild<QLabel*>(QStringLiteral("historyEmptyMessage"))->text(),
              QStringLiteral("Your scan history will appear here.\nStart by analyzing a folder."));
    // The symbol is 60 points, a point drawn as a pixel as everywhere else.
    const SymbolLabel* symbol = view->emptyState()->findChild<SymbolLabel*>();
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->symbol(), QStringLiteral("clock.arrow.circlepath"));
    EXPECT_EQ(symbol->symbolSize(), 60);

    // Both the button in the header and the one in the empty state must ask for the folder picker.
    // The flag is reset before each click, or the second button could pass on the first one's
    // result.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(view->newScanButton()),
                                    static_cast<QAbstractButton*>(view->emptyState()->newScanButton())}) {
        state().setShowFolderPicker(false);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(state().showFolderPicker());
    }
}

TEST_F(HistoryViewTest, ListsEveryScanNewestFirstWithTheCount)
{
    open(fiveScans());
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("5 scans saved"));
    EXPECT_FALSE(view->emptyState()->isVisible());
    EXPECT_TRUE(view->listArea()->isVisible());
    EXPECT_EQ(rowNames(), (std::vector<QString>{"Work", "Photos", "beta", "Work", "Alpha disk"}));
    EXPECT_EQ(view->sortPicker()->currentText(), QStringLiteral("Newest First"));
}

TEST_F(HistoryViewTest, EverySortOrderReordersTheRowsAndKeepsTheSelectionMarks)
{
    open(fiveScans());
    // The id is kept rather than the row, since every new order moves "Photos" to another row
    // while the selection must stay with the same scan.
    const QUuid photos = rows().scanAt(rowOf("Photos")).id;
    menuItem(rowOf("Photos"), "Select");
    // By size the scans are 90000, 70000, 5000, 3000 and 100. The list opens newest first, so that
    // order comes last here: each step then changes the picker's index and so really triggers a
    // new sort.
    const struct {
        const char* title;
        std::vector<QString> names;
    } cases[] = {
        {"Oldest First", {"Alpha disk", "Work", "beta", "Photos", "Work"}},
        {"Largest First", {"Photos", "Alpha disk", "Work", "Work", "beta"}},
        {"Smallest First", {"beta", "Work", "Work", "Alpha disk", "Photos"}},
        {"Name A-Z", {"Alpha disk", "beta", "Photos", "Work", "Work"}},
        {"Newest First", {"Work", "Photos", "beta", "Work", "Alpha disk"}},
    };
    QComboBox* picker = view->sortPicker();
    // Matches the number of cases, so an order added to the picker fails here until it gets a
    // case.
    ASSERT_EQ(picker->count(), 5);
    for (const auto& c : cases) {
        const int index = picker->findText(QString::fromLatin1(c.title));
        ASSERT_GE(index, 0) << c.title;
        picker->setCurrentIndex(index);
        settle();
        EXPECT_EQ(rowNames(), c.names) << c.title;
        EXPECT_EQ(view->model().selectedScans(), QSet<QUuid>{photos}) << c.title;
    }
}

TEST_F(HistoryViewTest, SearchFiltersTheRowsAndTheClearButtonBringsThemBack)
{
    open(fiveScans());
    EXPECT_FALSE(view->searchBox()->clearButton()->isVisible());

    // Typed in capitals to show that the search ignores case; both "Work" scans match.
    type(QStringLiteral("WORK"));
    EXPECT_EQ(rowNames(), (std::vector<QString>{"Work", "Work"}));
    EXPECT_TRUE(view->searchBox()->clearButton()->isVisible());

    QTest::mouseClick(view->searchBox()->clearButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->searchBox()->text(), QString());
    EXPECT_EQ(rows().rowCount(), 5);
    EXPECT_FALSE(view->searchBox()->clearButton()->isVisible());

    // A text that matches nothing leaves no rows and no message; the list
    // stays (the empty state is only for an empty history).
    type(QStringLiteral("nothing like it"));
    EXPECT_EQ(rows().rowCount(), 0);
    EXPECT_TRUE(view->listArea()->isVisible());
    EXPECT_FALSE(view->emptyState()->isVisible());
    // The count is that of the stored scans, not of the rows left by the search.
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("5 scans saved"));
}

TEST_F(HistoryViewTest, ASpaceIsASearchText)
{
    open(fiveScans());
    type(QStringLiteral(" "));
    EXPECT_TRUE(view->searchBox()->clearButton()->isVisible());
    // A lone space isn't trimmed away as an empty search: it filters like any other text, and
    // "Alpha disk" is the one scan containing it.
    EXPECT_EQ(rowNames(), (std::vector<QString>{"Alpha disk"}));
}

TEST_F(HistoryViewTest, SelectionThroughTheMenuShowsDeleteThenCompareAndStopsAtTwo)
{
    open(fiveScans());
    // Nothing is selected yet, so the second item reads "Select". For a selected row it becomes
    // "Deselect", as checked below.
    EXPECT_EQ(menuTexts(0), (QStringList{"View Details", "Select", "-", "Delete"}));

    menuItem(rowOf("Photos"), "Select");
    EXPECT_TRUE(view->deleteButton()->isVisible());
    EXPECT_FALSE(view->compareButton()->isVisible());
    EXPECT_EQ(menuTexts(rowOf("Photos")), (QStringList{"View Details", "Deselect", "-", "Delete"}));

    menuItem(rowOf("beta"), "Select");
    EXPECT_TRUE(view->compareButton()->isVisible());
    EXPECT_TRUE(view->deleteButton()->isVisible());

    // A third selection changes nothing.
    menuItem(rowOf("Alpha disk"), "Select");
    EXPECT_EQ(view->model().selectedScans().size(), 2);
    EXPECT_FALSE(view->model().selectedScans().contains(rows().scanAt(rowOf("Alpha disk")).id));

    // Dropping one of the two makes room again, so the scan refused a moment ago can now be
    // selected.
    menuItem(rowOf("Photos"), "Deselect");
    EXPECT_FALSE(view->compareButton()->isVisible());
    EXPECT_TRUE(view->deleteButton()->isVisible());
    menuItem(rowOf("Alpha disk"), "Select");
    EXPECT_TRUE(view->compareButton()->isVisible());
}

TEST_F(HistoryViewTest, AClickOnARowOpensTheScanEvenWithASelection)
{
    open(fiveScans());
    menuItem(rowOf("beta"), "Select");
    // A copy, taken before the click, because the click leaves the history screen. The selection
    // of "beta" must not turn the click into another selection.
    const AnalysisResult photos = rows().scanAt(rowOf("Photos"));
    QTest::mouseClick(&rows(), Qt::LeftButton, {}, rows().rowRect(rowOf("Photos")).center());
    EXPECT_EQ(state().currentView(), AppView::dashboard);
    ASSERT_TRUE(state().currentResult());
    EXPECT_EQ(state().currentResult()->id, photos.id);
}

TEST_F(HistoryViewTest, ViewDetailsOpensTheScan)
{
    open(fiveScans());
    const AnalysisResult beta = rows().scanAt(rowOf("beta"));
    menuItem(rowOf("beta"), "View Details");
    EXPECT_EQ(state().currentView(), AppView::dashboard);
    EXPECT_EQ(state().currentResult()->id, beta.id);
}

TEST_F(HistoryViewTest, DeleteFromTheMenuRemovesTheRowAtOnceWithoutADialog)
{
    open(fiveScans());
    const QUuid beta = rows().scanAt(rowOf("beta")).id;
    // The delete command comes from the list's own menu, so the list must survive it. The QPointer
    // turns null if the widget is destroyed and replaced instead of updated.
    QPointer<HistoryScanList> list = &rows();
    menuItem(rowOf("beta"), "Delete");
    EXPECT_TRUE(list);
    EXPECT_FALSE(view->deleteConfirmation());
    EXPECT_EQ(rowOf("beta"), -1);
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("4 scans saved"));
    // The scan must be gone from the storage folder as well as from the screen. The id was read
    // beforehand because its row no longer exists.
    EXPECT_FALSE(QFile::exists(history->store->storageURL() + QLatin1Char('/') + PersistenceService::fileName(beta)));
}

TEST_F(HistoryViewTest, DeletingTheOnlyScanShowsTheEmptyState)
{
    open({scan(QStringLiteral("/home/a/Only"), 0, 10)});
    menuItem(0, "Delete");
    EXPECT_TRUE(view->emptyState()->isVisible());
    EXPECT_FALSE(view->listArea()->isVisible());
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("0 scans saved"));
}

TEST_F(HistoryViewTest, DeleteSelectedAsksFirstAndReturnNeverDeletes)
{
    open(fiveScans());
    menuItem(rowOf("Photos"), "Select");
    menuItem(rowOf("beta"), "Select");
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    QMessageBox* box = view->deleteConfirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Delete Selected Scans"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("This will permanently delete 2 scan(s) from history."));
    ASSERT_TRUE(box->defaultButton());
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Cancel"));
    // Escape and Return both lead to Cancel, so deleting takes a deliberate click on the other
    // button.
    EXPECT_EQ(box->escapeButton(), box->defaultButton());

    // Return takes the default button: Cancel.
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_FALSE(view->deleteConfirmation());
    EXPECT_FALSE(view->model().showDeleteConfirmation());
    EXPECT_EQ(rows().rowCount(), 5);
    // Cancelling keeps the selection, which is why the delete button can be clicked again right
    // away.
    EXPECT_EQ(view->model().selectedScans().size(), 2);

    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    // The first box is gone, so the pointer must be fetched again.
    box = view->deleteConfirmation();
    ASSERT_TRUE(box);
    QPushButton* remove = box->findChild<QPushButton*>(QStringLiteral("historyConfirmDelete"));
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    settle();
    // "Photos" and "beta" are removed and the other three keep their order. With the selection
    // empty, the delete button hides too.
    EXPECT_EQ(rowNames(), (std::vector<QString>{"Work", "Work", "Alpha disk"}));
    EXPECT_TRUE(view->model().selectedScans().isEmpty());
    EXPECT_FALSE(view->deleteButton()->isVisible());
    EXPECT_FALSE(view->model().showDeleteConfirmation());
}

TEST_F(HistoryViewTest, CompareShowsTheOlderScanBeforeTheNewer)
{
    open(fiveScans());
    // The newer first, the older second: the sheet still puts the older under "Before".
    menuItem(rowOf("Work", 0), "Select");
    menuItem(rowOf("Work", 1), "Select");
    QTest::mouseClick(view->compareButton(), Qt::LeftButton);
    ComparisonSheet* sheet = view->comparisonSheet();
    ASSERT_TRUE(sheet);
    // Collects the value labels of one column, found by object names. The first value is the
    // scan's size.
    const auto values = [&](const char* column) {
        QStringList texts;
        for (QLabel* l : sheet->findChild<QWidget*>(QString::fromLatin1(column))
                             ->findChildren<QLabel*>(QStringLiteral("comparisonValue")))
            texts << l->text();
        return texts;
    };
    // The older "Work" scan has 3000 bytes and the newer one 5000, counted in units of 1000.
    EXPECT_EQ(values("comparisonBefore").front(), QStringLiteral("3 KB"));
    EXPECT_EQ(values("comparisonAfter").front(), QStringLiteral("5 KB"));

    QTest::keyClick(sheet, Qt::Key_Return);
    settle();
    EXPECT_FALSE(view->comparisonSheet());
    EXPECT_FALSE(view->model().showComparison());
    // Closing the sheet leaves both scans selected, so they can be compared again.
    EXPECT_EQ(view->model().selectedScans().size(), 2);
}

TEST_F(HistoryViewTest, TheTrendIsThereOnlyWhileAListedFolderRepeats)
{
    open(fiveScans());
    TrendChartSection* trend = view->trendSection();
    EXPECT_TRUE(trend->isVisible());
    EXPECT_EQ(trend->folderNameText(), QStringLiteral("Work"));
    // One point for each of the two "Work" scans.
    EXPECT_EQ(trend->pointSeries()->count(), 2);

    // A search that leaves one scan per folder hides it.
    type(QStringLiteral("a"));
    EXPECT_GT(rows().rowCount(), 1);
    // Added to the "a" already in the field, this makes "alpha". That leaves just "Alpha disk", so
    // no listed folder repeats.
    type(QStringLiteral("lpha"));
    EXPECT_FALSE(trend->isVisible());
    QTest::mouseClick(view->searchBox()->clearButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(trend->isVisible());
    // Above the first row.
    EXPECT_LT(trend->geometry().bottom(), rows().geometry().top());
}

TEST_F(HistoryViewTest, NoTrendWithoutARepeatedFolder)
{
    // The paths differ by case or by a trailing slash, and each counts as a folder of its own. The
    // third also gets an empty name, since scan() takes the text after the last slash.
    open({scan(QStringLiteral("/a/Work"), 1, 10), scan(QStringLiteral("/a/work"), 2, 20),
          scan(QStringLiteral("/a/Work/"), 3, 30)});
    EXPECT_FALSE(view->trendSection()->isVisible());
}

TEST_F(HistoryViewTest, TheSortPickerIsLabelledAndFollowsTheAppearance)
{
    open(fiveScans());
    QLabel* label = view->sortLabel();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Sort"));
    EXPECT_EQ(label->buddy(), view->sortPicker());
    // The label stands just before the picker, level with it.
    EXPECT_LT(label->geometry().right(), view->sortPicker()->geometry().left());
    EXPECT_NEAR(label->geometry().center().y(), view->sortPicker()->geometry().center().y(), 2);
    EXPECT_EQ(view->sortPicker()->width(), 160);

    QComboBox& picker = *view->sortPicker();
    PaletteSwitch appearance;
    // The share of light pixels in the light appearance is kept as the reference for the last
    // check, after two changes to dark.
    const double lightInLight = PaletteSwitch::shareLighterThan(picker, 160);
    EXPECT_GT(lightInLight, 0.5);
    appearance.toDark();
    EXPECT_LT(PaletteSwitch::shareLighterThan(picker, 160), 0.1) << "the picker stays light in dark";
    EXPECT_GT(PaletteSwitch::shareDarkerThan(picker, 90), 0.5);
    appearance.toLight();
    // A desktop's dark palette that leaves the button roles as they were.
    QPalette partial = QApplication::palette();
    // Four roles change and the rest, including the button's, stay light. A picker painted from
    // the button roles would remain light on a dark window, which the two shares below would show.
    partial.setColor(QPalette::Window, QColor(0x1E1E1E));
    partial.setColor(QPalette::WindowText, QColor(0xF0F0F0));
    partial.setColor(QPalette::Base, QColor(0x2A2A2A));
    partial.setColor(QPalette::Text, QColor(0xF0F0F0));
    QApplication::setPalette(partial);
    settle();
    EXPECT_LT(PaletteSwitch::shareLighterThan(picker, 160), 0.1) << "light on a dark window";
    EXPECT_GT(PaletteSwitch::shareDarkerThan(picker, 90), 0.5);
    appearance.toLight();
    // The tolerance of 0.05 allows small drawing differences, but not a picker that kept some of
    // its dark colours.
    EXPECT_NEAR(PaletteSwitch::shareLighterThan(picker, 160), lightInLight, 0.05) << "and light again";
}
