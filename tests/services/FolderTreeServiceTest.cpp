// The service around the builder: its observable fields, builds on worker
// threads, cancellation, superseded builds and destruction mid-build. Builds
// are held at known points through the stage hook and latches.
#include "services/FolderTreeService.h"
#include "services/FolderTreeBuilder.h"
#include "services/FolderTreeFixture.h"
#include "platform/WorkerThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using foldertree::makeTree;
using foldertree::render;
using Phase = FolderTreeProgress::Phase;
using Outcome = FolderTreeService::Outcome;

namespace {

// Runs the event loop until `done` holds; false when that took unreasonably long.
bool runUntil(const std::function<bool()>& done)
{
    // Set by the guard timer after 30 seconds. Without it a build that never reports would hang
    // the whole test run in the loop below.
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { timedOut = true; });
    guard.start(30000);
    // The condition is tested before the first wait, so one that already holds returns without
    // handling any event. WaitForMoreEvents sleeps until something arrives, and the guard's
    // timeout is itself an event, so the sleep ends at the latest then.
    while (!done() && !timedOut)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Asked once more rather than returning !timedOut, so a condition that comes true in the same
    // round as the timeout still counts as reached.
    return done();
}

// Everything the service tells its observers, with the values read in the slot.
struct Observer {
    // The slots capture this and have no context object, so an Observer must stay at its address
    // for as long as the service can signal.
    explicit Observer(FolderTreeService& service)
    {
        QObject::connect(&service, &FolderTreeService::progressChanged, [this, &service] {
            // A functor connected without a context runs directly in the emitting thread, so this
            // tests where the signal was emitted. Once false, the flag stays false.
            onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
            progress.push_back(*service.progress());
        });
        QObject::connect(&service, &FolderTreeService::isBuildingChanged, [this, &service] {
            onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
            building.push_back(service.isBuilding());
        });
        QObject::connect(&service, &FolderTreeService::isCancelledChanged, [this, &service] {
            onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
            cancelled.push_back(service.isCancelled());
        });
    }
    std::vector<FolderTreeProgress> progress;
    std::vector<bool> building;
    std::vector<bool> cancelled;
    bool onGuiThread = true;
};

class FolderTreeServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Sums used below: a holds 10 + 5 = 15 in two files, b holds 7 plus 3 from b/c = 10 in
        // two, and j adds 1, giving the root 26 bytes in 5 files. There are three folders below
        // the root.
        makeTree(m_dir.bytes(), {"a/f=10", "a/g=5", "b/h=7", "b/c/i=3", "j=1"});
    }
    QString root() const { return m_dir.path(); }

private:
    foldertree::ScratchDir m_dir;
};

}  // namespace

TEST_F(FolderTreeServiceTest, BuildPublishesOnTheGuiThreadAndHandsBackTheTree)
{
    FolderTreeService service;
    Observer seen(service);
    EXPECT_FALSE(service.progress().has_value());
    EXPECT_FALSE(service.isBuilding());

    // The flags notify only on change.
    service.setCancelled(true);
    // The repeated call must add no second entry to seen.cancelled.
    service.setCancelled(true);
    EXPECT_EQ(seen.cancelled, std::vector<bool>{true});

    std::optional<Outcome> outcome;
    const quint64 generation = service.buildTree(root(), 99, nullptr, [&](Outcome o) { outcome = std::move(o); });
    // Before buildTree returns: the flag cleared, building set, the first progress out.
    EXPECT_EQ(seen.cancelled, (std::vector<bool>{true, false}));
    EXPECT_EQ(seen.building, std::vector<bool>{true});
    // Records from the worker arrive through the event loop, which has not run since buildTree was
    // called, so exactly one record can be seen here however far the worker has got.
    ASSERT_EQ(seen.progress.size(), 1u);
    EXPECT_EQ(seen.progress[0].phase, Phase::enumerating);
    EXPECT_EQ(seen.progress[0].processedItems, 0);
    EXPECT_EQ(seen.progress[0].currentFolder, root());

    ASSERT_TRUE(runUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->generation, generation);
    EXPECT_FALSE(outcome->error.has_value());
    ASSERT_TRUE(outcome->tree.has_value());
    // Children are sorted by size, largest first, while colours follow the listing order: a is
    // blue as the first folder, b green as the second. Within b the colours start again, so c is
    // blue.
    EXPECT_EQ(render(*outcome->tree), QStringLiteral("* 26/5 blue [a 15/2 blue, b 10/2 green [c 3/1 blue]]"));
    EXPECT_EQ(seen.building, (std::vector<bool>{true, false}));
    EXPECT_TRUE(seen.onGuiThread);
    // The folder count of the scan plays no part: N comes from the build's own walk.
    const FolderTreeProgress& last = seen.progress.back();
    EXPECT_EQ(last.phase, Phase::complete);
    EXPECT_EQ(last.totalItems, 3);
    // One more than totalItems, because the total leaves out the root while the processed count
    // includes it.
    EXPECT_EQ(last.processedItems, 4);
    for (const FolderTreeProgress& p : seen.progress)
        EXPECT_EQ(p.startTime, seen.progress.front().startTime);
    EXPECT_EQ(service.progress()->phase, Phase::complete);  // kept after the build
}

// A window too busy to take each progress as it comes is handed the newest
// one when it gets to it, never a queue of every one the build published: a
// tree of five hundred folders publishes a few hundred times, and a window
// that wakes only once the build is done sees its first progress and then
// the finished one.
TEST_F(FolderTreeServiceTest, AWindowBusyDuringTheBuildIsHandedOnlyTheNewestProgress)
{
    foldertree::ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::string> entries;
    for (int i = 0; i < 500; ++i)
        entries.push_back("d" + std::to_string(i) + "/f=1");
    makeTree(dir.bytes(), entries);
    FolderTreeService service;
    Observer seen(service);
    std::latch done(1);
    service.setStageHook([&](Phase p, const std::atomic<bool>&) {
        if (p == Phase::complete)
            done.count_down();
    });
    std::optional<Outcome> outcome;
    service.buildTree(dir.path(), 0, nullptr, [&](Outcome o) { outcome = std::move(o); });
    done.wait();  // the window takes no event meanwhile
    ASSERT_TRUE(runUntil([&] { return outcome.has_value(); }));
    ASSERT_EQ(seen.progress.size(), 2u);
    EXPECT_EQ(seen.progress[0].phase, Phase::enumerating);
    EXPECT_EQ(seen.progress[1].phase, Phase::complete);
    EXPECT_EQ(seen.progress[1].processedItems, 501);
    ASSERT_TRUE(outcome->tree.has_value());
    EXPECT_EQ(outcome->tree->childFolders.size(), 500u);
}

// With no thread for the build, or none for its walk, the build ends with
// the system's words; with two (the build's and one reader) it gives the
// whole tree.
TEST_F(FolderTreeServiceTest, RefusedThreadsEndTheBuildInTheSystemsWordsOrLeaveTheTreeWhole)
{
    // With 0 the build's own thread is refused. With 1 the build starts but gets no reader for its
    // walk. With 2 it has one reader, which is enough for a whole tree.
    for (int starts : {0, 1, 2}) {
        SCOPED_TRACE(starts);
        FolderTreeService service;
        std::optional<Outcome> outcome;
        platform::WorkerThread::failStartsAfter(starts);
        service.buildTree(root(), 3, nullptr, [&](Outcome o) { outcome = std::move(o); });
        const bool ended = runUntil([&] { return outcome.has_value(); });
        // Switched off before the assertion: a failing ASSERT leaves the test at once, and the
        // refusal would then carry over to threads started by later tests.
        platform::WorkerThread::failStartsAfter(-1);
        ASSERT_TRUE(ended);
        EXPECT_FALSE(service.isBuilding());
        if (starts == 2) {
            ASSERT_TRUE(outcome->tree.has_value());
            EXPECT_EQ(render(*outcome->tree), QStringLiteral("* 26/5 blue [a 15/2 blue, b 10/2 green [c 3/1 blue]]"));
            continue;
        }
        ASSERT_TRUE(outcome->error.has_value());
        EXPECT_EQ(outcome->error->kind(), FolderTreeError::Kind::failed);
        EXPECT_EQ(outcome->error->description(), QStringLiteral("Resource temporarily unavailable"));
    }
}

TEST_F(FolderTreeServiceTest, CancelAtEitherStage)
{
    for (Phase stage : {Phase::enumerating, Phase::building}) {
        SCOPED_TRACE(rawValue(stage).toStdString());
        FolderTreeService service;
        Observer seen(service);
        // The worker counts reached down and then blocks on go, so the test can act while the
        // build stands exactly at the chosen stage. Each latch has a count of one, so the hook may
        // see that stage only once per build.
        std::latch reached(1);
        std::latch go(1);
        service.setStageHook([&](Phase p, const std::atomic<bool>&) {
            if (p == stage) {
                reached.count_down();
                go.wait();
            }
        });
        std::optional<Outcome> outcome;
        service.buildTree(root(), 0, nullptr, [&](Outcome o) { outcome = std::move(o); });
        reached.wait();
        if (stage == Phase::building) {  // the stage's first record was posted before the hook
            // The wait on reached blocked this thread without running events, so the posted record
            // is still in the queue. It has to be delivered before the records are counted, or it
            // would look like one published after the cancel.
            ASSERT_TRUE(runUntil([&] { return seen.progress.back().phase == Phase::building; }));
        }
        const size_t published = seen.progress.size();
        // Set while the worker is still held, so the flag is already there when the build goes on.
        service.setCancelled(true);
        go.count_down();
        ASSERT_TRUE(runUntil([&] { return outcome.has_value(); }));

        ASSERT_TRUE(outcome->error.has_value());
        EXPECT_EQ(outcome->error->kind(), FolderTreeError::Kind::cancelled);
        EXPECT_FALSE(outcome->tree.has_value());
        EXPECT_EQ(seen.progress.size(), published);  // nothing after the cancel
        EXPECT_EQ(seen.progress.back().phase, stage);
        EXPECT_EQ(seen.progress.back().processedItems, 0);
        EXPECT_FALSE(service.isBuilding());
        EXPECT_TRUE(service.isCancelled());  // stays set until the next build
        EXPECT_EQ(seen.building, (std::vector<bool>{true, false}));
    }
}

TEST_F(FolderTreeServiceTest, CancelledBuildStaysDeadWhenTheNextOneStarts)
{
    foldertree::ScratchDir other;
    makeTree(other.bytes(), {"x/y=4"});

    FolderTreeService service;
    Observer seen(service);
    std::latch firstHeld(1);
    std::latch releaseFirst(1);
    std::latch firstEnded(1);
    std::latch secondHeld(1);
    std::latch releaseSecond(1);
    std::atomic<int> builds{0};
    // The hook runs on the thread of the build it reports, so a thread-local number tells the two
    // builds apart. It is assigned at the enumerating stage, before any branch that compares it.
    thread_local int myBuild = 0;
    service.setStageHook([&](Phase p, const std::atomic<bool>&) {
        if (p == Phase::enumerating)
            myBuild = ++builds;
        if (myBuild == 1 && p == Phase::building) {
            firstHeld.count_down();
            releaseFirst.wait();
        } else if (myBuild == 1 && p == Phase::complete) {
            firstEnded.count_down();
        } else if (myBuild == 2 && p == Phase::enumerating) {
            secondHeld.count_down();
            releaseSecond.wait();
        }
    });

    int firstCompletions = 0;
    std::optional<Outcome> second;
    const quint64 g1 = service.buildTree(root(), 0, nullptr, [&](Outcome) { ++firstCompletions; });
    // The first build must have taken number 1 and be standing in its building stage before the
    // second starts. Otherwise the numbering, and with it the choice of latches, could be swapped.
    firstHeld.wait();
    // The owner cancels, then at once starts another build, which clears the flag.
    service.setCancelled(true);
    const quint64 g2 = service.buildTree(other.path(), 0, nullptr, [&](Outcome o) { second = std::move(o); });
    EXPECT_NE(g1, g2);
    EXPECT_FALSE(service.isCancelled());
    // buildTree publishes its first record before it returns, so the last record so far is the
    // second build's opening one. From this index on, no record of the first build may appear.
    const size_t secondStart = seen.progress.size() - 1;
    const QDateTime secondTime = seen.progress.back().startTime;
    EXPECT_EQ(seen.progress.back().currentFolder, other.path());

    // The first build runs on to its end while the second is held.
    releaseFirst.count_down();
    // Needs the hook to report the complete stage for a cancelled build too, or this wait would
    // not return. With the second build still held, whatever the first one posts is in the queue
    // before the second can finish.
    firstEnded.wait();
    secondHeld.wait();
    releaseSecond.count_down();
    ASSERT_TRUE(runUntil([&] { return second.has_value(); }));

    EXPECT_EQ(firstCompletions, 0);
    ASSERT_TRUE(second->tree.has_value());
    EXPECT_EQ(second->generation, g2);
    EXPECT_EQ(render(*second->tree), QStringLiteral("* 4/1 blue [x 4/1 blue]"));
    for (size_t i = secondStart; i < seen.progress.size(); ++i)
        EXPECT_EQ(seen.progress[i].startTime, secondTime) << i;
    EXPECT_EQ(seen.progress.back().phase, Phase::complete);
    EXPECT_EQ(seen.progress.back().totalItems, 1);
    // One build after the other without a gap: building is set once and cleared once.
    EXPECT_EQ(seen.building, (std::vector<bool>{true, false}));
}

TEST_F(FolderTreeServiceTest, SecondBuildWhileTheFirstRuns)
{
    FolderTreeService service;
    std::latch held(1);
    std::latch release(1);
    std::latch firstEnded(1);
    std::atomic<int> builds{0};
    thread_local int myBuild = 0;
    service.setStageHook([&](Phase p, const std::atomic<bool>& cancelled) {
        // The assignment inside the condition runs only at the enumerating stage and gives the
        // build its number. The second build gets 2 here and passes through both branches without
        // waiting.
        if (p == Phase::enumerating && (myBuild = ++builds) == 1) {
            held.count_down();
            release.wait();
            EXPECT_TRUE(cancelled.load());  // superseded by then
        } else if (myBuild == 1 && p == Phase::complete) {
            firstEnded.count_down();
        }
    });
    std::vector<Outcome> outcomes;
    service.buildTree(root(), 0, nullptr, [&](Outcome o) { outcomes.push_back(std::move(o)); });
    held.wait();
    // No setCancelled call here: starting another build is enough to cancel the running one, which
    // the hook checks after its release.
    const quint64 g2 = service.buildTree(root(), 0, nullptr, [&](Outcome o) { outcomes.push_back(std::move(o)); });
    release.count_down();
    firstEnded.wait();
    ASSERT_TRUE(runUntil([&] { return !service.isBuilding(); }));
    // Both completions append to the same vector, so a single entry proves that the superseded
    // build's completion was dropped.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].generation, g2);
    EXPECT_TRUE(outcomes[0].tree.has_value());
}

TEST_F(FolderTreeServiceTest, DestroyedContextDropsTheCompletionButNotTheFlag)
{
    FolderTreeService service;
    auto context = std::make_unique<QObject>();
    std::latch held(1);
    std::latch release(1);
    service.setStageHook([&](Phase p, const std::atomic<bool>&) {
        if (p == Phase::building) {
            held.count_down();
            release.wait();
        }
    });
    bool called = false;
    service.buildTree(root(), 0, context.get(), [&](Outcome) { called = true; });
    held.wait();
    // Destroyed while the worker is held, so the context is certainly gone before the build can
    // finish.
    context.reset();
    release.count_down();
    // The completion cannot serve as the end signal in this test, so the building flag is awaited.
    // It must still be cleared although nobody receives the outcome.
    ASSERT_TRUE(runUntil([&] { return !service.isBuilding(); }));
    EXPECT_FALSE(called);
    EXPECT_EQ(service.progress()->phase, Phase::complete);
}

TEST_F(FolderTreeServiceTest, DestroyedMidBuild)
{
    for (Phase stage : {Phase::enumerating, Phase::building}) {
        SCOPED_TRACE(rawValue(stage).toStdString());
        auto service = std::make_unique<FolderTreeService>();
        std::latch held(1);
        std::atomic<bool> sawCancel{false};
        service->setStageHook([&](Phase p, const std::atomic<bool>& cancelled) {
            if (p != stage)
                return;
            // The hook uses held and sawCancel, which live for one round of the loop. This works
            // because resetting the service returns only after the worker has ended.
            held.count_down();
            // Held until the destructor cancels the build.
            while (!cancelled.load())
                std::this_thread::yield();
            sawCancel = true;
        });
        bool called = false;
        service->buildTree(root(), 0, nullptr, [&](Outcome) { called = true; });
        held.wait();
        service.reset();  // cancels and waits for the worker
        EXPECT_TRUE(sawCancel.load());
        // Gives a completion that might still be queued its chance to run, so that the check below
        // means more than that no events were handled.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(called);
    }
}
