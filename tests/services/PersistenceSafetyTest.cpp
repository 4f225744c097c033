/*
 * Puts saving, loading and removing results under conditions an ordinary run does not meet: a full
 * disk, a file-size limit, links and special files in the folder, impossible numbers, awkward
 * trees and the remains of killed saves. The store creates its history folder when it is
 * constructed, so a test makes the store first and plants files in that folder afterwards. Planted
 * files hold the JSON form of a chosen result or raw bytes; a load with stderr captured then shows
 * which results came back and which console lines were printed. Where a test loads through a
 * second store on the same folder, the outcome rests on the disk and not on what the first store
 * remembers.
 */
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

using testsupport::fileContents;
using testsupport::putFile;
using testsupport::folderEntries;

namespace {

// The ends of the signed 64-bit range that sizes and counts are held in: kMin spoils a field with
// the most negative number, kMax stands for the largest size a scan may still write.
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// A storable result whose JSON form takes at least `bytes` bytes.
AnalysisResult resultOfSize(qint64 bytes)
{
    // With no entries added yet, this is also the smallest result the function can return.
    AnalysisResult r = testsupport::storableResult(0);
    // Encodes the whole result again on every pass and stops at the first entry that reaches the
    // size, so the result overshoots by less than one entry. The cost grows with the square of the
    // entries, which is fine for tens of kilobytes.
    for (int i = 0; ResultJson::encode(r).size() < bytes; ++i) {
        // Sixty filler characters make each entry heavy, so that the wanted size is reached with
        // few entries. The full-disk test loads such a result again, and a load refuses a list of
        // more than 100.
        FileInfo f = testsupport::sampleFile(QStringLiteral("/home/user/Projects/%1/%2.bin").arg(QString(60, QLatin1Char('p'))).arg(i),
                                             1000 - i, QStringLiteral("bin"), FileCategory::other);
        r.largestFiles.push_back(f);
    }
    return r;
}

// "ok", or the description of what the save threw.
QByteArray saveOutcome(PersistenceService& store, const AnalysisResult& r)
{
    // Turns the outcome into bytes because the callers run this inside helpers that hand back a
    // QByteArray. An exception that is not an Error passes through to the caller.
    try {
        store.save(r);
        return "ok";
    } catch (const Error& e) {
        return e.description().toUtf8();
    }
}

// Dates a directory entry back by the given seconds, access and modification time alike.
// AT_SYMLINK_NOFOLLOW applies the times to a link itself, so a planted link can be aged without
// changing its target. The assertion returns from this function alone; the calling test is marked
// failed but goes on.
void setAge(const QString& path, time_t seconds)
{
    const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Gives every test a scratch directory of its own and only names the history folder inside it,
// which leaves room beside that folder for files the store must not touch. fileOf gives the path a
// save writes to, which need not be where a planted file with that id lies.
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
    // The history lies one level below the disk's root, so the filler file beside it does not show
    // up in the listing of the history folder.
    const QString history = disk + QStringLiteral("/Corvellianspur");
    QString skipped;
    // The lambda packs its findings into text, one line per save with the fields parted by '|',
    // and the assertions after the call take that text apart again.
    const QByteArray out = testsupport::runOnSmallDisk(disk, 64 * 1024, [&] {
        QByteArray report;
        PersistenceService store(history);
        AnalysisResult r = testsupport::storableResult(1);
        store.save(r);
        const QString file = history + QLatin1Char('/') + PersistenceService::fileName(r.id);
        // Read before the disk fills up, as the reference for both failing saves.
        const QByteArray old = fileContents(file);
        // Once the filler is in place neither 13000 nor 30000 bytes fit beside the old file. The
        // old file's own space does not help, because it must stay until the new content is
        // complete.
        testsupport::fillDisk(disk, 8192);
        for (const qint64 size : {qint64(13000), qint64(30000)}) {
            AnalysisResult bigger = resultOfSize(size);
            // The same id means the same file name, so the save is an overwrite with an old file
            // to lose.
            bigger.id = r.id;
            report += saveOutcome(store, bigger) + "|";
            report += (fileContents(file) == old ? "old file whole" : "old file changed") + QByteArray("|");
            // The names are joined by commas, so a temporary file left behind would show as a
            // comma in this field.
            report += folderEntries(history).join(QLatin1Char(',')).toUtf8() + "\n";
        }
        // Room again: the same result saves and loads.
        QFile::remove(disk + QStringLiteral("/filler"));
        AnalysisResult bigger = resultOfSize(30000);
        bigger.id = r.id;
        report += saveOutcome(store, bigger) + "|";
        // A new store has to find exactly this one result, which shows that the overwrite made no
        // second file.
        report += QByteArray::number(qulonglong(PersistenceService(history).loadHistory().size())) + "|";
        // The size on disk goes next to the size of the full encoding, so a file cut short would
        // be noticed.
        report += QByteArray::number(QFileInfo(file).size()) + "/" + QByteArray::number(ResultJson::encode(bigger).size());
        return report;
    }, &skipped);
    // Has to come before the text is examined: without a small disk there are no findings to take
    // apart.
    if (!skipped.isEmpty())
        GTEST_SKIP() << "no small disk to fill: " << skipped.toStdString();
    const QList<QByteArray> lines = out.split('\n');
    // Two failed saves each end their line with a line feed and the last report has none, so the
    // split gives three parts.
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
    const QByteArray old = fileContents(fileOf(r));
    // Both sizes lie above the limit of 8192 bytes, so neither can be written whole.
    for (const qint64 size : {qint64(11000), qint64(30000)}) {
        SCOPED_TRACE(size);
        AnalysisResult bigger = resultOfSize(size);
        bigger.id = r.id;
        // A write past the limit fails with EFBIG, "File too large", but the system also sends
        // SIGXFSZ, whose default action ends the process. The text checked below can come back
        // only if that signal does not kill the writer; the test of stopped saves further down
        // uses the deadly case.
        const QByteArray out = testsupport::runWithFileSizeLimit(8192, [&] { return saveOutcome(store, bigger); });
        // The message names the result's own file, not the temporary one that was being written.
        EXPECT_EQ(out, "Cannot write " + QFile::encodeName(fileOf(r)) + ": File too large");
        EXPECT_EQ(fileContents(fileOf(r)), old);
        // One entry means that the failed save also cleared away its temporary file.
        EXPECT_EQ(folderEntries(folder()), QStringList{PersistenceService::fileName(r.id)});
    }
}

// ---------------------------------------------------------------- links and other kinds of file

TEST_F(PersistenceSafetyTest, ALinkPlantedAtAResultsNameIsReplacedNotWrittenThrough)
{
    PersistenceService store(folder());
    const AnalysisResult r = testsupport::storableResult(1);
    const QString victim = temp.path() + QStringLiteral("/someone-elses.txt");
    // The content and the mode 0644 are both checked afterwards: writing through the link would
    // change the first, setting the private mode through it the second.
    putFile(victim, "their data");
    ::chmod(QFile::encodeName(victim).constData(), 0644);
    // The link stands at the very path the save is about to use, before any file of that name
    // exists.
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(fileOf(r)).constData()), 0);

    store.save(r);
    EXPECT_EQ(fileContents(victim), "their data");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(victim).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // lstat looks at the entry itself. With stat, a link still standing here would be reported as
    // the regular file it points to.
    ASSERT_EQ(::lstat(QFile::encodeName(fileOf(r)).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(fileContents(fileOf(r)), ResultJson::encode(r));
    // The replaced entry is a regular file, so the load accepts it.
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
    // Because the target is a valid result, following either link would raise the number of loaded
    // results above one instead of merely changing a message.
    putFile(outside, ResultJson::encode(testsupport::storableResult(1)));  // a valid result
    const QString f = folder() + QLatin1Char('/');
    // The letters in front of the stems fix the order of the files, and with it the order of the
    // console lines expected below.
    const auto name = [](const char* stem) { return QString::fromLatin1(stem) + QStringLiteral(".json"); };
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(f + name("a-link")).constData()), 0);
    // A relative target is resolved from the folder of the link, so this one leads to the same
    // outside file as the first.
    ASSERT_EQ(::symlink("../outside.json", QFile::encodeName(f + name("b-relative-link")).constData()), 0);
    // Opening a FIFO for reading waits until a writer comes. A loader that opened the file before
    // looking at its kind would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(f + name("c-fifo")).constData(), 0600), 0);
    const QString fifoOutside = temp.path() + QStringLiteral("/fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoOutside).constData(), 0600), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(fifoOutside).constData(), QFile::encodeName(f + name("d-link-to-fifo")).constData()), 0);
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(f + name("e-socket"));
        // The strict comparison leaves at least one byte of the zeroed address after the path,
        // which serves as its terminator, since the copy below does not bring one.
        ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Binding creates the socket's entry in the folder, and closing the descriptor leaves it
        // there.
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    // Making a device node takes privileges the test may not have. A failure here is no error; it
    // only drops the node's line from the expected text.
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

// ---------------------------------------------------------------- values no scan writes

TEST_F(PersistenceSafetyTest, ImpossibleValuesAreRefusedWithOneLineEach)
{
    PersistenceService store(folder());
    // The cases index into this sample without checking, so it must keep at least two largest
    // files, four categories and three insights.
    const AnalysisResult good = testsupport::storableResult(2);
    // Each case changes one thing, so the expected line can name the exact place: list entries by
    // index, map entries by quoted key. The names a01 to a21 sort in table order, which is also
    // the order of the console lines.
    const struct {
        const char* name;
        std::function<void(AnalysisResult&)> spoil;
        QByteArray line;  // after "Failed to load <name>.json: "
    } cases[] = {
        {"a01", [](AnalysisResult& r) { r.totalSize = kMin; }, "result.totalSize: the size -9223372036854775808 is negative"},
        {"a02", [](AnalysisResult& r) { r.fileCount = -1; }, "result.fileCount: the count -1 is negative"},
        {"a03", [](AnalysisResult& r) { r.folderCount = -1; }, "result.folderCount: the count -1 is negative"},
        {"a04", [](AnalysisResult& r) { r.maxDepth = -3; }, "result.maxDepth: the depth -3 is negative"},
        {"a05", [](AnalysisResult& r) { r.scanDuration = -2.5; }, "result.scanDuration: the duration -2.5 is negative"},
        {"a06", [](AnalysisResult& r) { r.categoryBreakdown[3].fileCount = -1; },
         "result.categoryBreakdown[3].fileCount: the count -1 is negative"},
        {"a07", [](AnalysisResult& r) { r.categoryBreakdown[0].totalSize = -7; },
         "result.categoryBreakdown[0].totalSize: the size -7 is negative"},
        {"a08", [](AnalysisResult& r) { r.largestFiles[1].size = kMin; },
         "result.largestFiles[1].size: the size -9223372036854775808 is negative"},
        {"a09", [](AnalysisResult& r) { r.largestFiles[0].depth = -1; }, "result.largestFiles[0].depth: the depth -1 is negative"},
        {"a10", [](AnalysisResult& r) { r.depthDistribution[-1] = {1, 0, 1}; },
         "result.depthDistribution[\"-1\"]: the depth -1 is negative"},
        {"a11", [](AnalysisResult& r) { r.depthDistribution[2].fileCount = -1; },
         "result.depthDistribution[\"2\"].fileCount: the count -1 is negative"},
        {"a12", [](AnalysisResult& r) { r.depthDistribution[2].folderCount = -1; },
         "result.depthDistribution[\"2\"].folderCount: the count -1 is negative"},
        {"a13", [](AnalysisResult& r) { r.depthDistribution[1].totalSize = -1; },
         "result.depthDistribution[\"1\"].totalSize: the size -1 is negative"},
        {"a14", [](AnalysisResult& r) { r.extensionStats[QStringLiteral("pdf")].fileCount = -1; },
         "result.extensionStats[\"pdf\"].fileCount: the count -1 is negative"},
        {"a15", [](AnalysisResult& r) { r.extensionStats[QString()].totalSize = -1; },
         "result.extensionStats[\"\"].totalSize: the size -1 is negative"},
        {"a16", [](AnalysisResult& r) { r.insights[2].affectedSize = -1; },
         "result.insights[2].affectedSize: the size -1 is negative"},
        {"a17", [](AnalysisResult& r) { r.insights[0].affectedCount = kMin; },
         "result.insights[0].affectedCount: the count -9223372036854775808 is negative"},
        {"a18", [](AnalysisResult& r) { r.folderTree = testsupport::sampleTree(); r.folderTree->childFolders[0].childFolders[0].totalSize = -1; },
         "result.folderTree.childFolders[0].childFolders[0].totalSize: the size -1 is negative"},
        {"a19", [](AnalysisResult& r) { r.folderTree = testsupport::sampleTree(); r.folderTree->childFolders[1].depth = -1; },
         "result.folderTree.childFolders[1].depth: the depth -1 is negative"},
        {"a20", [](AnalysisResult& r) { r.largestFiles.resize(FileSystemScanner::largestFilesKept + 1, r.largestFiles[0]); },
         "result.largestFiles: 101 entries, more than the 100 a scan keeps"},
        {"a21", [](AnalysisResult& r) { r.largestFiles.resize(5000, r.largestFiles[0]); },
         "result.largestFiles: 5000 entries, more than the 100 a scan keeps"},
    };
    QByteArray expected;
    for (const auto& c : cases) {
        AnalysisResult spoilt = good;
        // A fresh id keeps the spoilt results from passing as copies of one another or of the good
        // one.
        spoilt.id = QUuid::createUuid();
        c.spoil(spoilt);
        // Written straight into the folder instead of through save, so that the checks made on
        // loading are what is tested.
        putFile(folder() + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".json"), ResultJson::encode(spoilt));
        expected += "Failed to load " + QByteArray(c.name) + ".json: " + c.line + "\n";
    }
    // At the edges, every value a scan can write.
    AnalysisResult edges = good;
    // These values sit just inside the limits the cases above cross: zero where -1 is refused, and
    // 100 largest files where 101 are refused.
    edges.totalSize = kMax;
    edges.fileCount = edges.folderCount = edges.maxDepth = 0;
    edges.scanDuration = 0;
    edges.largestFiles.resize(FileSystemScanner::largestFilesKept, edges.largestFiles[0]);
    edges.largestFiles[0].size = 0;
    edges.largestFiles[0].depth = 0;
    edges.depthDistribution[0] = {0, 0, 0};
    edges.folderTree = testsupport::sampleTree();
    putFile(folder() + QStringLiteral("/z-edges.json"), ResultJson::encode(edges));

    std::vector<AnalysisResult> loaded;
    const QByteArray console = captureStderr([&] { loaded = store.loadHistory(); });
    // Compared as standard strings, so that a mismatch among the many lines is printed as readable
    // text.
    EXPECT_EQ(console.toStdString(), expected.toStdString());
    ASSERT_EQ(loaded.size(), 1u);
    testsupport::expectSameResult(loaded[0], edges);
}

// Whatever a scan of an awkward tree writes, the history reads back as written.
TEST_F(PersistenceSafetyTest, ScansOfAwkwardTreesLoadBackAsWritten)
{
    const QByteArray root = temp.bytes() + "/tree";
    // Paths are built as bytes and passed to the system calls directly, since some of the names
    // below are not valid UTF-8.
    const auto at = [&](const char* rel) { return root + "/" + rel; };
    const auto file = [&](const QByteArray& path, qint64 size) {
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path.constData();
        // Sets the size without writing data, so files near 2^63 bytes take up next to no room.
        // The assertions in this lambda leave the lambda alone, not the test.
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    };
    const struct {
        const char* name;
        std::function<void()> build;
    } trees[] = {
        {"names with spaces, commas, quotes, line feeds, tabs and non-UTF-8 bytes",
         [&] {
             ::mkdir(at(" dir with spaces ").constData(), 0755);
             file(at(" dir with spaces /a,b.csv"), 3);
             file(at("quote\"d.json"), 2);
             file(at("line\nfeed\r.txt"), 1);
             file(at("tab\there"), 1);
             ::mkdir(at("bad\xff\xfe").constData(), 0755);
             file(at("bad\xff\xfe/in\xe9.txt"), 4);
             file(at("-rf"), 5);
             // 251 letters and the four characters of ".txt" make 255 bytes, the longest file name
             // common Linux file systems take.
             file(root + "/" + QByteArray(251, 'n') + ".txt", 6);
         }},
        {"sizes near 2^63 and empty files",
         [&] {
             // The two sizes together exceed what a signed 64-bit total can hold. Whatever total
             // the scan writes must still not be negative, or the load would refuse the file.
             file(at("huge1.img"), kMax);
             file(at("huge2.img"), kMax - 1);
             file(at("empty.txt"), 0);
         }},
        {"only links, a FIFO, a socket and an empty folder",
         [&] {
             ::symlink("/etc", at("to-folder").constData());
             ::symlink("missing", at("broken").constData());
             ::symlink("loop", at("loop").constData());
             ::mkfifo(at("pipe").constData(), 0644);
             ::mkdir(at("empty").constData(), 0755);
             sockaddr_un address {};
             address.sun_family = AF_UNIX;
             const QByteArray path = at("sock");
             // With a long scratch path the socket does not fit into an address; the tree is then
             // scanned without one.
             if (size_t(path.size()) < sizeof address.sun_path) {
                 std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
                 const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                 ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
                 ::close(fd);
             }
         }},
        {"more files than the largest-files list keeps, 40 folders deep",
         [&] {
             // 250 files are more than the 100 kept in the list, and their sizes run from 0 to 249
             // bytes, so there is a clear order to choose by.
             for (int i = 0; i < 250; ++i)
                 file(root + "/f" + QByteArray::number(i) + ".log", i);
             QByteArray deep = root;
             // Every pass creates one folder inside the one before, so the parent exists each time
             // and the leaf ends up 40 folders below the root.
             for (int i = 0; i < 40; ++i) {
                 deep += "/d";
                 ::mkdir(deep.constData(), 0755);
             }
             file(deep + "/leaf.txt", 1);
             ::mkdir(at("node_modules").constData(), 0755);
             for (int i = 0; i < 120; ++i)
                 file(root + "/node_modules/m" + QByteArray::number(i) + ".js", 10);
         }},
    };
    for (const auto& t : trees) {
        SCOPED_TRACE(t.name);
        // All trees are built at the same root, so what the previous one left must go first.
        testsupport::removeTree(QFile::decodeName(root));
        ::mkdir(root.constData(), 0755);
        t.build();
        FileSystemScanner scanner;
        const AnalysisResult scanned = scanner.scan(QFile::decodeName(root));
        PersistenceService store(folder());
        store.save(scanned);
        std::vector<AnalysisResult> loaded;
        const QByteArray console = captureStderr([&] { loaded = PersistenceService(folder()).loadHistory(); });
        EXPECT_EQ(console, "");
        ASSERT_EQ(loaded.size(), 1u);
        // What was written is the JSON form of the scan (dates on whole seconds).
        testsupport::expectSameResult(loaded[0], ResultJson::decodeResult(ResultJson::encode(scanned)));
        // Leaves the history empty for the next tree, whose load again expects exactly one result.
        store.remove(scanned);
    }
}

// ---------------------------------------------------------------- leftovers of stopped saves

TEST_F(PersistenceSafetyTest, TemporaryFilesOfStoppedSavesAreRemovedAfterAMinute)
{
    PersistenceService store(folder());
    const AnalysisResult r = testsupport::storableResult(1);
    store.save(r);

    // A save killed in the middle of its write, as the system kills a process
    // that writes past its file-size limit.
    AnalysisResult big = resultOfSize(30000);
    big.id = r.id;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child may have inherited another setting for this signal; the default action is what
        // kills it in the middle of the write.
        std::signal(SIGXFSZ, SIG_DFL);
        // 30000 bytes cannot pass a limit of 8192, so the temporary file stays incomplete and is
        // not renamed.
        const rlimit cap{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        try {
            PersistenceService(folder()).save(big);
        } catch (...) {
        }
        // Reached when the save returned or threw, and the signal check in the parent then fails.
        // _exit skips destructors and exit handlers, so the child does not remove the scratch
        // directory the parent still uses.
        _exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    QStringList after = folderEntries(folder());
    // Takes the finished file out of the listing, which leaves the remains of the killed save
    // alone.
    after.removeAll(PersistenceService::fileName(r.id));
    ASSERT_EQ(after.size(), 1) << after.join(QLatin1Char(' ')).toStdString();
    const QString killed = after[0];
    EXPECT_TRUE(killed.startsWith(PersistenceService::fileName(r.id) + QLatin1Char('.'))) << killed.toStdString();
    // Just made, the file could belong to a save still running. Two minutes put it past the
    // one-minute limit.
    setAge(folder() + QLatin1Char('/') + killed, 120);

    const QString f = folder() + QLatin1Char('/');
    const QString id = ResultJson::uuidText(r.id);
    const QString stale = f + QStringLiteral("scan_") + id + QStringLiteral(".json.Ab12Cd");
    // Same pattern as the stale file but left at its current time, so age is the one difference
    // between the two.
    const QString fresh = f + QStringLiteral("scan_") + id + QStringLiteral(".json.Ef34Gh");
    putFile(stale, "{");
    putFile(fresh, "{");
    setAge(stale, 120);
    // Old, but not what a save leaves: kept.
    const QStringList others = {
        QStringLiteral("scan_") + id + QStringLiteral(".json.bak"),
        QStringLiteral("scan_") + id.toLower() + QStringLiteral(".json.Ab12Cd"),
        QStringLiteral("scan_") + id + QStringLiteral(".json.Ab-2Cd"),
        QStringLiteral("scan_") + id + QStringLiteral(".json.Ab12Cde"),
        QStringLiteral("notes.json.Ab12Cd"),
        QStringLiteral("scan_not-an-id.json.Ab12Cd"),
    };
    // Each name misses the pattern in one way: a suffix of three or seven characters instead of
    // six, a hyphen in the suffix, the id in lower case, another stem, or no id at all. At an hour
    // old, the name is all that can save them.
    for (const QString& name : others) {
        putFile(f + name, "keep");
        setAge(f + name, 3600);
    }
    // A folder and a link with fitting names and sufficient age stay as well, because what a
    // stopped save leaves is a regular file.
    const QString folderNamedLikeOne = f + QStringLiteral("scan_") + id + QStringLiteral(".json.Dir123");
    QDir().mkdir(folderNamedLikeOne);
    setAge(folderNamedLikeOne, 3600);
    const QString linkNamedLikeOne = f + QStringLiteral("scan_") + id + QStringLiteral(".json.Lnk123");
    ASSERT_EQ(::symlink(QFile::encodeName(fileOf(r)).constData(), QFile::encodeName(linkNamedLikeOne).constData()), 0);
    setAge(linkNamedLikeOne, 3600);

    std::vector<AnalysisResult> loaded;
    const QByteArray console = captureStderr([&] { loaded = PersistenceService(folder()).loadHistory(); });
    // The removal is silent, and the files kept are not tried as results, since their names do not
    // end in .json.
    EXPECT_EQ(console, "");
    ASSERT_EQ(loaded.size(), 1u);
    // The killed save's file and the stale one are missing from this list on purpose; all else
    // that was planted has to remain.
    QStringList expected = others;
    expected << PersistenceService::fileName(r.id) << QFileInfo(fresh).fileName() << QFileInfo(folderNamedLikeOne).fileName()
             << QFileInfo(linkNamedLikeOne).fileName();
    expected.sort();
    QStringList left = folderEntries(folder());
    left.sort();
    EXPECT_EQ(left.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}
