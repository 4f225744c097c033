// The whole dashboard in the main window (with its toolbar) and alone at full
// height, and its own cards: header, summary tiles, insights, the category
// treemap (plain, hovered, selected, empty), the largest-files table (plain,
// selected, searched to nothing, empty) and the export sheet. Light and dark.
#include "CardBackdrop.h"
#include "DarkAppearance.h"
#include "Fixtures.h"
#include "IdleServices.h"
#include "SnapshotRegistry.h"

#include "app/FolderPicker.h"
#include "app/MainWindow.h"
#include "dashboard/CategorySelection.h"
#include "dashboard/DashboardHeader.h"
#include "dashboard/DashboardView.h"
#include "dashboard/ExportSheet.h"
#include "dashboard/FolderAnalysisSection.h"
#include "dashboard/FolderTreeMapView.h"
#include "dashboard/InsightsSection.h"
#include "dashboard/LargestFilesSection.h"
#include "dashboard/SummaryCardsView.h"
#include "dashboard/TreeMapView.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"
#include "ui/FileActions.h"
#include "ui/SaveLocationPicker.h"
#include "ui/Theme.h"

#include <QCursor>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <future>
#include <optional>

namespace {

// Fixtures of this file: a result with nothing in it, and one whose root is "/".
AnalysisResult emptyResult()
{
    // Only the root, the date and the duration are set. Counts, sizes and lists keep the values
    // they start with, so the sections have nothing to show.
    AnalysisResult r;
    r.rootPath = QStringLiteral("/home/sam/Empty Folder");
    r.rootName = QStringLiteral("Empty Folder");
    r.scanDate = fixtures::referenceNow();
    r.scanDuration = 0.004;
    return r;
}

// What a scene needs before its widgets and after them: the appearance and the state.
struct SceneBase {
    // The parameter hides the member of the same name, hence this->dark. The appearance is
    // switched first, before the store and the state exist and before the widgets of a derived
    // scene, whose widget base is built after this one.
    explicit SceneBase(bool dark)
    {
        if (dark)
            this->dark.emplace();
        // The history lies in this scene's own temporary directory, so nothing saved for one
        // picture can turn up in another, and QTemporaryDir deletes it when the scene ends.
        store = std::make_unique<PersistenceService>(dir.path() + QStringLiteral("/history"));
        state = std::make_unique<AppState>(AppState::Dependencies{{}, store.get()});
    }
    // The order of these fields matters. They are destroyed from the last one up: the state goes
    // before the store it was given a bare pointer to, the store before its directory, and the
    // appearance last. In a light scene the optional stays empty.
    std::optional<DarkAppearance> dark;
    QTemporaryDir dir;
    std::unique_ptr<PersistenceService> store;
    std::unique_ptr<AppState> state;
};

// The main window showing the dashboard of `result`.
class WindowScene : private SceneBase, public MainWindow
{
public:
    // Bases are built in the order they are listed, so the state exists by the time MainWindow is
    // given a reference to it, and it outlives the window. With MainWindow listed first, the
    // reference would come from a pointer not yet built.
    WindowScene(const AnalysisResult& result, bool dark)
        : SceneBase(dark), MainWindow(*SceneBase::state, std::make_unique<IdlePicker>())
    {
        // The result goes in before the view is switched, so the switch to the dashboard finds one
        // in the state.
        SceneBase::state->setCurrentResult(result);
        SceneBase::state->setCurrentView(AppView::dashboard);
    }
};

// A window-coloured backdrop holding one widget with the dashboard's margin.
class Backdrop : private SceneBase, public CardBackdrop
{
public:
    // The scene sets the appearance, so the backdrop itself asks for none.
    explicit Backdrop(bool dark) : SceneBase(dark), CardBackdrop(false) {}
    // The cards go before the selection, file actions and save location they use.
    ~Backdrop() override { dropCards(); }
    // SceneBase is a private base, so the functions that build the cards reach the state through
    // here.
    AppState& appState() { return *SceneBase::state; }
    // C++ destroys these members before the CardBackdrop base. Left to that base, the cards would
    // be deleted as child widgets after the objects they refer to had gone, which is why the
    // destructor drops them itself.
    CategorySelection selection;
    NoFileActions fileActions;
    NoSaveLocation saveLocation;
};

// Moves the pointer far up and left of the screen's origin, so that no widget is drawn as hovered
// because of where an earlier picture left it. The widget goes unused, but the parameter lets this
// serve directly as a picture's last step.
void parkPointer(QWidget&)
{
    QCursor::setPos(QPoint(-500, -500));
    // Events already queued by the move are handled now, before the picture is taken.
    QCoreApplication::processEvents();
}

// Returns the first descendant of type W at any depth, or null if there is none. The steps below
// use the result untested, so each must be paired with a scene that holds such a widget.
template <typename W>
W* find(QWidget& root)
{
    return root.findChild<W*>();
}

// ---- the whole screen ----

std::unique_ptr<QWidget> window(bool dark, const AnalysisResult& result = fixtures::result())
{
    // The default result is made anew at each call, not once at start-up.
    return std::make_unique<WindowScene>(result, dark);
}

// These constants are built at start-up, before main can have set up the application object that
// widgets need. Each therefore hands over a lambda, and the scene is made only when that lambda is
// called.
const SnapshotRegistrar windowLight({QStringLiteral("dashboard-screen.png"), {1200, 800}, [] { return window(false); },
                                     parkPointer});
const SnapshotRegistrar windowDark({QStringLiteral("dashboard-screen-dark.png"), {1200, 800},
                                    [] { return window(true); }, parkPointer});
const SnapshotRegistrar windowSmall({QStringLiteral("dashboard-screen-1000x640.png"), {1000, 640},
                                     [] { return window(false); }, parkPointer});
const SnapshotRegistrar windowSmallDark({QStringLiteral("dashboard-screen-1000x640-dark.png"), {1000, 640},
                                         [] { return window(true); }, parkPointer});
// The same size as the filled window, so the two pictures can be laid side by side.
const SnapshotRegistrar windowEmpty({QStringLiteral("dashboard-screen-empty.png"), {1200, 800},
                                     [] { return window(false, emptyResult()); }, parkPointer});

// ---- the whole screen with a folder treemap built ----

// The dashboard given `tree` as a build would, drilled `drill` folders down
// (into the first child each time), scrolled to the folder analysis.
void showFolderAnalysis(QWidget& w, const FolderInfo& tree, int drill)
{
    // The pointer is parked before the tree arrives, so the new tiles do not appear beneath it.
    parkPointer(w);
    auto* dashboard = find<DashboardView>(w);
    dashboard->treeLoaded(tree);
    auto* card = dashboard->folderAnalysis()->treeContent()->findChild<FolderTreeMapView*>();
    // Stops early when there is no treemap or the current folder has no children, so a drill
    // deeper than the tree ends at its last folder instead of indexing an empty list.
    for (int i = 0; i < drill && card && !card->currentFolder()->childFolders.empty(); ++i) {
        const FolderTreeMapView::FolderPtr& current = card->currentFolder();
        // The new pointer shares ownership with the current folder's but points at the child
        // inside it. The child is not allocated on its own, so the tree that contains it must stay
        // alive as long as the card shows it.
        card->navigateInto(FolderTreeMapView::FolderPtr(current, &current->childFolders[0]));
    }
    // The event loop runs for 20 ms so that the layout can take in the new content. Read earlier,
    // y() could still give the section's old position.
    QTest::qWait(20);
    // Leaves 24 pixels above the section: one at y 1400 scrolls to 1376. The scroll bar limits the
    // value to its own range, so a section near the end stops at the bottom.
    dashboard->scrollArea()->verticalScrollBar()->setValue(dashboard->folderAnalysis()->y() - 24);
}

// A scan of a folder of a few subfolders, which finds no pattern: the
// dashboard's column then holds each section at the least height it asks
// for, below the window's height.
AnalysisResult smallFolder()
{
    // Only the insights are removed. Sizes, counts and the largest files stay those of the full
    // fixture.
    AnalysisResult r = fixtures::result();
    r.insights.clear();
    return r;
}

// With 3 subfolders the largest-folders chart beside the treemap is short, with 8 and 15 tall;
// drilled three down, the breadcrumb runs past the card.
struct TreeRegistration {
    // Runs at start-up through the global declared with the type, and adds 28 pictures. The four
    // trees with 3 or 8 subfolders come in three sizes and two appearances, which makes 24; those
    // with 1 and 15 come at the widest size only, which adds 4.
    TreeRegistration()
    {
        struct Tree {
            int subfolders;
            bool drilled;
        };
        const Tree trees[] = {{1, false}, {3, false}, {3, true}, {8, false}, {8, true}, {15, false}};
        const QSize sizes[] = {{1500, 900}, {900, 700}, {790, 550}};
        for (const Tree& t : trees) {
            for (const QSize& size : sizes) {
                for (bool dark : {false, true}) {
                    // Every tree at the widest, the short and the tall neighbour at each width.
                    if ((t.subfolders == 1 || t.subfolders == 15) && size.width() != 1500)
                        continue;
                    // Each arg() fills the lowest marker left, so the order of the calls is the
                    // order in the name, and an empty string removes its marker. This gives names
                    // such as dashboard-tree-3-drilled-900x700-dark.png.
                    const QString name = QStringLiteral("dashboard-tree-%1%2-%3x%4%5.png")
                                             .arg(t.subfolders)
                                             .arg(t.drilled ? QStringLiteral("-drilled") : QString())
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(dark ? QStringLiteral("-dark") : QString());
                    // The tree is made when the picture is, not at start-up, when the fixtures may not stand yet.
                    SnapshotRegistry::all().push_back(
                        {name, size, [dark] { return window(dark, smallFolder()); }, [t](QWidget& w) {
                             // The loop's variable is gone when this runs, so t is captured by
                             // value. A drilled tree has a chain of three folders below its first
                             // child; three steps from the root end at the second of them, which
                             // still has one child to show.
                             showFolderAnalysis(w, fixtures::flatFolderTree(t.subfolders, t.drilled), t.drilled ? 3 : 0);
                         }});
                }
            }
        }
    }
} treeRegistration;

// The dashboard alone, tall enough to show every section.
std::unique_ptr<QWidget> fullDashboard(bool dark, const AnalysisResult& result = fixtures::result())
{
    auto backdrop = std::make_unique<Backdrop>(dark);
    // The dashboard is to fill the picture from edge to edge, so the backdrop's own margin is
    // taken away.
    backdrop->layout()->setContentsMargins(0, 0, 0, 0);
    auto* view = backdrop->hold(new DashboardView(backdrop->appState(), result), false);
    view->setFileActions(&backdrop->fileActions);
    return backdrop;
}

const SnapshotRegistrar fullLight({QStringLiteral("dashboard-screen-full.png"), {1200, 2900},
                                   [] { return fullDashboard(false); }, parkPointer});
const SnapshotRegistrar fullDark({QStringLiteral("dashboard-screen-full-dark.png"), {1200, 2900},
                                  [] { return fullDashboard(true); }, parkPointer});
const SnapshotRegistrar fullNarrow({QStringLiteral("dashboard-screen-full-1000.png"), {1000, 2900},
                                    [] { return fullDashboard(false); }, parkPointer});
// With no insights, categories or files to list, 2000 pixels of height are used here instead of
// 2900.
const SnapshotRegistrar fullEmpty({QStringLiteral("dashboard-screen-full-empty.png"), {1200, 2000},
                                   [] { return fullDashboard(false, emptyResult()); }, parkPointer});

// ---- header, summary, insights ----

std::unique_ptr<QWidget> headerAndSummary(bool dark)
{
    auto backdrop = std::make_unique<Backdrop>(dark);
    AnalysisResult r = fixtures::result();
    // Replaces only the path, with one far longer than the fixture's, to show how the header fits
    // it into a picture 1000 pixels wide. Its last folder still matches the root name, Projects.
    r.rootPath = QStringLiteral("/home/sam/a/very/long/path/that/goes/on/and/on/through/many/folders/until/it/"
                                "reaches/the/folder/that/was/scanned/Projects");
    auto* header = backdrop->hold(new DashboardHeader, false);
    header->setResult(r);
    auto* summary = backdrop->hold(new SummaryCardsView, false);
    summary->setResult(r);
    auto* insights = backdrop->hold(new InsightsSection);
    insights->setInsights(r.insights);
    return backdrop;
}

const SnapshotRegistrar cardsLight({QStringLiteral("dashboard-header-summary-insights.png"), {1000, 620},
                                    [] { return headerAndSummary(false); }, parkPointer});
const SnapshotRegistrar cardsDark({QStringLiteral("dashboard-header-summary-insights-dark.png"), {1000, 620},
                                   [] { return headerAndSummary(true); }, parkPointer});

// ---- category treemap ----

std::unique_ptr<QWidget> treemap(bool dark, std::optional<FileCategory> selected,
                                 const AnalysisResult& result = fixtures::result())
{
    auto backdrop = std::make_unique<Backdrop>(dark);
    // Set before the card is made, so the card meets the selection as it is built and does not
    // depend on hearing of a later change. An empty optional means that nothing is selected.
    backdrop->selection.setSelected(selected);
    auto* card = backdrop->hold(new TreeMapView(backdrop->selection));
    card->setMinimumSize(400, 350);
    // The total goes in beside the sorted categories. For the empty result the card gets an empty
    // list and a total of zero.
    card->setCategories(DashboardView::sortedCategories(result), result.totalSize);
    return backdrop;
}

// Needs at least two tiles and does nothing otherwise, so it can also be run on a card with fewer.
// Cell rectangles are taken as positions within the treemap area, which is why the moves are sent
// to that widget and not to the card.
void hoverSecondTile(QWidget& w)
{
    auto* card = find<TreeMapView>(w);
    if (card->cells().size() > 1) {
        // From another tile first: the pointer may already rest where the last picture left it.
        QTest::mouseMove(card->treemapArea(), card->cells()[0].rect.center().toPoint());
        QTest::mouseMove(card->treemapArea(), card->cells()[1].rect.center().toPoint());
    }
}

const SnapshotRegistrar treemapPlain({QStringLiteral("dashboard-treemap.png"), {640, 520},
                                      [] { return treemap(false, std::nullopt); }, parkPointer});
// The hover step stands in place of parking the pointer, which would take it off the tile again.
const SnapshotRegistrar treemapHover({QStringLiteral("dashboard-treemap-hover.png"), {640, 520},
                                      [] { return treemap(false, std::nullopt); }, hoverSecondTile});
const SnapshotRegistrar treemapHoverDark({QStringLiteral("dashboard-treemap-hover-dark.png"), {640, 520},
                                          [] { return treemap(true, std::nullopt); }, hoverSecondTile});
const SnapshotRegistrar treemapSelected({QStringLiteral("dashboard-treemap-selected.png"), {640, 520},
                                         [] { return treemap(false, FileCategory::code); }, parkPointer});
const SnapshotRegistrar treemapSelectedDark({QStringLiteral("dashboard-treemap-selected-dark.png"), {640, 520},
                                             [] { return treemap(true, FileCategory::code); }, parkPointer});
const SnapshotRegistrar treemapEmpty({QStringLiteral("dashboard-treemap-empty.png"), {640, 520},
                                      [] { return treemap(false, std::nullopt, emptyResult()); }, parkPointer});

// ---- largest files ----

std::unique_ptr<QWidget> largestFiles(bool dark, const AnalysisResult& result = fixtures::result())
{
    auto backdrop = std::make_unique<Backdrop>(dark);
    auto* card = backdrop->hold(new LargestFilesSection(backdrop->fileActions));
    card->setFiles(result.largestFiles);
    return backdrop;
}

void selectTwoAndHover(QWidget& w)
{
    auto* card = find<LargestFilesSection>(w);
    QTableView* table = card->table();
    // Select adds to what is already selected, so row 3 does not replace row 1, and Rows widens
    // the one index to its whole row. The two rows have an unselected one between them.
    for (int row : {1, 3})
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Row 5 is not selected, so the hovered and the selected look appear in one picture.
    // visualRect() answers in viewport coordinates, so the move goes to the viewport and not to
    // the table.
    QTest::mouseMove(table->viewport(), table->visualRect(table->model()->index(5, 0)).center());
}

const SnapshotRegistrar filesPlain({QStringLiteral("dashboard-largest-files.png"), {1000, 560},
                                    [] { return largestFiles(false); }, parkPointer});
const SnapshotRegistrar filesSelected({QStringLiteral("dashboard-largest-files-selected.png"), {1000, 560},
                                       [] { return largestFiles(false); }, selectTwoAndHover});
const SnapshotRegistrar filesSelectedDark({QStringLiteral("dashboard-largest-files-selected-dark.png"), {1000, 560},
                                           [] { return largestFiles(true); }, selectTwoAndHover});
const SnapshotRegistrar filesSearched({QStringLiteral("dashboard-largest-files-no-match.png"), {1000, 560},
                                       [] { return largestFiles(false); },
                                       [](QWidget& w) {
                                           find<LargestFilesSection>(w)->searchField()->setText(
                                               QStringLiteral("no such file"));
                                       }});
// The word "bytes" occurs in one fixture name, the one made from bytes that are not valid UTF-8,
// so this search brings up how such a name is shown.
const SnapshotRegistrar filesNotText({QStringLiteral("dashboard-largest-files-not-text.png"), {1000, 560},
                                      [] { return largestFiles(false); },
                                      [](QWidget& w) {
                                          find<LargestFilesSection>(w)->searchField()->setText(
                                              QStringLiteral("bytes"));
                                      }});
const SnapshotRegistrar filesEmpty({QStringLiteral("dashboard-largest-files-empty.png"), {1000, 560},
                                    [] { return largestFiles(false, emptyResult()); }, parkPointer});
const SnapshotRegistrar filesCollapsed({QStringLiteral("dashboard-largest-files-collapsed.png"), {1000, 200},
                                        [] { return largestFiles(false); },
                                        [](QWidget& w) {
                                            auto* card = find<LargestFilesSection>(w);
                                            QTableView* table = card->table();
                                            // The row is selected while the table is still open,
                                            // and only then is the card toggled, so the picture
                                            // shows a folded card that has a selection behind it.
                                            table->selectionModel()->select(
                                                table->model()->index(0, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
                                            card->toggleExpanded();
                                        }});

// ---- export sheet ----

std::unique_ptr<QWidget> exportSheet(bool dark)
{
    auto backdrop = std::make_unique<Backdrop>(dark);
    auto* sheet = new ExportSheet(backdrop->appState(), fixtures::result(), backdrop->saveLocation);
    // As a plain widget the sheet is laid out and drawn inside the backdrop instead of opening as
    // a window of its own.
    sheet->setWindowFlags(Qt::Widget);
    backdrop->hold(sheet);
    return backdrop;
}

// The sheet while its write runs: the write holds until the picture's scene goes.
class WritingSheetScene : public Backdrop
{
public:
    explicit WritingSheetScene(bool dark) : Backdrop(dark) {}
    // The order matters: the write is let go first and the sheet dropped after it. The other way
    // round, a sheet that waits for its write on the way out would wait for good.
    ~WritingSheetScene() override
    {
        m_written.set_value();
        // Done here as well as in ~Backdrop, because m_written is destroyed between the two and
        // the sheet should be gone by then.
        dropCards();
    }
    // May be called once per scene, since a promise gives out its future only once and throws on a
    // second request. The function it returns ignores the path and the bytes, so no file is
    // written; it only waits for the destructor above.
    ExportTask::Write heldWrite()
    {
        // A shared future can be copied, so the lambda can be too. It also keeps the shared state
        // alive if the lambda outlasts the promise.
        return [written = m_written.get_future().share()](const QString&, const QByteArray&) { written.wait(); };
    }

private:
    std::promise<void> m_written;
};

std::unique_ptr<QWidget> writingExportSheet(bool dark)
{
    auto scene = std::make_unique<WritingSheetScene>(dark);
    auto* sheet = new ExportSheet(scene->appState(), fixtures::result(), scene->saveLocation);
    sheet->setWindowFlags(Qt::Widget);
    // The held writer must be in place before startExport(), or the export would run with whatever
    // writer the sheet already has.
    sheet->setFileWriter(scene->heldWrite());
    scene->hold(sheet);
    // Relies on the write running on another thread. The writer is released only when the scene is
    // destroyed, so on this thread the call would not return.
    sheet->startExport(ExportSheet::ExportFormat::json, QStringLiteral("/home/sam/analysis_Projects.json"));
    return scene;
}

const SnapshotRegistrar sheetLight({QStringLiteral("dashboard-export-sheet.png"), {360, 260},
                                    [] { return exportSheet(false); }, parkPointer});
// The dark picture also switches the format to CSV, so the pair shows the sheet with two different
// states of its format choice.
const SnapshotRegistrar sheetDark({QStringLiteral("dashboard-export-sheet-dark.png"), {360, 260},
                                   [] { return exportSheet(true); },
                                   [](QWidget& w) {
                                       find<ExportSheet>(w)->setExportFormat(ExportSheet::ExportFormat::csv);
                                   }});
const SnapshotRegistrar sheetWriting({QStringLiteral("dashboard-export-sheet-writing.png"), {360, 260},
                                      [] { return writingExportSheet(false); }, parkPointer});
const SnapshotRegistrar sheetWritingDark({QStringLiteral("dashboard-export-sheet-writing-dark.png"), {360, 260},
                                          [] { return writingExportSheet(true); }, parkPointer});

}  // namespace
