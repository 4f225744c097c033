// The history save after a scan, with the data folder on a tiny tmpfs that
// the result cannot fit in: the scan ends on the dashboard with the
// saveFailed alert in the system's words, no short file is left in the
// folder, the history is unchanged, and once there is room again the next
// scan is saved whole.
//
// The tmpfs is mounted in a private mount namespace, which only a process
// with one thread may enter: the test forks, the child enters a namespace of
// its own, mounts the tmpfs and runs this same test again in a fresh
// program, which finds the folder in its environment.
#include "support/TestSupport.h"

#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kFolderVariable = "CORVELLIAN_FULL_DISK_FOLDER";
// The child's exit status when the namespace or the mount is not permitted.
constexpr int kNotPermitted = 77;

bool waitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

qint64 freeBytes(const QString& folder)
{
    struct statvfs vfs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &vfs) != 0)
        return -1;
    return qint64(vfs.f_bavail) * qint64(vfs.f_bsize);
}

// Runs inside the namespace, with the tmpfs mounted at `mountPoint`.
void saveOntoTheFullDisk(const QString& mountPoint)
{
    // A folder whose result (twenty long names among its largest files)
    // takes more than the room left below.
    testsupport::ScratchDir scanned;
    ASSERT_TRUE(scanned.isValid());
    for (int i = 0; i < 20; ++i)
        testsupport::writeFile(scanned.path() + QStringLiteral("/%1-a-file-name-long-enough-to-make-the-result-large-%2.dat")
                                                    .arg(i, 3, 10, QLatin1Char('0'))
                                                    .arg(QString(40, QLatin1Char('x'))),
                               1000 + i);

    const QString historyFolder = mountPoint + QStringLiteral("/history");
    PersistenceService store(historyFolder);
    ASSERT_FALSE(store.directoryError());
    // Fill the disk but for one page.
    const QString filler = mountPoint + QStringLiteral("/filler");
    testsupport::writeFile(filler, freeBytes(mountPoint) - 4096);
    ASSERT_LE(freeBytes(mountPoint), 4096);

    AppState state(AppState::Dependencies{{}, &store});
    state.startScan(QUrl::fromLocalFile(scanned.path()));
    ASSERT_TRUE(waitFor([&] { return state.currentView() == AppView::dashboard && !state.isSaving(); }));
    ASSERT_TRUE(state.currentResult());
    EXPECT_EQ(state.currentResult()->fileCount, 20);
    // Larger than the room left, small enough to sit whole in the file's
    // write buffer until the commit: the case where a failed final flush
    // went unnoticed.
    const qsizetype encoded = PersistenceService::makeEncoder().encode(*state.currentResult()).size();
    EXPECT_GT(encoded, 2 * 4096);
    EXPECT_LT(encoded, 16 * 1024);

    // The result stays on show, out of the history; no file, whole or short, is left.
    EXPECT_FALSE(state.isScanning());
    EXPECT_TRUE(state.scanHistory().empty());
    QStringList left;
    for (const QFileInfo& file : QDir(historyFolder).entryInfoList(QDir::Files | QDir::Hidden))
        left << QStringLiteral("%1 (%2 bytes)").arg(file.fileName()).arg(file.size());
    EXPECT_TRUE(left.isEmpty()) << left.join(QStringLiteral(", ")).toStdString() << " left of " << encoded
                                << " bytes";
    ASSERT_TRUE(state.error());
    EXPECT_EQ(state.error()->kind(), AppError::Kind::saveFailed);
    EXPECT_TRUE(state.error()->errorDescription().contains(QStringLiteral("No space left on device")))
        << state.error()->errorDescription().toStdString();

    // Room again: the next scan is saved whole.
    ASSERT_TRUE(QFile::remove(filler));
    state.setError(std::nullopt);
    state.startScan(QUrl::fromLocalFile(scanned.path()));
    ASSERT_TRUE(waitFor([&] { return state.currentView() == AppView::dashboard && !state.isSaving(); }));
    EXPECT_FALSE(state.error());
    ASSERT_EQ(state.scanHistory().size(), 1u);
    PersistenceService reopened(historyFolder);
    const std::vector<AnalysisResult> stored = reopened.loadHistory();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, state.currentResult()->id);
    EXPECT_EQ(stored[0].largestFiles.size(), state.currentResult()->largestFiles.size());
}

TEST(FullDiskSave, TheHistorySaveFailsWithTheSystemsMessageAndLeavesNoShortFile)
{
    if (const QByteArray inside = qgetenv(kFolderVariable); !inside.isEmpty()) {
        saveOntoTheFullDisk(QFile::decodeName(inside));
        return;
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "a private mount namespace needs root";

    testsupport::ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray mountPoint = QFile::encodeName(dir.path() + QStringLiteral("/data"));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(mountPoint)));
    const QByteArray log = QFile::encodeName(dir.path() + QStringLiteral("/child.log"));

    // Everything the child needs, made before the fork: between fork and exec
    // it may only make system calls.
    const QByteArray filter = "--gtest_filter=" + QByteArray(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                              "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const QByteArray variable = QByteArray(kFolderVariable) + "=" + mountPoint;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(const_cast<char*>(variable.constData()));
    env.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    char* argv[] = {exe, const_cast<char*>(filter.constData()), nullptr};

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
            ::_exit(kNotPermitted);
        ::execve(exe, argv, env.data());
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    QFile output(QFile::decodeName(log));
    const QByteArray said = output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray();
    ASSERT_TRUE(WIFEXITED(status)) << said.constData();
    if (WEXITSTATUS(status) == kNotPermitted)
        GTEST_SKIP() << "no private mount namespace or tmpfs mount permitted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << said.constData();
    EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.constData();
}

}  // namespace
