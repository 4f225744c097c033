// Every screen in the main window at its least size, 790 by 550 with the menu
// bar, and with the figures of a real scan of a system folder: 139,793 files
// in 17,180 folders, 9.30 GB, rates in the thousands a second, 100 %, folder
// names of 60 characters and paths of 200. The landing screen with five
// recent scans, the scanning screen in each phase, the dashboard in each
// state of its folder analysis, the history with a trend, and the help window
// at its own least size. Light and dark.
#include "DarkAppearance.h"
#include "Fixtures.h"
#include "IdleServices.h"
#include "SnapshotRegistry.h"
#include "StillScanner.h"

#include "app/MainWindow.h"
#include "dashboard/DashboardView.h"
#include "dashboard/FolderAnalysisSection.h"
#include "dashboard/FolderTreeMapView.h"
#include "help/HelpWindow.h"
#include "model/FolderInfo.h"
#include "model/FolderTreeError.h"
#include "scanning/ScanningView.h"
#include "services/FolderTreeService.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <optional>

namespace {

const QSize kLeast = MainWindow::kMinimumSize;

// 60 characters each.
const QString kNames[] = {
    QStringLiteral("Quarterly_Financial_Reports_And_Board_Presentations_2019_Q4"),
    QStringLiteral("Raw_Footage_From_The_Summer_Trip_Along_The_Northern_Coast_A"),
    QStringLiteral("Second_Week_The_Islands_And_The_Long_Ferry_Crossings_Camera"),
    QStringLiteral("Everything_Shot_From_The_Deck_Of_The_Boat_In_The_Late_Light"),
};
const QString kFileName = QStringLiteral("Interview_With_The_Harbour_Master_Full_Length_Take_Three.mov");

// A path of 200 characters: a home folder, three of the names, the file.
QString longPath()
{
    QString path = QStringLiteral("/home/ada/");
    for (int i = 1; i < 3; ++i)
        path += kNames[i] + QLatin1Char('/');
    path += kFileName;
    return path.left(200);
}

// The scanned folder: a name of 60 characters at the end of a long path.
QString scannedRoot() { return QStringLiteral("/home/ada/Archive/Projects/Clients/") + kNames[0]; }

constexpr qint64 kFiles = 139'793;
constexpr qint64 kFolders = 17'180;
constexpr qint64 kBytes = 9'300'000'000;

AnalysisResult realResult(const QDateTime& date = fixtures::referenceNow())
{
    AnalysisResult r = fixtures::result(date);
    r.rootPath = scannedRoot();
    r.rootName = kNames[0];
    r.fileCount = kFiles;
    r.folderCount = kFolders;
    r.totalSize = kBytes;
    r.scanDuration = 183.4;
    return r;
}

// Seven stored scans, newest first: the scanned folder five times, for the
// trend, and two other folders of long names.
std::vector<AnalysisResult> realHistory()
{
    std::vector<AnalysisResult> list;
    const QDateTime now = fixtures::referenceNow();
    for (int i = 0; i < 7; ++i) {
        AnalysisResult r = realResult(now.addDays(-(i * 9 + 1)));
        if (i == 2 || i == 5) {
            r.rootName = kNames[i == 2 ? 1 : 3];
            r.rootPath = QStringLiteral("/srv/media/") + r.rootName;
        }
        r.totalSize = kBytes - qint64(i) * 730'000'000;
        list.push_back(std::move(r));
    }
    return list;
}

// A folder tree of the scanned folder, three levels of 60-character names
// deep down its first branch, with neighbours at each level.
FolderInfo longNameTree()
{
    const auto node = fixtures::folderNode;
    FolderInfo root = node(scannedRoot(), 0, 812, 0, 0);
    std::vector<FolderInfo>* level = &root.childFolders;
    QString parent = root.path;
    for (qint64 depth = 1; depth <= 4; ++depth) {
        const QString name = kNames[std::min<qint64>(depth, 3)] + (depth == 4 ? QStringLiteral("_") : QString());
        level->push_back(node(parent + QLatin1Char('/') + name.left(60), 0, 40'000 / depth, depth, depth));
        for (int n = 1; n <= 3; ++n)
            level->push_back(node(parent + QStringLiteral("/Folder_%1_%2").arg(depth).arg(n), 400'000'000 / (n * depth),
                                  1'200 / n, depth, depth + n + 3));
        parent = level->front().path;
        level = &level->front().childFolders;
    }
    // Sizes from the leaves up: a folder's files and its children.
    std::function<qint64(FolderInfo&)> total = [&](FolderInfo& f) {
        qint64 sum = f.totalSize + 300'000'000;
        for (FolderInfo& c : f.childFolders)
            sum += total(c);
        f.totalSize = sum;
        return sum;
    };
    total(root);
    return root;
}

// The state a scene's window shows: a history folder of its own with the
// stored scans and a scanner that holds its progress until cancelled.
struct SceneState {
    SceneState(bool dark, const std::vector<AnalysisResult>& history)
    {
        if (dark)
            this->dark.emplace();
        store = std::make_unique<PersistenceService>(dir.path() + QStringLiteral("/history"));
        for (const AnalysisResult& r : history)
            store->save(r);
        state = std::make_unique<AppState>(AppState::Dependencies{[s = scanner] { return s; }, store.get()});
    }
    std::optional<DarkAppearance> dark;
    QTemporaryDir dir;
    std::unique_ptr<PersistenceService> store;
    std::shared_ptr<StillScanner> scanner = std::make_shared<StillScanner>(std::nullopt);
    std::unique_ptr<AppState> state;
};

// The main window with its menu bar, which the application adds.
class LeastWindow : private SceneState, public MainWindow
{
public:
    LeastWindow(bool dark, const std::vector<AnalysisResult>& history)
        : SceneState(dark, history), MainWindow(*SceneState::state, std::make_unique<IdlePicker>())
    {
        menuBar()->addMenu(QStringLiteral("&File"));
        menuBar()->addMenu(QStringLiteral("&Help"));
    }
    AppState& appState() { return *SceneState::state; }
    StillScanner& scanner() { return *SceneState::scanner; }
};

LeastWindow& windowOf(QWidget& w) { return static_cast<LeastWindow&>(w); }

void parkPointer(QWidget&)
{
    QCursor::setPos(QPoint(-500, -500));
    QCoreApplication::processEvents();
}

std::unique_ptr<QWidget> window(bool dark) { return std::make_unique<LeastWindow>(dark, realHistory()); }

// ---- scanning ----

// The progress of a scan 183 seconds in, with the whole tree counted and,
// from the analysis on, `done` of it analysed.
ScanProgress scanIn(ScanPhase phase, double done, const QDateTime& start)
{
    ScanProgress p;
    p.phase = phase;
    p.startTime = start;
    if (phase == ScanPhase::initializing)
        return p;
    p.currentPath = longPath();
    if (phase == ScanPhase::scanning) {
        p.filesScanned = qint64(double(kFiles) * done);
        p.foldersScanned = qint64(double(kFolders) * done);
        return p;
    }
    p.estimatedTotalFiles = kFiles + kFolders;
    p.filesScanned = qint64(double(kFiles) * done);
    p.foldersScanned = qint64(double(kFolders) * done);
    p.bytesScanned = qint64(double(kBytes) * done);
    return p;
}

struct ScanSeen {
    ScanPhase phase;
    double done;
};

// Moves the scan on as a real one goes, through the phases before `last`,
// each seen by the screen's poll, and ends on `last` (none: the screen
// before the first progress) with a second's rates and a full log.
void runScanTo(QWidget& w, std::optional<ScanSeen> last)
{
    parkPointer(w);
    LeastWindow& window = windowOf(w);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-183);
    window.appState().startScan(QUrl::fromLocalFile(scannedRoot()));
    std::vector<ScanSeen> steps;
    if (last) {
        steps = {{ScanPhase::initializing, 0}, {ScanPhase::scanning, 0.02}, {ScanPhase::scanning, 1}};
        if (last->phase != ScanPhase::initializing && last->phase != ScanPhase::scanning)
            steps.push_back({ScanPhase::analyzing, 0.05});
        steps.push_back(*last);
    }
    for (const ScanSeen& step : steps) {
        window.scanner().setProgress(scanIn(step.phase, step.done, start));
        QTest::qWait(AppState::kPollIntervalMs + 30);
    }
    auto* view = w.findChild<ScanningView*>();
    if (view && last && last->phase != ScanPhase::initializing) {
        for (int i = 0; i < 40; ++i)
            view->viewState().addActivityEntry(longPath().left(120 + i));
        // A second before, the scan had seen 4,812 files and 61 MB less.
        ScanProgress earlier = scanIn(last->phase, last->done, start);
        earlier.filesScanned = std::max<qint64>(0, earlier.filesScanned - 4'812);
        earlier.bytesScanned = std::max<qint64>(0, earlier.bytesScanned - 61'400'000);
        view->viewState().updateSpeed(earlier);
        view->tick();
    }
}

// ---- dashboard ----

std::unique_ptr<QWidget> dashboard(bool dark)
{
    auto shown = std::make_unique<LeastWindow>(dark, realHistory());
    shown->appState().setCurrentResult(realResult());
    shown->appState().setCurrentView(AppView::dashboard);
    return shown;
}

DashboardView& dashboardOf(QWidget& w) { return *w.findChild<DashboardView*>(); }

void scrollToFolderAnalysis(QWidget& w)
{
    DashboardView& view = dashboardOf(w);
    QTest::qWait(20);
    view.scrollArea()->verticalScrollBar()->setValue(view.folderAnalysis()->y() - 24);
}

// Starts a build that waits until the scene goes.
FolderAnalysisSection& startHeldBuild(QWidget& w)
{
    parkPointer(w);
    w.findChild<FolderTreeService*>()->setStageHook([](FolderTreeProgress::Phase, const std::atomic<bool>& cancelled) {
        while (!cancelled.load())
            QThread::msleep(2);
    });
    FolderAnalysisSection& section = *dashboardOf(w).folderAnalysis();
    section.buildTreemap();
    return section;
}

struct BuildSeen {
    FolderTreeProgress::Phase phase;
    qint64 total;
    qint64 processed;
    QString current;
    int elapsedMs;
};

// The build seen as it goes: counting from a few items, then building from
// none, each step drawn, and ending on `last` (none: the spinner before the
// first progress).
void showBuild(QWidget& w, const std::optional<BuildSeen>& last)
{
    FolderAnalysisSection& section = startHeldBuild(w);
    scrollToFolderAnalysis(w);
    if (!last) {
        section.showProgress(std::nullopt, fixtures::referenceNow());
        return;
    }
    using Phase = FolderTreeProgress::Phase;
    std::vector<BuildSeen> steps = {{Phase::enumerating, 0, 12, QStringLiteral("12 items (3 folders)"), 100}};
    if (last->phase == Phase::building) {
        steps.push_back({Phase::enumerating, 0, 63'852, QStringLiteral("63,852 items (8,412 folders)"), 2'100});
        steps.push_back({Phase::building, last->total, 0, kNames[1], 2'300});
    }
    steps.push_back(*last);
    for (const BuildSeen& seen : steps) {
        FolderTreeProgress p;
        p.phase = seen.phase;
        p.totalItems = seen.total;
        p.processedItems = seen.processed;
        p.currentFolder = seen.current;
        p.startTime = fixtures::referenceNow();
        section.showProgress(p, fixtures::referenceNow().addMSecs(seen.elapsedMs));
        QTest::qWait(20);
    }
}

void showFailedBuild(QWidget& w)
{
    FolderAnalysisSection& section = startHeldBuild(w);
    FolderTreeService::Outcome failed;
    failed.generation = section.buildGeneration();
    failed.error = FolderTreeError::accessDenied(longPath());
    section.handleBuildOutcome(failed);
    scrollToFolderAnalysis(w);
}

// The tree built and, with `drill`, three levels entered by long names.
void showTree(QWidget& w, bool drill)
{
    parkPointer(w);
    DashboardView& view = dashboardOf(w);
    view.treeLoaded(longNameTree());
    auto* card = view.folderAnalysis()->treeContent()->findChild<FolderTreeMapView*>();
    for (int i = 0; drill && card && i < 3 && !card->currentFolder()->childFolders.empty(); ++i) {
        const FolderTreeMapView::FolderPtr& current = card->currentFolder();
        card->navigateInto(FolderTreeMapView::FolderPtr(current, &current->childFolders[0]));
    }
    QTest::qWait(20);
    // The treemap card: below the largest-folders chart where the two stack.
    if (card)
        view.scrollArea()->verticalScrollBar()->setValue(card->mapTo(view.scrollArea()->widget(), QPoint()).y() - 24);
}

// ---- history ----

std::unique_ptr<QWidget> history(bool dark)
{
    auto shown = std::make_unique<LeastWindow>(dark, realHistory());
    shown->appState().setCurrentView(AppView::history);
    return shown;
}

// ---- help ----

class LeastHelp : public HelpWindow
{
public:
    explicit LeastHelp(bool dark)
    {
        if (dark)
            m_dark.emplace();
    }

private:
    std::optional<DarkAppearance> m_dark;
};

struct Registration {
    Registration()
    {
        auto& all = SnapshotRegistry::all();
        for (bool dark : {false, true}) {
            const QString look = dark ? QStringLiteral("-dark") : QString();
            const auto add = [&](const QString& name, std::function<std::unique_ptr<QWidget>()> build,
                                 std::function<void(QWidget&)> prepare) {
                all.push_back({QStringLiteral("least-%1%2.png").arg(name, look), kLeast, std::move(build),
                               std::move(prepare)});
            };
            add(QStringLiteral("landing"), [dark] { return window(dark); }, parkPointer);

            add(QStringLiteral("scanning-waiting"), [dark] { return window(dark); },
                [](QWidget& w) { runScanTo(w, std::nullopt); });
            const struct {
                const char* name;
                ScanSeen seen;
            } phases[] = {
                {"initializing", {ScanPhase::initializing, 0}}, {"discovering", {ScanPhase::scanning, 1}},
                {"analyzing", {ScanPhase::analyzing, 0.63}},     {"categorizing", {ScanPhase::categorizing, 1}},
                {"finalizing", {ScanPhase::finalizing, 1}},      {"complete", {ScanPhase::complete, 1}},
            };
            for (const auto& p : phases) {
                const ScanSeen seen = p.seen;
                add(QStringLiteral("scanning-%1").arg(QLatin1String(p.name)), [dark] { return window(dark); },
                    [seen](QWidget& w) { runScanTo(w, seen); });
            }
            // Begun in a large window, which is then made as small as it goes.
            all.push_back({QStringLiteral("least-scanning-analyzing-from-large%1.png").arg(look), QSize(1500, 950),
                           [dark] { return window(dark); }, [](QWidget& w) {
                               runScanTo(w, ScanSeen{ScanPhase::analyzing, 0.63});
                               w.resize(kLeast);
                           }});

            add(QStringLiteral("dashboard"), [dark] { return dashboard(dark); }, parkPointer);
            add(QStringLiteral("dashboard-folder-prompt"), [dark] { return dashboard(dark); },
                [](QWidget& w) {
                    parkPointer(w);
                    scrollToFolderAnalysis(w);
                });
            add(QStringLiteral("dashboard-folder-error"), [dark] { return dashboard(dark); }, showFailedBuild);
            add(QStringLiteral("dashboard-folder-waiting"), [dark] { return dashboard(dark); },
                [](QWidget& w) { showBuild(w, std::nullopt); });
            using Phase = FolderTreeProgress::Phase;
            const struct {
                const char* name;
                BuildSeen seen;
            } builds[] = {
                {"enumerating", {Phase::enumerating, 0, 63'852, QStringLiteral("63,852 items (8,412 folders)"), 123'400}},
                {"building", {Phase::building, kFolders, 3'230, kNames[1], 123'400}},
                {"building-six-digits", {Phase::building, 234'567, 123'456, kNames[2], 456'700}},
                {"building-done", {Phase::building, kFolders, kFolders, kNames[3], 999'900}},
            };
            for (const auto& b : builds) {
                const BuildSeen seen = b.seen;
                add(QStringLiteral("dashboard-folder-%1").arg(QLatin1String(b.name)), [dark] { return dashboard(dark); },
                    [seen](QWidget& w) { showBuild(w, seen); });
            }
            add(QStringLiteral("dashboard-folder-tree"), [dark] { return dashboard(dark); },
                [](QWidget& w) { showTree(w, false); });
            add(QStringLiteral("dashboard-folder-tree-drilled"), [dark] { return dashboard(dark); },
                [](QWidget& w) { showTree(w, true); });

            add(QStringLiteral("history"), [dark] { return history(dark); }, parkPointer);

            // The help window at its own least size.
            add(QStringLiteral("help"), [dark] { return std::make_unique<LeastHelp>(dark); },
                [](QWidget& w) { w.resize(w.minimumSizeHint().expandedTo(w.minimumSize())); });
        }
    }
} registration;

}  // namespace
