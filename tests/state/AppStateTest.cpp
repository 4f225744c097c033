/*
 * Drives AppState through whole scans on the test's own event loop, with fake scanners and a real
 * history store in a temporary folder. A test fills `plans`, makes the state and starts a scan;
 * once the event loop runs, the queued task asks for a scanner, which takes the plan at its own
 * index and is kept in `scanners`. The test waits until that scanner is scanning, then cancels,
 * replaces, publishes or quits, and releases the scanner where it should run to its end. finish()
 * then turns the event loop until both the task and the save it led to are over, and only after
 * that are the settled state and the stored files compared.
 */
#include "support/FakeScanner.h"

#include "state/AppState.h"
#include "platform/WorkerThread.h"
#include "services/PersistenceService.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The scan date is the moment of the call; tests that need an older record move it back
// themselves.
AnalysisResult namedResult(const QString& name)
{
    AnalysisResult r;
    r.scanDate = QDateTime::currentDateTimeUtc();
    r.rootPath = QStringLiteral("/data/") + name;
    r.rootName = name;
    r.totalSize = 4096;
    r.fileCount = 3;
    r.folderCount = 1;
    return r;
}

// The file count serves as a mark: each scanner publishes a different number, so a test can tell
// whose progress is on show.
ScanProgress progressWith(qint64 files)
{
    ScanProgress p;
    p.phase = ScanPhase::scanning;
    p.filesScanned = files;
    p.startTime = QDateTime::currentDateTimeUtc();
    return p;
}

class AppStateTest : public ::testing::Test
{
protected:
    // What one fake scanner will do. The defaults give a scan that succeeds, obeys a cancel and
    // publishes nothing beforehand. Tests fill it with designated initializers, which must follow
    // the order of the fields, so moving a field breaks them.
    struct Plan {
        FakeScanner::Ending ending = FakeScanner::Ending::result;
        // False stands for a scanner past its last look at the flag: a cancel does not end it,
        // only release() does.
        bool honoursCancel = true;
        std::optional<ScanProgress> firstProgress;
        AnalysisResult result = namedResult(QStringLiteral("scanned"));
    };

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The history has a folder of its own, so a test can break it without touching the rest of
        // the temporary folder.
        historyFolder = dir.path() + QStringLiteral("/history");
        store = std::make_unique<PersistenceService>(historyFolder);
    }

    // Reads the stored history while the state is built, so a test must save records or swap
    // `store` before this call. Plans can be set up to the moment a scanner is made.
    AppState& makeState()
    {
        AppState::Dependencies deps;
        deps.store = store.get();
        deps.makeScanner = [this]() -> std::shared_ptr<Scanner> {
            // The number of scanners made so far picks the plan: the first call takes plans[0],
            // the second plans[1], and calls beyond the list get the default plan. A scan
            // cancelled before it made a scanner uses up no plan.
            const Plan plan = scanners.size() < plans.size() ? plans[scanners.size()] : Plan{};
            auto fake = std::make_shared<FakeScanner>(plan.ending, plan.result, plan.honoursCancel);
            // Published before the scanner is handed over, so the very first copy of its progress
            // already finds it.
            if (plan.firstProgress)
                fake->publish(*plan.firstProgress);
            // The shared pointer keeps the scanner alive after the state has let go of it, so a
            // test can still ask whether it was cancelled.
            scanners.push_back(fake);
            return fake;
        };
        state = std::make_unique<AppState>(std::move(deps));
        return *state;
    }

    // Ends in a slash, which the scanner must not get to see. The scan folders are not created on
    // disk, as the fake only takes their path.
    QUrl folderUrl(const QString& name = QStringLiteral("folder")) const
    {
        return QUrl::fromLocalFile(dir.path() + QLatin1Char('/') + name + QLatin1Char('/'));
    }

    // Runs the queued scan task so that its scanner is created and scanning.
    FakeScanner& runUntilScanning(size_t index)
    {
        // The order matters: the scanner is made by the event loop, so blocking on it first would
        // wait for something that cannot happen. `index` counts scanners made, not scans started.
        // If none came in time, at() throws and the test fails instead of reading past the end.
        EXPECT_TRUE(processEventsUntil([&] { return scanners.size() > index; }));
        EXPECT_TRUE(scanners.at(index)->waitUntilScanning());
        return *scanners.at(index);
    }

    // Runs the event loop until the task has ended and so has the history
    // save its result started, if any (it runs on a worker).
    bool finish(const std::shared_ptr<ScanTask>& task) const
    {
        // Asks for a save of the state as a whole, not only of this task's result. The check of
        // `state` allows a call after the state is gone.
        return processEventsUntil([&] { return task->hasFinished() && !(state && state->isSaving()); });
    }

    // A missing folder, or a plain file in its place, gives an empty list too, so an empty list
    // means that nothing is stored in either case.
    QStringList storedFiles() const
    {
        return QDir(historyFolder).entryList({QStringLiteral("*.json")}, QDir::Files);
    }

    // Members are destroyed from the last to the first, so `state` goes before the rest. It holds
    // a plain pointer to `store` and a callback that uses `plans` and `scanners`, and its worker
    // may still be writing into this folder; keep it declared last.
    QTemporaryDir dir;
    QString historyFolder;
    std::unique_ptr<PersistenceService> store;
    std::vector<Plan> plans;
    std::vector<std::shared_ptr<FakeScanner>> scanners;
    std::unique_ptr<AppState> state;
};

TEST_F(AppStateTest, StartsOnTheLandingScreenWithNothingPending)
{
    AppState& s = makeState();
    EXPECT_EQ(s.currentView(), AppView::landing);
    EXPECT_FALSE(s.currentResult());
    EXPECT_TRUE(s.scanHistory().empty());
    EXPECT_FALSE(s.isScanning());
    EXPECT_FALSE(s.showFolderPicker());
    EXPECT_FALSE(s.scanProgress());
    // An empty history is no error; only a folder that cannot be read raises the load alert.
    EXPECT_FALSE(s.error());
    EXPECT_FALSE(s.currentScanTask());
    EXPECT_FALSE(s.currentScanner());
}

TEST_F(AppStateTest, StartScanSwitchesToScanningAndQueuesTheTask)
{
    AppState& s = makeState();
    // Both values are set beforehand so that the checks below can tell "left alone" from "never
    // set".
    s.setCurrentResult(namedResult(QStringLiteral("before")));
    s.setError(AppError(AppError::Kind::saveFailed, QStringLiteral("disk full")));
    s.startScan(folderUrl());

    // Nothing of the task has run yet: it starts once the event loop runs.
    EXPECT_EQ(s.currentView(), AppView::scanning);
    EXPECT_TRUE(s.isScanning());
    EXPECT_FALSE(s.scanProgress());
    ASSERT_TRUE(s.currentScanTask());
    EXPECT_FALSE(s.currentScanTask()->hasStarted());
    EXPECT_TRUE(scanners.empty());
    // The previous result and the pending error stay as they were.
    EXPECT_EQ(s.currentResult()->rootName, QStringLiteral("before"));
    EXPECT_TRUE(s.error());

    FakeScanner& scanner = runUntilScanning(0);
    EXPECT_EQ(s.currentScanner().get(), &scanner);
    // The folder is handed over without the trailing slash of the URL.
    EXPECT_EQ(scanner.scannedPath(), dir.path() + QStringLiteral("/folder"));
    // The fake holds its scan until it is released or obeys a cancel; without this line finish()
    // would wait in vain.
    scanner.release();
    ASSERT_TRUE(finish(s.currentScanTask()));
}

TEST_F(AppStateTest, PollCopiesTheScannersProgressFromTheFirstRun)
{
    plans = {Plan{.firstProgress = progressWith(7)}};
    AppState& s = makeState();
    s.startScan(folderUrl());
    FakeScanner& scanner = runUntilScanning(0);
    // The first copy is made when the poll starts, before any wait.
    ASSERT_TRUE(s.scanProgress());
    EXPECT_EQ(s.scanProgress()->filesScanned, 7);

    // Attached after the first copy, so it counts only later ones.
    QSignalSpy spy(&s, &AppState::scanProgressChanged);
    scanner.publish(progressWith(1234));
    EXPECT_TRUE(processEventsUntil([&] { return s.scanProgress()->filesScanned == 1234; }));
    // Every copy notifies, even when nothing changed since the last one.
    const qsizetype seen = spy.count();
    // Nothing is published between the two counts, so a further signal can only come from a copy
    // of unchanged progress.
    EXPECT_TRUE(processEventsUntil([&] { return spy.count() > seen; }));

    scanner.release();
    ASSERT_TRUE(finish(s.currentScanTask()));
}

// How a scan ends, and when the user cancels or replaces it.
enum class Timing {
    runsToTheEnd,
    // The cancel follows startScan() with no turn of the event loop between them, so the task is
    // queued but has not begun.
    cancelBeforeTaskRuns,
    cancelWhileScanning,
    cancelAfterLastEntry,  // the scanner no longer looks at its flag
    replaceBeforeTaskRuns,
    replaceWhileScanning,
};

// One row of the table: how the first scan would end, when the user steps in, and what is then
// expected. In the replaced rows `view` is the screen after the second scan has ended as well.
struct TransitionCase {
    const char* name;
    FakeScanner::Ending ending;
    Timing timing;
    // What the first scan leaves behind once everything has settled.
    AppView view;
    // This and `stored` speak of the first scan and are compared only where it was not replaced; a
    // replaced row has its own checks on the second scan's result.
    bool resultShown;
    bool stored;
    bool scanFailedAlert;
    // Also chooses how the test waits: for the first task to finish, or for one turn of the event
    // loop that must not start it.
    bool firstScannerCreated;
};

class AppStateTransitionTest : public AppStateTest, public ::testing::WithParamInterface<TransitionCase>
{
};

using E = FakeScanner::Ending;

// The names become parts of test names, so they must be unique and hold only letters, digits and
// underscores. There is no error row for a replacement before the run: the first plan is not used
// there, so it would repeat the result row.
const TransitionCase kTransitions[] = {
    {"result", E::result, Timing::runsToTheEnd, AppView::dashboard, true, true, false, true},
    {"error", E::error, Timing::runsToTheEnd, AppView::landing, false, false, true, true},
    {"resultCancelledBeforeRun", E::result, Timing::cancelBeforeTaskRuns, AppView::landing, false, false, false, false},
    {"errorCancelledBeforeRun", E::error, Timing::cancelBeforeTaskRuns, AppView::landing, false, false, false, false},
    {"resultCancelledWhileScanning", E::result, Timing::cancelWhileScanning, AppView::landing, false, false, false,
     true},
    {"errorCancelledWhileScanning", E::error, Timing::cancelWhileScanning, AppView::landing, false, false, false, true},
    {"resultCancelledAfterLastEntry", E::result, Timing::cancelAfterLastEntry, AppView::landing, false, false, false,
     true},
    {"errorCancelledAfterLastEntry", E::error, Timing::cancelAfterLastEntry, AppView::landing, false, false, false,
     true},
    // A replaced scan stores nothing and raises nothing; the second scan
    // (always a result) ends on the dashboard.
    {"resultReplacedBeforeRun", E::result, Timing::replaceBeforeTaskRuns, AppView::dashboard, false, false, false,
     false},
    {"resultReplacedWhileScanning", E::result, Timing::replaceWhileScanning, AppView::dashboard, false, false, false,
     true},
    {"errorReplacedWhileScanning", E::error, Timing::replaceWhileScanning, AppView::dashboard, false, false, false,
     true},
};

// Goes in three steps: start the first scan and step in at the row's moment, let the first task
// settle and, if it was replaced, run the second scan to its end, then compare the final state
// with the row.
TEST_P(AppStateTransitionTest, EndsInTheExpectedState)
{
    const TransitionCase& c = GetParam();
    // The two plans publish 10 and 20000 files, so the count alone tells which scan's progress is
    // on show.
    Plan first{.ending = c.ending, .honoursCancel = c.timing != Timing::cancelAfterLastEntry,
               .firstProgress = progressWith(10), .result = namedResult(QStringLiteral("first"))};
    Plan second{.ending = E::result, .firstProgress = progressWith(20000), .result = namedResult(QStringLiteral("second"))};
    plans = {first, second};
    const bool replaced = c.timing == Timing::replaceBeforeTaskRuns || c.timing == Timing::replaceWhileScanning;
    // Here the first scan never makes a scanner, so the second scan's is number 0 and takes
    // plans[0]. With both plans in the list it would run as the first.
    if (c.timing == Timing::replaceBeforeTaskRuns)
        plans = {second};

    AppState& s = makeState();
    // Already on show before the scan, so that a cancelled or failed scan can be seen to leave it
    // there.
    const AnalysisResult earlier = namedResult(QStringLiteral("earlier"));
    s.setCurrentResult(earlier);
    s.startScan(folderUrl(QStringLiteral("first")));
    // Held here because a cancel clears the state's own pointer and a new scan replaces it.
    const std::shared_ptr<ScanTask> firstTask = s.currentScanTask();

    switch (c.timing) {
    case Timing::runsToTheEnd:
        runUntilScanning(0).release();
        break;
    case Timing::cancelBeforeTaskRuns:
        s.cancelScan();
        break;
    // No release() is needed: this fake obeys the flag, so the cancel alone ends it.
    case Timing::cancelWhileScanning:
        runUntilScanning(0);
        s.cancelScan();
        break;
    // This fake ignores the flag, so it ends only when released, and its result or error arrives
    // after the user has already cancelled.
    case Timing::cancelAfterLastEntry: {
        FakeScanner& scanner = runUntilScanning(0);
        s.cancelScan();
        scanner.release();
        break;
    }
    case Timing::replaceBeforeTaskRuns:
        s.startScan(folderUrl(QStringLiteral("second")));
        break;
    case Timing::replaceWhileScanning:
        runUntilScanning(0);
        s.startScan(folderUrl(QStringLiteral("second")));
        break;
    }

    if (c.timing == Timing::cancelBeforeTaskRuns || c.timing == Timing::cancelWhileScanning
        || c.timing == Timing::cancelAfterLastEntry) {
        // The screen changes at once, before the worker has noticed anything.
        EXPECT_EQ(s.currentView(), AppView::landing);
        EXPECT_FALSE(s.isScanning());
        EXPECT_FALSE(s.currentScanTask());
        EXPECT_FALSE(s.currentScanner());
    }

    if (c.firstScannerCreated) {
        ASSERT_TRUE(finish(firstTask));
        EXPECT_TRUE(firstTask->hasStarted());
    } else {
        // Cancelled before it began: the task never made a scanner nor touched the folder.
        QCoreApplication::processEvents();
        // Still false after the event loop has turned, so the queued task was dropped and not just
        // late.
        EXPECT_FALSE(firstTask->hasStarted());
        // In the replaced row that same turn may already have made the second scan's scanner. It
        // must not have been given the first folder.
        if (!scanners.empty()) {
            EXPECT_NE(scanners.front()->scannedPath(), dir.path() + QStringLiteral("/first"));
        }
    }

    if (replaced) {
        // The second scan's scanner is number 0 when the first scan made none, otherwise number 1.
        const size_t index = c.timing == Timing::replaceBeforeTaskRuns ? 0 : 1;
        if (index == 1) {
            EXPECT_TRUE(scanners[0]->wasCancelled());
        }
        FakeScanner& scanner = runUntilScanning(index);
        EXPECT_EQ(scanner.scannedPath(), dir.path() + QStringLiteral("/second"));
        // Once the first task has ended, only the second scan's progress shows.
        EXPECT_EQ(s.scanProgress()->filesScanned, 20000);
        EXPECT_EQ(s.currentView(), AppView::scanning);
        EXPECT_TRUE(s.isScanning());
        scanner.release();
        ASSERT_TRUE(finish(s.currentScanTask()));
        ASSERT_TRUE(s.currentResult());
        EXPECT_EQ(s.currentResult()->rootName, QStringLiteral("second"));
        // One entry, not two: the replaced scan's result was not stored, not even out of sight.
        ASSERT_EQ(s.scanHistory().size(), 1u);
        EXPECT_EQ(s.scanHistory()[0].rootName, QStringLiteral("second"));
        EXPECT_EQ(s.scanProgress()->phase, ScanPhase::complete);
    }

    EXPECT_EQ(s.currentView(), c.view);
    EXPECT_FALSE(s.isScanning());
    EXPECT_FALSE(s.currentScanner());
    if (!replaced) {
        ASSERT_TRUE(s.currentResult());
        // After a cancel or an error "earlier" is still on show; only a scan that ran to its
        // result puts "first" there.
        EXPECT_EQ(s.currentResult()->rootName, c.resultShown ? QStringLiteral("first") : QStringLiteral("earlier"));
        EXPECT_EQ(s.scanHistory().size(), c.stored ? 1u : 0u);
        if (c.stored) {
            EXPECT_EQ(s.scanHistory()[0].id, s.currentResult()->id);
            EXPECT_EQ(s.currentScanTask(), firstTask);  // the ended task stays
        }
    }
    // Checked for every row, so it also proves that the rows without the alert had no failed save.
    EXPECT_EQ(bool(s.error()), c.scanFailedAlert);
    if (c.scanFailedAlert) {
        EXPECT_EQ(s.error()->kind(), AppError::Kind::scanFailed);
        EXPECT_EQ(s.error()->errorDescription(),
                  QStringLiteral("Scan failed: Cannot access directory: ") + dir.path() + QStringLiteral("/first"));
        // A failure keeps the last progress that was copied.
        EXPECT_EQ(s.scanProgress()->filesScanned, 10);
    }
    if (c.timing == Timing::cancelAfterLastEntry) {
        // A scan that still returned its result has its final progress copied
        // (the result itself is dropped); one that threw leaves the last copy.
        ASSERT_TRUE(s.scanProgress());
        EXPECT_EQ(s.scanProgress()->phase, c.ending == E::result ? ScanPhase::complete : ScanPhase::scanning);
    }
}

INSTANTIATE_TEST_SUITE_P(Timings, AppStateTransitionTest, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStateTest, CancelWithNoScanOnlyReturnsToLanding)
{
    AppState& s = makeState();
    s.setCurrentView(AppView::history);
    // Neither value changes, as no scan runs and no progress is shown. startScan(), in contrast,
    // clears the progress and notifies even if there was none.
    QSignalSpy scanning(&s, &AppState::isScanningChanged);
    QSignalSpy progress(&s, &AppState::scanProgressChanged);
    s.cancelScan();
    EXPECT_EQ(s.currentView(), AppView::landing);
    EXPECT_EQ(scanning.count(), 0);
    EXPECT_EQ(progress.count(), 0);
}

TEST_F(AppStateTest, LeavingTheScanningScreenStillEndsOnTheDashboard)
{
    AppState& s = makeState();
    s.startScan(folderUrl());
    FakeScanner& scanner = runUntilScanning(0);
    // The screen the user has moved to does not hold back the switch to the dashboard when the
    // scan ends.
    s.setCurrentView(AppView::history);
    scanner.release();
    ASSERT_TRUE(finish(s.currentScanTask()));
    EXPECT_EQ(s.currentView(), AppView::dashboard);
}

TEST_F(AppStateTest, AReplacedScanNeverWritesIntoTheNewScansScreen)
{
    // The first scanner ignores its flag and finishes with a result after the
    // second scan has started: neither its progress nor its result may show.
    plans = {Plan{.honoursCancel = false, .firstProgress = progressWith(1), .result = namedResult(QStringLiteral("first"))},
             Plan{.firstProgress = progressWith(500), .result = namedResult(QStringLiteral("second"))}};
    AppState& s = makeState();
    s.startScan(folderUrl(QStringLiteral("first")));
    FakeScanner& first = runUntilScanning(0);
    const auto firstTask = s.currentScanTask();
    s.startScan(folderUrl(QStringLiteral("second")));
    FakeScanner& second = runUntilScanning(1);
    EXPECT_EQ(s.scanProgress()->filesScanned, 500);

    QSignalSpy progress(&s, &AppState::scanProgressChanged);
    // Published into the dropped scanner while the second scan runs: if the state still copied
    // from it, the count would jump from 500 to 999999.
    first.publish(progressWith(999'999));
    first.release();
    // Waits for the first task to end while the second scanner is still held, so the late result
    // has had its chance to do harm before the checks.
    ASSERT_TRUE(finish(firstTask));
    EXPECT_EQ(s.scanProgress()->filesScanned, 500);
    EXPECT_EQ(s.currentView(), AppView::scanning);
    EXPECT_TRUE(s.isScanning());
    EXPECT_FALSE(s.currentResult());
    EXPECT_TRUE(s.scanHistory().empty());
    // The end of the first task must not clear the scanner that now belongs to the second.
    EXPECT_EQ(s.currentScanner().get(), &second);

    second.release();
    ASSERT_TRUE(finish(s.currentScanTask()));
    EXPECT_EQ(s.currentResult()->rootName, QStringLiteral("second"));
}

TEST_F(AppStateTest, QuittingDuringAScanCancelsAndWaitsForTheWorker)
{
    AppState& s = makeState();
    s.startScan(folderUrl());
    FakeScanner& scanner = runUntilScanning(0);
    const std::shared_ptr<FakeScanner> keep = scanners[0];
    // The scanner is not released, so destroying the state has to cancel it; otherwise waiting for
    // the worker would never end.
    state.reset();
    EXPECT_TRUE(keep->wasCancelled());
    EXPECT_TRUE(storedFiles().isEmpty());
    (void)scanner;
    // The worker's outcome was dropped with the state: nothing runs later.
    QCoreApplication::processEvents();
}

TEST_F(AppStateTest, QuittingBeforeTheTaskRunsCreatesNoScanner)
{
    AppState& s = makeState();
    s.startScan(folderUrl());
    // The task is still queued at this point. The turn of the event loop that follows would run it
    // if it outlived the state.
    state.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(scanners.empty());
}

TEST_F(AppStateTest, NotificationRules)
{
    AppState& s = makeState();
    QSignalSpy view(&s, &AppState::currentViewChanged);
    QSignalSpy picker(&s, &AppState::showFolderPickerChanged);
    QSignalSpy result(&s, &AppState::currentResultChanged);
    QSignalSpy error(&s, &AppState::errorChanged);
    QSignalSpy task(&s, &AppState::currentScanTaskChanged);

    // Flags and the screen value notify only on change.
    s.setCurrentView(AppView::landing);
    EXPECT_EQ(view.count(), 0);
    s.setCurrentView(AppView::history);
    s.setCurrentView(AppView::history);
    // Of the three calls so far only landing to history was a change, hence one signal.
    EXPECT_EQ(view.count(), 1);
    s.setShowFolderPicker(false);
    EXPECT_EQ(picker.count(), 0);
    s.setShowFolderPicker(true);
    s.setShowFolderPicker(true);
    EXPECT_EQ(picker.count(), 1);
    // Cancel with no task: absent over absent does not notify.
    s.cancelScan();
    // The picker and screen values above always exist, while the task is a pointer: null written
    // over null counts as no change.
    EXPECT_EQ(task.count(), 0);

    // Records and errors notify on every write, even unchanged.
    const AnalysisResult r = namedResult(QStringLiteral("same"));
    s.setCurrentResult(r);
    s.setCurrentResult(r);
    s.setCurrentResult(std::nullopt);
    s.setCurrentResult(std::nullopt);
    // Four writes, four signals, though the second and the fourth changed nothing.
    EXPECT_EQ(result.count(), 4);
    const AppError e(AppError::Kind::scanFailed, QStringLiteral("x"));
    s.setError(e);
    s.setError(e);
    s.setError(std::nullopt);
    EXPECT_EQ(error.count(), 3);
}

TEST_F(AppStateTest, ScanSignalsFollowTheFlow)
{
    AppState& s = makeState();
    QSignalSpy scanning(&s, &AppState::isScanningChanged);
    QSignalSpy progress(&s, &AppState::scanProgressChanged);
    QSignalSpy task(&s, &AppState::currentScanTaskChanged);
    QSignalSpy scanner(&s, &AppState::currentScannerChanged);
    QSignalSpy history(&s, &AppState::scanHistoryChanged);

    s.startScan(folderUrl());
    EXPECT_EQ(scanning.count(), 1);
    EXPECT_EQ(progress.count(), 1);  // cleared, which notifies although it was absent
    EXPECT_EQ(task.count(), 1);
    FakeScanner& fake = runUntilScanning(0);
    // The scanner is announced only once the task has run and made it, not by startScan() itself.
    EXPECT_EQ(scanner.count(), 1);
    fake.release();
    ASSERT_TRUE(finish(s.currentScanTask()));
    // Once for the start and once for the end; the scanner's two signals are likewise its setting
    // and its clearing.
    EXPECT_EQ(scanning.count(), 2);
    EXPECT_EQ(scanner.count(), 2);
    // The history grows when the save ends, so this count depends on finish() having waited for
    // the save too.
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(task.count(), 1);  // the ended task stays in place
}

TEST_F(AppStateTest, SameResultScannedTwiceIsListedTwiceAndDeletedAtOnce)
{
    // Both plans copy this one record, so both results carry the same id. The file name comes from
    // the id, so the two saves share one file while the history lists two entries.
    const AnalysisResult same = namedResult(QStringLiteral("twice"));
    Plan plan;
    plan.result = same;
    plans = {plan, plan};
    AppState& s = makeState();
    for (size_t i = 0; i < 2; ++i) {
        s.startScan(folderUrl());
        runUntilScanning(i).release();
        ASSERT_TRUE(finish(s.currentScanTask()));
    }
    ASSERT_EQ(s.scanHistory().size(), 2u);

    // One call has to remove both entries, because the single file behind them is gone.
    s.deleteResult(same);
    EXPECT_TRUE(s.scanHistory().empty());
    EXPECT_TRUE(storedFiles().isEmpty());
    // The result on show stays on show.
    ASSERT_TRUE(s.currentResult());
    EXPECT_EQ(s.currentResult()->id, same.id);
    EXPECT_FALSE(s.error());
}

}  // namespace

namespace {

// Turns the history folder into a plain file, so that every later write fails.
void breakFolder(const QString& folder)
{
    // The folder must go first: a file cannot be created under a name that a folder still holds.
    QDir(folder).removeRecursively();
    QFile file(folder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST_F(AppStateTest, StoredResultsLoadNewestFirstWithNothingOnShow)
{
    AnalysisResult older = namedResult(QStringLiteral("older"));
    older.scanDate = QDateTime::currentDateTimeUtc().addDays(-3);
    AnalysisResult newer = namedResult(QStringLiteral("newer"));
    // Saved oldest first, so the order expected below cannot come from the order of saving; it has
    // to come from the scan dates.
    store->save(older);
    store->save(newer);
    AppState& s = makeState();
    ASSERT_EQ(s.scanHistory().size(), 2u);
    EXPECT_EQ(s.scanHistory()[0].id, newer.id);
    EXPECT_EQ(s.scanHistory()[1].id, older.id);
    EXPECT_FALSE(s.currentResult());
    EXPECT_FALSE(s.error());
}

TEST_F(AppStateTest, OpeningAStoredResultShowsACopyOnTheDashboard)
{
    AnalysisResult older = namedResult(QStringLiteral("older"));
    older.scanDate = QDateTime::currentDateTimeUtc().addDays(-3);
    store->save(older);
    store->save(namedResult(QStringLiteral("newer")));
    AppState& s = makeState();
    ASSERT_EQ(s.scanHistory().size(), 2u);
    QSignalSpy resultSpy(&s, &AppState::currentResultChanged);
    QSignalSpy viewSpy(&s, &AppState::currentViewChanged);

    // Opened straight from the history entry, as the screens do.
    s.openResult(s.scanHistory()[1]);
    ASSERT_TRUE(s.currentResult());
    EXPECT_EQ(s.currentResult()->id, older.id);
    EXPECT_EQ(s.currentView(), AppView::dashboard);
    EXPECT_EQ(resultSpy.count(), 1);
    EXPECT_EQ(viewSpy.count(), 1);

    // The one on show opened again: still shown, readers told again.
    s.openResult(*s.currentResult());
    // The argument was a reference to the very record being replaced, so openResult() must still
    // end up with the record intact.
    EXPECT_EQ(s.currentResult()->id, older.id);
    // A record notifies on every write, while the screen was already the dashboard and stays at
    // one signal.
    EXPECT_EQ(resultSpy.count(), 2);
    EXPECT_EQ(viewSpy.count(), 1);
    EXPECT_EQ(s.scanHistory().size(), 2u);
    EXPECT_FALSE(s.error());
}

TEST_F(AppStateTest, AnUnreadableHistoryFolderLeavesAnEmptyHistoryAndTheLoadAlert)
{
    // A plain file stands where the history's parent folder should be. No folder can be made below
    // it, even by a user whom permission bits would not stop.
    const QString blocker = dir.path() + QStringLiteral("/blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Swapped before the state is made, as the state keeps a plain pointer to the store and loads
    // from it at once.
    store = std::make_unique<PersistenceService>(blocker + QStringLiteral("/history"));
    AppState& s = makeState();
    EXPECT_TRUE(s.scanHistory().empty());
    EXPECT_EQ(s.currentView(), AppView::landing);
    ASSERT_TRUE(s.error());
    EXPECT_EQ(s.error()->kind(), AppError::Kind::loadFailed);
    EXPECT_TRUE(s.error()->errorDescription().startsWith(QStringLiteral("Failed to load: Storage directory not accessible: ")))
        << s.error()->errorDescription().toStdString();
    // Kept to show that the later save fails with the same words; only the text in front differs.
    const QString reason = s.error()->underlyingDescription();

    // The application works on; the scan's result is shown, its save fails for the same reason.
    s.setError(std::nullopt);
    s.startScan(folderUrl());
    runUntilScanning(0).release();
    ASSERT_TRUE(finish(s.currentScanTask()));
    EXPECT_EQ(s.currentView(), AppView::dashboard);
    ASSERT_TRUE(s.error());
    EXPECT_EQ(s.error()->errorDescription(), QStringLiteral("Failed to save: ") + reason);
}

TEST_F(AppStateTest, AFailedSaveKeepsTheResultOnShowButOutOfTheHistory)
{
    AppState& s = makeState();
    // Broken only after the state has loaded its history, so the save is the one step that fails
    // and no load alert gets in the way.
    breakFolder(historyFolder);
    s.startScan(folderUrl());
    runUntilScanning(0).release();
    ASSERT_TRUE(finish(s.currentScanTask()));

    ASSERT_TRUE(s.currentResult());
    EXPECT_EQ(s.currentResult()->rootName, QStringLiteral("scanned"));
    EXPECT_EQ(s.currentView(), AppView::dashboard);
    EXPECT_FALSE(s.isScanning());
    EXPECT_TRUE(s.scanHistory().empty());
    ASSERT_TRUE(s.error());
    EXPECT_EQ(s.error()->kind(), AppError::Kind::saveFailed);
}

// A scan or a save for which the system gives no thread (a process-count or
// address-space limit) fails in the system's words, as any other failure of
// theirs; the application goes on.
TEST_F(AppStateTest, NoThreadForTheScanShowsTheScanFailedAlert)
{
    AppState& s = makeState();
    // 0 makes the next start of a worker thread fail; -1 ends that.
    platform::WorkerThread::failStartsAfter(0);
    s.startScan(folderUrl());
    const bool ended = processEventsUntil([&] { return s.currentScanTask() && s.currentScanTask()->hasFinished(); });
    // Put back before the ASSERT, because a failed ASSERT leaves the test at once and later tests
    // would then get no threads.
    platform::WorkerThread::failStartsAfter(-1);
    ASSERT_TRUE(ended);
    EXPECT_EQ(s.currentView(), AppView::landing);
    EXPECT_FALSE(s.isScanning());
    EXPECT_FALSE(s.currentScanner());
    ASSERT_TRUE(s.error());
    EXPECT_EQ(s.error()->kind(), AppError::Kind::scanFailed);
    // The system's text for EAGAIN, the error with which the creation of a thread is refused.
    EXPECT_EQ(s.error()->errorDescription(), QStringLiteral("Scan failed: Resource temporarily unavailable"));

    s.setError(std::nullopt);
    s.startScan(folderUrl());
    runUntilScanning(1).release();  // the refused scan had its scanner made
    ASSERT_TRUE(finish(s.currentScanTask()));
    EXPECT_EQ(s.currentView(), AppView::dashboard);
    EXPECT_FALSE(s.error());
}

TEST_F(AppStateTest, NoThreadForTheSaveKeepsTheResultOnShowAndTheNextSaveWorks)
{
    AppState& s = makeState();
    s.startScan(folderUrl());
    FakeScanner& first = runUntilScanning(0);
    platform::WorkerThread::failStartsAfter(0);  // the scan has its thread; its save gets none
    first.release();
    // The answer is kept so that thread starts can be put back before it is asserted. The task
    // itself still finishes, as only the save was refused.
    const bool ended = finish(s.currentScanTask());
    platform::WorkerThread::failStartsAfter(-1);
    ASSERT_TRUE(ended);
    EXPECT_EQ(s.currentView(), AppView::dashboard);
    ASSERT_TRUE(s.currentResult());
    EXPECT_TRUE(s.scanHistory().empty());
    EXPECT_TRUE(storedFiles().isEmpty());
    ASSERT_TRUE(s.error());
    EXPECT_EQ(s.error()->errorDescription(), QStringLiteral("Failed to save: Resource temporarily unavailable"));

    s.setError(std::nullopt);
    s.startScan(folderUrl());
    runUntilScanning(1).release();
    ASSERT_TRUE(finish(s.currentScanTask()));
    EXPECT_FALSE(s.error());
    EXPECT_EQ(s.scanHistory().size(), 1u);
    // One file after two scans: the refused save is not made up for later.
    EXPECT_EQ(storedFiles().size(), 1);
}

TEST_F(AppStateTest, ASuccessfulScanWritesItsFile)
{
    AppState& s = makeState();
    s.startScan(folderUrl());
    runUntilScanning(0).release();
    ASSERT_TRUE(finish(s.currentScanTask()));
    // The name is "scan_", the id in upper case without braces, and ".json".
    EXPECT_EQ(storedFiles(), QStringList{QStringLiteral("scan_%1.json").arg(s.currentResult()->id.toString(QUuid::WithoutBraces).toUpper())});
}

// The dashboard shows as soon as the scan ends; the history (or the alert of a
// failed save) follows when the save on its worker ends.
TEST_F(AppStateTest, TheDashboardShowsBeforeTheSaveEnds)
{
    for (const bool saveFails : {false, true}) {
        SCOPED_TRACE(saveFails ? "failed save" : "saved");
        // Emptied so that each round's scanner is number 0 again, as runUntilScanning(0) expects.
        scanners.clear();
        AppState& s = makeState();
        if (saveFails)
            breakFolder(historyFolder);
        QStringList order;
        bool savingOnDashboard = false;
        // A value neither round can give, so a dashboard signal that never came would show as 99
        // instead of passing as 0.
        size_t historyOnDashboard = 99;
        QObject::connect(&s, &AppState::currentResultChanged, [&] { order << QStringLiteral("result"); });
        QObject::connect(&s, &AppState::isScanningChanged, [&] { order << QStringLiteral("scanning"); });
        QObject::connect(&s, &AppState::currentViewChanged, [&] {
            order << QStringLiteral("view");
            if (s.currentView() == AppView::dashboard) {
                // Read inside the signal, at the moment the screen changes: the save must already
                // be under way and its entry not yet listed.
                savingOnDashboard = s.isSaving();
                historyOnDashboard = s.scanHistory().size();
            }
        });
        QObject::connect(&s, &AppState::currentScannerChanged, [&] { order << QStringLiteral("scanner"); });
        QObject::connect(&s, &AppState::scanHistoryChanged, [&] { order << QStringLiteral("history"); });
        QObject::connect(&s, &AppState::errorChanged, [&] { order << QStringLiteral("error"); });

        s.startScan(folderUrl());
        runUntilScanning(0).release();
        ASSERT_TRUE(finish(s.currentScanTask()));
        EXPECT_TRUE(savingOnDashboard);
        EXPECT_EQ(historyOnDashboard, 0u);
        // Cuts off the signals of the start of the scan. What is left begins with the result,
        // which must be in place before the screen that shows it, and ends with the outcome of the
        // save.
        const QStringList end = order.mid(order.indexOf(QStringLiteral("result")));
        EXPECT_EQ(end, (QStringList{QStringLiteral("result"), QStringLiteral("scanning"), QStringLiteral("view"),
                                    QStringLiteral("scanner"), saveFails ? QStringLiteral("error") : QStringLiteral("history")}));
        EXPECT_EQ(s.currentView(), AppView::dashboard);
        EXPECT_EQ(s.scanHistory().size(), saveFails ? 0u : 1u);
        EXPECT_EQ(bool(s.error()), saveFails);
        // Destroyed before the store is replaced below, as it holds a plain pointer to the old
        // one.
        state.reset();
        // After a good round the history is a folder, after a broken one a plain file. This line
        // and the next each remove one kind and do nothing for the other, so the new store starts
        // empty.
        QDir(historyFolder).removeRecursively();
        QFile::remove(historyFolder);
        store = std::make_unique<PersistenceService>(historyFolder);
    }
}

// Quitting as the dashboard appears: the save still running is let finish.
TEST_F(AppStateTest, QuittingWhileASaveRunsLetsItFinish)
{
    AppState& s = makeState();
    s.startScan(folderUrl());
    runUntilScanning(0).release();
    const std::shared_ptr<ScanTask> task = s.currentScanTask();
    // Waits for the task alone and not through finish(), which would also wait for the save that
    // should still be open to interruption here.
    ASSERT_TRUE(processEventsUntil([&] { return task->hasFinished(); }));
    // Read before the reset, after which `s` refers to a destroyed object.
    const QUuid id = s.currentResult()->id;
    state.reset();
    EXPECT_EQ(storedFiles(), QStringList{PersistenceService::fileName(id)});
    // A second service reads the file back, which shows that it is complete and not merely
    // present.
    PersistenceService reopened(historyFolder);
    const std::vector<AnalysisResult> stored = reopened.loadHistory();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, id);
}

TEST_F(AppStateTest, AFailedDeleteKeepsTheHistory)
{
    AppState& s = makeState();
    s.startScan(folderUrl());
    runUntilScanning(0).release();
    ASSERT_TRUE(finish(s.currentScanTask()));
    ASSERT_EQ(s.scanHistory().size(), 1u);

    // Broken only after a good save, so there is an entry in the history whose removal can fail.
    breakFolder(historyFolder);
    s.deleteResult(s.scanHistory()[0]);
    // The entry stays because the store could not delete its record; the list must not claim a
    // removal that did not happen.
    EXPECT_EQ(s.scanHistory().size(), 1u);
    ASSERT_TRUE(s.error());
    // A failed delete is reported under the same kind as a failed save.
    EXPECT_EQ(s.error()->kind(), AppError::Kind::saveFailed);
}

}  // namespace
