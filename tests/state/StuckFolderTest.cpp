// A folder whose reading never answers, as on a network or FUSE mount whose
// server stopped: Cancel returns at once, a new scan works meanwhile, and
// destroying the application state and a folder-tree service whose workers
// are stuck returns within the stop bound. The stuck workers are abandoned;
// once the folder answers again they see their cancellation, read nothing
// more and touch nothing that was freed (run it under AddressSanitizer).
#include "support/BindMount.h"
#include "support/BlockingDirectoryReader.h"
#include "support/FakeScanner.h"
#include "support/TestSupport.h"

#include "services/FolderTreeService.h"
#include "services/Job.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

void makeFolderWithFiles(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/one/two")));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/three")));
    testsupport::writeFile(path + QStringLiteral("/top.dat"), 3000);
    testsupport::writeFile(path + QStringLiteral("/one/a.txt"), 200);
    testsupport::writeFile(path + QStringLiteral("/one/two/b.bin"), 5000);
    testsupport::writeFile(path + QStringLiteral("/three/c.jpg"), 700);
}

// Waits, with a generous bound (a hang check, not a timing), for `done`.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds bound = 30s)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// What a stuck shutdown left behind.
struct Quit {
    std::chrono::steady_clock::duration took{};
    int abandoned = 0;
};

// Scans `stuckRoot` until `stuckReaders(1)` says its worker is stuck,
// cancels, scans `other` to its end, starts a folder-tree build of
// `stuckRoot` until `stuckReaders(2)`, then destroys the service and the
// state as the application's shutdown does.
void quitWhileStuck(const QString& stuckRoot, const QString& other, const QString& historyFolder,
                    const std::function<bool(int)>& stuckReaders, Quit& quit)
{
    const int abandonedBefore = Job::abandonedRunning();
    auto store = std::make_unique<PersistenceService>(historyFolder);
    auto state = std::make_unique<AppState>(AppState::Dependencies{{}, store.get()});

    state->startScan(QUrl::fromLocalFile(stuckRoot));
    ASSERT_TRUE(waitFor([&] { return stuckReaders(1); }));
    state->cancelScan();
    EXPECT_EQ(state->currentView(), AppView::landing);
    EXPECT_FALSE(state->isScanning());
    EXPECT_FALSE(state->currentScanTask());

    // A new scan works while the old one is stuck.
    state->startScan(QUrl::fromLocalFile(other));
    ASSERT_TRUE(waitFor([&] { return state->currentView() == AppView::dashboard && !state->isSaving(); }));
    ASSERT_TRUE(state->currentResult());
    EXPECT_EQ(state->currentResult()->rootPath, other);
    EXPECT_EQ(state->currentResult()->fileCount, 4);
    EXPECT_EQ(state->scanHistory().size(), 1u);
    EXPECT_FALSE(state->error());

    auto trees = std::make_unique<FolderTreeService>();
    bool completed = false;
    trees->buildTree(stuckRoot, 0, nullptr, [&completed](FolderTreeService::Outcome) { completed = true; });
    ASSERT_TRUE(waitFor([&] { return stuckReaders(2); }));

    const auto started = std::chrono::steady_clock::now();
    {
        Job::ShutdownScope shutdown;
        trees.reset();
        state.reset();
    }
    quit.took = std::chrono::steady_clock::now() - started;
    quit.abandoned = Job::abandonedRunning() - abandonedBefore;
    // Nothing the abandoned workers still run on belongs to the store.
    store.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(completed);
}

TEST(StuckFolder, QuitReturnsWithinTheBoundAndTheAbandonedWorkersStopWhenTheFolderAnswers)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + QStringLiteral("/root");
    const QString other = dir.path() + QStringLiteral("/other");
    makeFolderWithFiles(root + QStringLiteral("/stuck"));
    makeFolderWithFiles(other);
    testsupport::writeFile(root + QStringLiteral("/beside.dat"), 100);

    const int abandonedBefore = Job::abandonedRunning();
    BlockingDirectoryReader reader(root + QStringLiteral("/stuck"));
    ASSERT_TRUE(reader.isValid());
    Quit quit;
    quitWhileStuck(root, other, dir.path() + QStringLiteral("/history"),
                   [&reader](int count) { return reader.blocked() >= count; }, quit);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_LT(quit.took, 5s);  // a hang check: the bound is Job::kStopWait
    // The scan and the build, each stuck in its read of the folder.
    EXPECT_EQ(quit.abandoned, 2);

    reader.release();
    ASSERT_TRUE(waitFor([&] { return Job::abandonedRunning() == abandonedBefore; }));
    // They saw their cancellation: not one subfolder was read after the release.
    EXPECT_EQ(reader.readsOfOtherFoldersAfterRelease(), 0);
    QCoreApplication::processEvents();
}

TEST(StuckFolder, ARealFuseMountWhoseServerStopped)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + QStringLiteral("/root");
    const QString source = dir.path() + QStringLiteral("/source");
    const QString other = dir.path() + QStringLiteral("/other");
    makeFolderWithFiles(source);
    makeFolderWithFiles(other);
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/mount")));
    testsupport::writeFile(root + QStringLiteral("/beside.dat"), 100);

    const int abandonedBefore = Job::abandonedRunning();
    Quit quit;
    {
        BindMount mount(source, root + QStringLiteral("/mount"));
        if (!mount.isMounted())
            GTEST_SKIP() << mount.problem().toStdString();
        mount.stop();
        quitWhileStuck(root, other, dir.path() + QStringLiteral("/history"),
                       [](int count) { return BindMount::threadsWaiting() >= count; }, quit);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_LT(quit.took, 5s);  // a hang check: the bound is Job::kStopWait
        EXPECT_EQ(quit.abandoned, 2);
        mount.resume();
        ASSERT_TRUE(waitFor([&] { return Job::abandonedRunning() == abandonedBefore; }));
    }
    QCoreApplication::processEvents();
}

}  // namespace
