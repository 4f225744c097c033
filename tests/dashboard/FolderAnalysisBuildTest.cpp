// The folder analysis section and the dashboard with the real folder-tree
// builder on small trees in a temporary folder.
#include "state/AppState.h"
#include "dashboard/DashboardView.h"
#include "dashboard/FolderAnalysisSection.h"
#include "dashboard/FolderBarChartView.h"
#include "services/FolderTreeService.h"
#include "services/PersistenceService.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using Presentation = FolderAnalysisRules::Presentation;
using Phase = FolderTreeProgress::Phase;
// An upper bound, not a delay: qWaitFor returns as soon as its condition holds, so the full 20
// seconds pass only when a test fails.
constexpr int kWaitMs = 20000;

// Holds every build at the start of its first stage until released or cancelled.
struct Gate {
    // Guards released alone. The two counters are atomic, so the test thread can read them without
    // taking the lock.
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    // Counts the builds that have reached the hook's first stage. A test waits for 1 or 2 here to
    // know that a worker is held inside the hook before it cancels or destroys anything.
    std::atomic<int> entered{0};
    std::atomic<int> left{0};

    void release()
    {
        {
            // The flag changes under the mutex, so a worker cannot check it, miss the change and
            // then go to sleep.
            std::lock_guard lock(mutex);
            released = true;
        }
        cv.notify_all();
    }
    FolderTreeService::StageHook hook()
    {
        // The lambda keeps a pointer to this gate, so the gate must outlive any build that can
        // still call it. The tests declare it before the service or view, which are therefore
        // destroyed first.
        return [this](Phase phase, const std::atomic<bool>& cancelled) {
            if (phase != Phase::enumerating)
                return;
            ++entered;
            std::unique_lock lock(mutex);
            // A cancellation only sets the atomic and notifies nobody here, so the wait wakes
            // every 2 ms to look at it. An unbounded wait would hold a cancelled worker until
            // release().
            while (!released && !cancelled.load())
                cv.wait_for(lock, std::chrono::milliseconds(2));
            ++left;
        };
    }
};

struct Fixture {
    QTemporaryDir data;
    // Member order matters: the store is built from the path of data, and the state takes a
    // pointer to the store, so each must come after what it uses.
    PersistenceService store{data.path()};
    AppState state{AppState::Dependencies{{}, &store}};
    QTemporaryDir tree;

    // Root, a, a/x and b make four folders with 100 + 50 + 10 = 160 bytes, the figures that
    // result() reports.
    Fixture()
    {
        const QString root = tree.path();
        QDir().mkpath(root + "/a/x");
        QDir().mkpath(root + "/b");
        testsupport::writeFile(root + "/a/one.bin", 100);
        testsupport::writeFile(root + "/a/x/two.bin", 50);
        testsupport::writeFile(root + "/b/three.bin", 10);
    }
    AnalysisResult result() const
    {
        AnalysisResult r;
        r.rootPath = tree.path();
        r.rootName = QDir(tree.path()).dirName();
        r.totalSize = 160;
        r.folderCount = 4;
        return r;
    }
};

TEST(FolderAnalysisBuild, ABuildGivesTheDashboardItsTreeAndTheChartItsFolders)
{
    Fixture f;
    DashboardView view(f.state, f.result());
    view.show();
    FolderAnalysisSection* section = view.folderAnalysis();
    QTest::mouseClick(section->buildButton(), Qt::LeftButton);
    // The panel changes within the click itself, before the event loop has had a turn to report on
    // the build.
    EXPECT_EQ(section->presentation(), Presentation::progress);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->isLoading(); }, kWaitMs));

    ASSERT_TRUE(view.loadedFolderTree());
    EXPECT_EQ(view.loadedFolderTree()->path, f.tree.path());
    EXPECT_FALSE(view.result().folderTree);  // never written into the result
    EXPECT_EQ(section->presentation(), Presentation::tree);
    EXPECT_FALSE(section->loadError());
    auto* chart = section->treeContent()->findChild<FolderBarChartView*>();
    ASSERT_TRUE(chart);
    QStringList names;
    for (const FolderInfo& folder : chart->folders())
        names << folder.name;
    // Largest first: a has at least its own 100 bytes, x has 50 and b has 10. The root is left
    // out.
    EXPECT_EQ(names, QStringList({"a", "x", "b"}));
}

TEST(FolderAnalysisBuild, AnotherResultDuringABuildNeverGetsItsTree)
{
    Fixture f;
    Gate gate;
    DashboardView view(f.state, f.result());
    view.folderTreeService().setStageHook(gate.hook());
    FolderAnalysisSection* section = view.folderAnalysis();
    section->buildTreemap();
    // The worker now stands in the hook, so the change of result below is sure to meet a running
    // build.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered.load() == 1; }, kWaitMs));

    view.setResult(f.result());  // same folder, another id
    EXPECT_TRUE(view.folderTreeService().isCancelled());
    EXPECT_FALSE(section->isLoading());
    EXPECT_EQ(section->presentation(), Presentation::prompt);
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.folderTreeService().isBuilding(); }, kWaitMs));
    // Handles whatever the ended build may have queued, so that a late delivery would show in the
    // checks that follow.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.loadedFolderTree());
    EXPECT_EQ(section->presentation(), Presentation::prompt);
    EXPECT_FALSE(section->loadError());

    // The new result builds its own tree.
    section->buildTreemap();
    // The gate stays released, so this second build passes through the hook without waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->isLoading(); }, kWaitMs));
    EXPECT_TRUE(view.loadedFolderTree());
}

TEST(FolderAnalysisBuild, CancelThenBuildAgainKeepsTheNewBuildLoading)
{
    Fixture f;
    Gate gate;
    FolderTreeService service;
    service.setStageHook(gate.hook());
    int delivered = 0;
    FolderAnalysisSection section(f.result(), service, [&](FolderInfo) { ++delivered; });
    section.buildTreemap();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered.load() == 1; }, kWaitMs));
    section.cancelBuild();
    section.buildTreemap();
    // The gate is still closed, so the second build is held in the hook and cannot finish before
    // the checks on its loading state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered.load() == 2; }, kWaitMs));
    // The first build has stopped at its cancellation by now; its end reaches nobody.
    QCoreApplication::processEvents();
    EXPECT_TRUE(section.isLoading());
    EXPECT_EQ(section.presentation(), Presentation::progress);
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.isLoading(); }, kWaitMs));
    // Two builds were started, but only the second one, which was not cancelled, reaches the
    // callback.
    EXPECT_EQ(delivered, 1);
}

TEST(FolderAnalysisBuild, DestroyingTheSectionDuringABuildCancelsItAndNothingReachesIt)
{
    Fixture f;
    Gate gate;
    FolderTreeService service;
    service.setStageHook(gate.hook());
    int delivered = 0;
    auto section =
        std::make_unique<FolderAnalysisSection>(f.result(), service, [&](FolderInfo) { ++delivered; });
    section->buildTreemap();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered.load() == 1; }, kWaitMs));
    // The service outlives the section, so the test can still ask it about the cancellation and
    // wait for the worker.
    section.reset();
    EXPECT_TRUE(service.isCancelled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.isBuilding(); }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}

TEST(FolderAnalysisBuild, DestroyingTheDashboardDuringABuildStopsIt)
{
    Fixture f;
    Gate gate;
    auto view = std::make_unique<DashboardView>(f.state, f.result());
    view->folderTreeService().setStageHook(gate.hook());
    view->folderAnalysis()->buildTreemap();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered.load() == 1; }, kWaitMs));
    // Cancels the build and waits for its worker without a release from here.
    view.reset();
    // Checked with no wait and no events in between: the count is already 1 only if the destructor
    // itself waited for the worker to leave the hook.
    EXPECT_EQ(gate.left.load(), 1);
    QCoreApplication::processEvents();
}

}  // namespace
