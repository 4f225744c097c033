// The job under the scan and the folder-tree build: posts reach the receiver
// in order on its thread, nothing gets through a closed channel, and a job
// destroyed mid-work cancels and joins its worker.
#include "services/Job.h"

#include "platform/WorkerThread.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Drains whatever is queued for the GUI thread.
void drain()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct Receiver : QObject {
    std::vector<int> seen;
    bool onGuiThread = true;
};

TEST(Job, PostsArriveInOrderOnTheReceiversThread)
{
    Receiver receiver;
    auto channel = std::make_shared<Job::Channel>(&receiver);
    Job job(7, channel);
    EXPECT_FALSE(job.hasStarted());
    quint64 seenGeneration = 0;
    job.start([&seenGeneration](const Job::Context& context) {
        seenGeneration = context.generation();
        for (int i = 0; i < 100; ++i) {
            context.postTo<Receiver>([i](Receiver& r) {
                r.onGuiThread = r.onGuiThread && QThread::currentThread() == qApp->thread();
                r.seen.push_back(i);
            });
        }
    }, {});
    EXPECT_TRUE(job.hasStarted());
    job.join();
    EXPECT_TRUE(job.isDone());
    EXPECT_TRUE(receiver.seen.empty());  // queued, not yet delivered
    drain();
    ASSERT_EQ(receiver.seen.size(), 100u);
    EXPECT_EQ(seenGeneration, 7u);
    EXPECT_EQ(job.generation(), 7u);
    EXPECT_TRUE(receiver.onGuiThread);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(receiver.seen[i], i);
    EXPECT_FALSE(job.isCancelled());
}

TEST(Job, NothingGetsThroughAClosedChannel)
{
    Receiver receiver;
    auto channel = std::make_shared<Job::Channel>(&receiver);
    std::latch queued(1);
    std::latch closed(1);
    Job job(1, channel);
    job.start([&](const Job::Context& context) {
        context.postTo<Receiver>([](Receiver& r) { r.seen.push_back(1); });  // queued, not yet delivered
        queued.count_down();
        closed.wait();
        context.postTo<Receiver>([](Receiver& r) { r.seen.push_back(2); });  // never queued
    }, {});
    queued.wait();
    channel->close();
    EXPECT_FALSE(channel->isOpen());
    closed.count_down();
    job.join();
    drain();
    EXPECT_TRUE(receiver.seen.empty());
}

TEST(Job, DestroyedMidWorkCancelsAndJoins)
{
    Receiver receiver;
    auto channel = std::make_shared<Job::Channel>(&receiver);
    std::latch running(1);
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> returned{false};
    auto job = std::make_unique<Job>(3, channel);
    const std::shared_ptr<std::atomic<bool>> token = job->cancelToken();
    job->start([&](const Job::Context& context) {
        running.count_down();
        while (!context.isCancelled())
            std::this_thread::yield();
        sawCancel = true;
        context.postTo<Receiver>([](Receiver& r) { r.seen.push_back(3); });
        returned = true;
    }, {});
    running.wait();
    // The owner's order: close the channel, then cancel and join.
    channel->close();
    job.reset();
    EXPECT_TRUE(sawCancel.load());
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(token->load());
    drain();
    EXPECT_TRUE(receiver.seen.empty());
}

// A worker that does not stop by the deadline (stuck in a file-system call)
// is abandoned: the owner goes on, the worker runs on what it owns, nothing
// it posts arrives, and it counts itself off once its work returns.
TEST(Job, AWorkerStuckPastTheDeadlineIsAbandoned)
{
    Receiver receiver;
    auto channel = std::make_shared<Job::Channel>(&receiver);
    struct Shared {
        std::latch running{1};
        std::latch released{1};
        std::atomic<bool> sawCancel{false};
    };
    auto shared = std::make_shared<Shared>();
    const int before = Job::abandonedRunning();
    auto job = std::make_unique<Job>(4, channel);
    job->start([shared](const Job::Context& context) {
        shared->running.count_down();
        shared->released.wait();  // deaf to the token until the file system answers
        shared->sawCancel = context.isCancelled();
        context.postTo<Receiver>([](Receiver& r) { r.seen.push_back(4); });
    }, {});
    shared->running.wait();
    channel->close();
    job->cancel();
    EXPECT_FALSE(job->joinUntil(Job::Clock::now()));
    EXPECT_TRUE(job->isAbandoned());
    EXPECT_EQ(Job::abandonedRunning(), before + 1);
    job.reset();  // returns at once: the worker is no longer the job's
    EXPECT_EQ(Job::abandonedRunning(), before + 1);

    shared->released.count_down();
    while (Job::abandonedRunning() != before)
        std::this_thread::yield();
    EXPECT_TRUE(shared->sawCancel.load());
    drain();
    EXPECT_TRUE(receiver.seen.empty());
}

// A worker that ends before the deadline is joined, not abandoned.
TEST(Job, AWorkerDoneByTheDeadlineIsJoined)
{
    Receiver receiver;
    auto channel = std::make_shared<Job::Channel>(&receiver);
    Job job(5, channel);
    job.start([](const Job::Context&) {}, {});
    EXPECT_TRUE(job.joinUntil(Job::Clock::now() + std::chrono::hours(1)));
    EXPECT_FALSE(job.isAbandoned());
    EXPECT_TRUE(job.isDone());
}

// A worker the system refuses (a limit on processes or address space) is a
// failure the owner reports, never an exception: nothing runs, what the work
// captured is let go at once, and the job counts as done.
TEST(Job, AStartTheSystemRefusesRunsNothingAndSaysWhy)
{
    Receiver receiver;
    auto channel = std::make_shared<Job::Channel>(&receiver);
    auto captured = std::make_shared<int>(0);
    bool ran = false;
    {
        Job job(3, channel);
        platform::WorkerThread::failStartsAfter(0);
        QString reason;
        const bool started = job.start([&ran, captured](const Job::Context&) { ran = true; },
                                       // The owner's report takes the road of the work's own.
                                       [&reason](QObject& r, const QString& why) {
                                           reason = why;
                                           static_cast<Receiver&>(r).seen.push_back(42);
                                       });
        platform::WorkerThread::failStartsAfter(-1);
        EXPECT_FALSE(started);
        EXPECT_TRUE(job.hasStarted());
        EXPECT_TRUE(job.isDone());
        EXPECT_EQ(captured.use_count(), 1);
        drain();
        EXPECT_EQ(reason, QStringLiteral("Resource temporarily unavailable"));
        EXPECT_TRUE(job.joinUntil(Job::Clock::now()));
        EXPECT_FALSE(job.isAbandoned());
    }  // destroyed without waiting for anything
    drain();
    EXPECT_FALSE(ran);
    EXPECT_EQ(receiver.seen, std::vector<int>{42});
}

// During the application's shutdown every owner waits until one deadline,
// not a fresh one each.
TEST(Job, TheShutdownHasOneDeadline)
{
    const Job::Clock::time_point outside = Job::stopDeadline();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(Job::stopDeadline(), outside);
    {
        Job::ShutdownScope shutdown;
        const Job::Clock::time_point first = Job::stopDeadline();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(Job::stopDeadline(), first);
    }
    const Job::Clock::time_point after = Job::stopDeadline();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(Job::stopDeadline(), after);
}

}  // namespace
