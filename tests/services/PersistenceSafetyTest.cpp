#include "services/PersistenceService.h"

#include "model/Error.h"
#include "model/ResultJson.h"
#include "services/FileSystemScanner.h"
#include "services/WholeFileWriter.h"

#include "support/ResultComparison.h"
#include "support/SampleResult.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::captureStderr;

namespace {

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void put(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A storable result whose JSON form takes at least `bytes` bytes.
AnalysisResult resultOfSize(qint64 bytes)
{
    AnalysisResult r = testsupport::storableResult(0);
    for (int i = 0; ResultJson::encode(r).size() < bytes; ++i) {
        FileInfo f = testsupport::sampleFile(QStringLiteral("/home/user/Projects/%1/%2.bin").arg(QString(60, QLatin1Char('p'))).arg(i),
                                             1000 - i, QStringLiteral("bin"), FileCategory::other);
        r.largestFiles.push_back(f);
    }
    return r;
}

// "ok", or the description of what the save threw.
QByteArray saveOutcome(PersistenceService& store, const AnalysisResult& r)
{
    try {
        store.save(r);
        return "ok";
    } catch (const Error& e) {
        return e.description().toUtf8();
    }
}

class PersistenceSafetyTest : public ::testing::Test
{
protected:
    testsupport::ScratchDir temp;
    QString folder() const { return temp.path() + QStringLiteral("/Corvellianspur"); }
    QString fileOf(const AnalysisResult& r) const { return folder() + QLatin1Char('/') + PersistenceService::fileName(r.id); }
};

}  // namespace

// ---------------------------------------------------------------- a full disk

// A save that does not fit leaves the stored file as it was, says why in the
// system's words, and a later save succeeds once there is room. Results below
// and above the size a buffered writer keeps to itself until its final flush.
TEST_F(PersistenceSafetyTest, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    const QString disk = temp.path() + QStringLiteral("/disk");
    QDir().mkdir(disk);
    const QString history = disk + QStringLiteral("/Corvellianspur");
    QString skipped;
    const QByteArray out = testsupport::runOnSmallDisk(disk, 64 * 1024, [&] {
        QByteArray report;
        PersistenceService store(history);
        AnalysisResult r = testsupport::storableResult(1);
        store.save(r);
        const QString file = history + QLatin1Char('/') + PersistenceService::fileName(r.id);
        const QByteArray old = contents(file);
        testsupport::fillDisk(disk, 8192);
        for (const qint64 size : {qint64(13000), qint64(30000)}) {
            AnalysisResult bigger = resultOfSize(size);
            bigger.id = r.id;
            report += saveOutcome(store, bigger) + "|";
            report += (contents(file) == old ? "old file whole" : "old file changed") + QByteArray("|");
            report += entries(history).join(QLatin1Char(',')).toUtf8() + "\n";
        }
        // Room again: the same result saves and loads.
        QFile::remove(disk + QStringLiteral("/filler"));
        AnalysisResult bigger = resultOfSize(30000);
        bigger.id = r.id;
        report += saveOutcome(store, bigger) + "|";
        report += QByteArray::number(qulonglong(PersistenceService(history).loadHistory().size())) + "|";
        report += QByteArray::number(QFileInfo(file).size()) + "/" + QByteArray::number(ResultJson::encode(bigger).size());
        return report;
    }, &skipped);
    if (!skipped.isEmpty())
        GTEST_SKIP() << "no small disk to fill: " << skipped.toStdString();
    const QList<QByteArray> lines = out.split('\n');
    ASSERT_EQ(lines.size(), 3) << out.constData();
    for (int i = 0; i < 2; ++i) {
        const QList<QByteArray> fields = lines[i].split('|');
        ASSERT_EQ(fields.size(), 3) << lines[i].constData();
        EXPECT_TRUE(fields[0].startsWith("Cannot write " + QFile::encodeName(history) + "/scan_")) << fields[0].constData();
        EXPECT_TRUE(fields[0].endsWith(".json: No space left on device")) << fields[0].constData();
        EXPECT_EQ(fields[1], "old file whole");
        EXPECT_TRUE(fields[2].startsWith("scan_") && !fields[2].contains(',')) << fields[2].constData();  // no leftover
    }
    const QList<QByteArray> last = lines[2].split('|');
    ASSERT_EQ(last.size(), 3) << lines[2].constData();
    EXPECT_EQ(last[0], "ok");
    EXPECT_EQ(last[1], "1");
    const QList<QByteArray> sizes = last[2].split('/');
    EXPECT_EQ(sizes.value(0), sizes.value(1));
}

// The same without a mount namespace: a file-size limit on the process makes
// the write fail where the disk would.
TEST_F(PersistenceSafetyTest, AWriteTheSystemRefusesKeepsTheOldFileAndSaysWhy)
{
    PersistenceService store(folder());
    const AnalysisResult r = testsupport::storableResult(1);
    store.save(r);
    const QByteArray old = contents(fileOf(r));
    for (const qint64 size : {qint64(11000), qint64(30000)}) {
        SCOPED_TRACE(size);
        AnalysisResult bigger = resultOfSize(size);
        bigger.id = r.id;
        const QByteArray out = testsupport::runWithFileSizeLimit(8192, [&] { return saveOutcome(store, bigger); });
        EXPECT_EQ(out, "Cannot write " + QFile::encodeName(fileOf(r)) + ": File too large");
        EXPECT_EQ(contents(fileOf(r)), old);
        EXPECT_EQ(entries(folder()), QStringList{PersistenceService::fileName(r.id)});
    }
}

// ---------------------------------------------------------------- links and other kinds of file

TEST_F(PersistenceSafetyTest, ALinkPlantedAtAResultsNameIsReplacedNotWrittenThrough)
{
    PersistenceService store(folder());
    const AnalysisResult r = testsupport::storableResult(1);
    const QString victim = temp.path() + QStringLiteral("/someone-elses.txt");
    put(victim, "their data");
    ::chmod(QFile::encodeName(victim).constData(), 0644);
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(fileOf(r)).constData()), 0);

    store.save(r);
    EXPECT_EQ(contents(victim), "their data");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(victim).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ASSERT_EQ(::lstat(QFile::encodeName(fileOf(r)).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(contents(fileOf(r)), ResultJson::encode(r));
    ASSERT_EQ(PersistenceService(folder()).loadHistory().size(), 1u);
}

// A link, FIFO, socket or device with a result's name is skipped with its one
// line before it is opened: nothing outside the folder is read, nothing blocks.
TEST_F(PersistenceSafetyTest, OnlyRegularFilesAreRead)
{
    PersistenceService store(folder());
    const AnalysisResult kept = testsupport::storableResult(1);
    store.save(kept);
    const QString outside = temp.path() + QStringLiteral("/outside.json");
    put(outside, ResultJson::encode(testsupport::storableResult(1)));  // a valid result
    const QString f = folder() + QLatin1Char('/');
    const auto name = [](const char* stem) { return QString::fromLatin1(stem) + QStringLiteral(".json"); };
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(f + name("a-link")).constData()), 0);
    ASSERT_EQ(::symlink("../outside.json", QFile::encodeName(f + name("b-relative-link")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(f + name("c-fifo")).constData(), 0600), 0);
    const QString fifoOutside = temp.path() + QStringLiteral("/fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoOutside).constData(), 0600), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(fifoOutside).constData(), QFile::encodeName(f + name("d-link-to-fifo")).constData()), 0);
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(f + name("e-socket"));
        ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    const bool device = ::mknod(QFile::encodeName(f + name("f-device")).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;

    std::vector<AnalysisResult> loaded;
    const QByteArray console = captureStderr([&] { loaded = store.loadHistory(); });
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].id, kept.id);
    QByteArray expected;
    for (const char* stem : {"a-link", "b-relative-link", "c-fifo", "d-link-to-fifo", "e-socket", "f-device"}) {
        if (QByteArray(stem) == "f-device" && !device)
            continue;  // not root: no device node to plant
        expected += "Failed to load " + QByteArray(stem) + ".json: Not a regular file\n";
    }
    EXPECT_EQ(console, expected);
}
