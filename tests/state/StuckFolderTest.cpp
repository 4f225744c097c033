// A folder whose reading never answers, as on a network or FUSE mount whose
// server stopped: Cancel returns at once, a new scan works meanwhile, and
// destroying the application state and a folder-tree service whose workers
// are stuck returns within the stop bound. The stuck workers are abandoned;
// once the folder answers again they see their cancellation, read nothing
// more and touch nothing that was freed (run it under AddressSanitizer).
#include "support/BlockingDirectoryReader.h"
#include "support/FakeScanner.h"
#include "support/TestSupport.h"

#include "services/FolderTreeService.h"
#include "services/Job.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// Threads of this process waiting for an answer of a FUSE server.
int threadsWaitingForFuse()
{
    int waiting = 0;
    QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        QFile wchan(tasks.next() + QStringLiteral("/wchan"));
        if (wchan.open(QIODevice::ReadOnly) && wchan.readAll().startsWith("request_wait_answer"))
            ++waiting;
    }
    return waiting;
}

// A bindfs mount of `source` on `mountPoint`, served by a child process that
// dies with this one (so a failed test never leaves a stopped server behind).
class BindMount
{
public:
    BindMount(const QString& source, const QString& mountPoint) : m_mountPoint(mountPoint)
    {
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (bindfs.isEmpty()) {
            m_problem = QStringLiteral("bindfs is not installed (scripts/install-deps)");
            return;
        }
        struct stat before {};
        ::stat(QFile::encodeName(mountPoint).constData(), &before);
        const QByteArray program = QFile::encodeName(bindfs);
        const QByteArray from = QFile::encodeName(source);
        const QByteArray to = QFile::encodeName(mountPoint);
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execl(program.constData(), "bindfs", "-f", from.constData(), to.constData(), nullptr);
            ::_exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            struct stat now {};
            if (::stat(to.constData(), &now) == 0 && now.st_dev != before.st_dev) {
                m_mounted = true;
                return;
            }
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_problem = QStringLiteral("bindfs cannot mount here (no FUSE or no permission)");
                return;
            }
            if (std::chrono::steady_clock::now() > end) {
                m_problem = QStringLiteral("bindfs did not mount within 10 s");
                return;
            }
            std::this_thread::sleep_for(5ms);
        }
    }
    ~BindMount()
    {
        resume();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool isMounted() const { return m_mounted; }
    const QString& problem() const { return m_problem; }
    // The server stops answering, as a dead network mount does.
    void stop() { ::kill(m_pid, SIGSTOP); }
    void resume()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
    }

private:
    QString m_mountPoint;
    QString m_problem;
    pid_t m_pid = -1;
    bool m_mounted = false;
};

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
                       [](int count) { return threadsWaitingForFuse() >= count; }, quit);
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
