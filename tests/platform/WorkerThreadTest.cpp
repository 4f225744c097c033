/*
 * Checks how a worker thread starts, how large its stack is, and how it ends by join or detach. A
 * refused start has to come back as an error number, with the object left unjoinable. Refusal is
 * provoked once through the class's own test limit and once through a real process limit in a
 * child process, so that the limit does not touch the test program itself.
 */
#include "platform/WorkerThread.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

using platform::WorkerThread;

namespace {

// The stack the calling thread was given.
std::size_t ownStack()
{
    // The attributes are read from the running thread, so they tell the stack it really has and
    // not the one requested.
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    void* base = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &base, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

}  // namespace

TEST(WorkerThread, RunsTheBodyWithTheStackItAsksFor)
{
    // 0 asks for the system's default size, and 1000 is smaller than the least stack a thread may
    // have, so it must be raised instead of refused.
    for (std::size_t asked : {std::size_t(0), std::size_t(256 * 1024), std::size_t(1000)}) {
        SCOPED_TRACE(asked);
        std::size_t given = 0;
        WorkerThread thread;
        ASSERT_EQ(thread.start([&] { given = ownStack(); }, asked), 0);
        EXPECT_TRUE(thread.isJoinable());
        thread.join();
        EXPECT_FALSE(thread.isJoinable());
        if (asked == 0) {
            EXPECT_GE(given, std::size_t(1 << 20));  // the system's default
        } else {
            EXPECT_GE(given, asked);
            // For 1000 the bound is 64 KiB + 64 KiB = 128 KiB; for 256 KiB it is 320 KiB.
            EXPECT_LT(given, std::max<std::size_t>(asked, 64 << 10) + (64 << 10));  // rounded up, no more
        }
    }
}

TEST(WorkerThread, ARefusedStartIsAnErrorNotAnException)
{
    // Refused by the test limit: after two starts, a third fails.
    {
        WorkerThread::failStartsAfter(2);
        std::atomic<int> ran{0};
        WorkerThread a, b, c;
        EXPECT_EQ(a.start([&] { ++ran; }), 0);
        EXPECT_EQ(b.start([&] { ++ran; }), 0);
        EXPECT_EQ(c.start([&] { ++ran; }), EAGAIN);
        EXPECT_FALSE(c.isJoinable());
        // The limit is shared by all WorkerThread objects, so it is lifted here before other
        // starts are tried.
        WorkerThread::failStartsAfter(-1);
        a.join();
        b.join();
        c.join();  // nothing to wait for
        EXPECT_EQ(ran.load(), 2);
    }
    // Refused by the system: a process-count limit for a user of its own.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run as a user of its own";
    const testsupport::ChildRun run = testsupport::runWithin(
        30000,
        [] {
            // The limit equals the number of tasks the user already has, so one more thread
            // exceeds it. Root is exempt from this limit, hence the separate user.
            const rlimit limit{rlim_t(testsupport::tasksOfUser(testsupport::soleUid())),
                               rlim_t(testsupport::tasksOfUser(testsupport::soleUid()))};
            if (setrlimit(RLIMIT_NPROC, &limit) != 0)
                return QByteArray("no limit");
            WorkerThread thread;
            return QByteArray::number(thread.start([] {}));
        },
        testsupport::ChildUser::sole);
    ASSERT_TRUE(run.returned()) << run.describe();
    EXPECT_EQ(run.output, QByteArray::number(EAGAIN));
}

TEST(WorkerThread, ADetachedThreadRunsOnAndEndsByItself)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    bool ended = false;
    {
        WorkerThread thread;
        ASSERT_EQ(thread.start([&] {
            // The body stays blocked until release is set, which happens after the WorkerThread
            // object is gone. This proves that its destructor did not wait.
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return release; });
            ended = true;
            // Notifying with the mutex held keeps the test from leaving its wait, and destroying
            // the condition variable, before this call is done.
            changed.notify_all();
        }),
                  0);
        thread.detach();
        EXPECT_FALSE(thread.isJoinable());
    }  // destroyed without waiting
    std::unique_lock lock(mutex);
    release = true;
    changed.notify_all();
    changed.wait(lock, [&] { return ended; });
    EXPECT_TRUE(ended);
}
