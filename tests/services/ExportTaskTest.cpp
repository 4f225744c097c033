/*
 * Checks an export that runs a producer and writes its bytes to a path, ending either in success
 * or in the words of a failure. The first two tests share one helper that starts a task, processes
 * events until it has finished and turns the end into a string, so outcomes compare as text. The
 * last test holds the worker inside its producer with two promises while the task is destroyed,
 * then lets it go.
 */
#include "services/ExportTask.h"

#include "support/FakeScanner.h"
#include "support/TestSupport.h"

#include "model/Error.h"
#include "services/Job.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::fileContents;
using testsupport::folderEntries;

namespace {

using namespace std::chrono_literals;

// Runs one export to its end: "ok" or the failure's words.
QString exportOutcome(const QString& path, ExportTask::Produce produce)
{
    ExportTask task(path, std::move(produce));
    task.start();
    EXPECT_TRUE(task.isRunning());
    // Giving up yields a text that no case expects, so a task that hangs fails the caller's
    // comparison.
    if (!processEventsUntil([&] { return task.hasFinished(); }))
        return QStringLiteral("still running");
    EXPECT_FALSE(task.isRunning());
    return task.failure() ? task.failure()->description() : QStringLiteral("ok");
}

TEST(ExportTask, WritesTheBytesWholeOrReportsWhyNot)
{
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/report.json");
    const struct {
        const char* name;
        QString path;
        ExportTask::Produce produce;
        QString outcome;
    } cases[] = {
        {"written", out, [] { return QByteArray("{}\n"); }, QStringLiteral("ok")},
        {"no bytes", out, []() -> QByteArray { throw Error(QStringLiteral("Failed to encode data")); },
         QStringLiteral("Failed to encode data")},
        {"no memory", out, []() -> QByteArray { throw std::bad_alloc(); }, QStringLiteral("Cannot allocate memory")},
        {"no folder", dir.path() + QStringLiteral("/gone/report.json"), [] { return QByteArray("{}\n"); },
         QStringLiteral("Cannot write ") + dir.path() + QStringLiteral("/gone/report.json: No such file or directory")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A report left by the "written" row would pass for output of the failing rows after it.
        QFile::remove(out);
        EXPECT_EQ(exportOutcome(c.path, c.produce), c.outcome);
        // Comparing the whole listing also catches any other file left beside the report.
        EXPECT_EQ(folderEntries(dir.path()), c.outcome == QStringLiteral("ok") ? QStringList{QStringLiteral("report.json")}
                                                                              : QStringList{});
    }
}

// An export replaces the file a link at its name leads to, as an editor
// saves, and leaves the link as it was.
TEST(ExportTask, FollowsALinkAtItsName)
{
    QTemporaryDir dir;
    const QString target = dir.path() + QStringLiteral("/kept/report.json");
    const QString link = dir.path() + QStringLiteral("/report.json");
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/kept")));
    testsupport::putFile(target, "old");
    // The link's text is relative and resolves from the folder that holds the link.
    ASSERT_EQ(::symlink("kept/report.json", QFile::encodeName(link).constData()), 0);

    EXPECT_EQ(exportOutcome(link, [] { return QByteArray("new"); }), QStringLiteral("ok"));
    EXPECT_EQ(fileContents(target), QByteArray("new"));
    struct stat st {};
    // lstat examines the link itself; stat would follow it and could never show a link here.
    ASSERT_EQ(::lstat(QFile::encodeName(link).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// The owner goes while the bytes are still being made (a shutdown): the
// worker, let go later, writes nothing and nothing it posts arrives.
TEST(ExportTask, ATaskGoneBeforeItsBytesAreMadeWritesNothing)
{
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/report.json");
    const int abandonedBefore = Job::abandonedRunning();
    // The worker signals "producing" from inside its producer and stays there until "release" is
    // set.
    std::promise<void> producing, release;
    auto task = std::make_unique<ExportTask>(
        out, [&producing, released = release.get_future().share()] {
            producing.set_value();
            released.wait();
            return QByteArray("late");
        });
    bool finished = false;
    QObject::connect(task.get(), &ExportTask::finished, [&] { finished = true; });
    task->start();
    // Without this wait the task could be destroyed before its worker had entered the producer.
    producing.get_future().wait();
    {
        const Job::ShutdownScope shutdown;
        task.reset();  // waits until the shutdown's deadline, then abandons the worker
    }
    EXPECT_EQ(Job::abandonedRunning(), abandonedBefore + 1);
    release.set_value();
    // The count falling back shows that the worker has ended; one more round of events then
    // delivers anything it posted, so the checks below come late enough to notice it.
    ASSERT_TRUE(processEventsUntil([&] { return Job::abandonedRunning() == abandonedBefore; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{});
}

}  // namespace
