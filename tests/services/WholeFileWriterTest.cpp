/*
 * Runs WholeFileWriter::write() on real files, links, a folder and a FIFO in a scratch folder made
 * afresh for each test. Most tests go through outcome(), which turns a write into "ok" or the
 * error's text, and then look at what the disk holds: contents, permission bits, link or file. The
 * folder listing at the end of a test shows a temporary file left behind by a write, whether it
 * succeeded or failed. The last test checks the names of such files without touching the disk.
 */
#include "services/WholeFileWriter.h"

#include "model/Error.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::fileContents;
using testsupport::putFile;
using testsupport::folderEntries;

namespace {

using Links = WholeFileWriter::Links;

// Uses lstat, so a link is not followed. The mask drops the file type and keeps the permission and
// set-id bits; a failed call gives 07777, which no test expects, so a missing file fails the
// comparison.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777u;
}

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What a write reports: "ok" or the error's description.
QByteArray outcome(const QString& path, const QByteArray& data, WholeFileWriter::Options options)
{
    // Only FileSystemError becomes text; an exception of another type leaves the helper and fails
    // the test.
    try {
        WholeFileWriter::write(path, data, options);
        return "ok";
    } catch (const FileSystemError& e) {
        return e.description().toUtf8();
    }
}

class WholeFileWriterTest : public ::testing::Test
{
protected:
    testsupport::ScratchDir temp;
    QString at(const QString& name) const { return temp.path() + QLatin1Char('/') + name; }
};

}  // namespace

TEST_F(WholeFileWriterTest, WritesANewFileAndReplacesAnOldOneLeavingNothingElse)
{
    // The umask belongs to the process, so it is fixed for known numbers (0666 less 022 is 0644)
    // and put back below.
    const mode_t saved = ::umask(022);
    const QString path = at(QStringLiteral("out.json"));
    EXPECT_EQ(outcome(path, "first", {}), "ok");
    EXPECT_EQ(fileContents(path), "first");
    EXPECT_EQ(modeOf(path), 0644u);  // a new file: 0666 less the umask
    ::chmod(QFile::encodeName(path).constData(), 0640);
    const QByteArray large(300000, 'z');
    EXPECT_EQ(outcome(path, large, {}), "ok");
    EXPECT_EQ(fileContents(path), large);
    EXPECT_EQ(modeOf(path), 0640u);  // a replaced file keeps its mode
    // An explicit mode wins over the 0640 the file had, and empty data still replaces 300000 bytes
    // with a file of length zero.
    EXPECT_EQ(outcome(path, "", {.mode = 0600}), "ok");
    EXPECT_EQ(fileContents(path), "");
    EXPECT_EQ(modeOf(path), 0600u);
    ::umask(saved);
    EXPECT_EQ(folderEntries(temp.path()), QStringList{QStringLiteral("out.json")});
}

TEST_F(WholeFileWriterTest, ALinkIsReplacedOrFollowedAsAsked)
{
    QDir().mkdir(at(QStringLiteral("elsewhere")));
    const QString target = at(QStringLiteral("elsewhere/theirs.txt"));
    putFile(target, "theirs");
    ::chmod(QFile::encodeName(target).constData(), 0644);
    const QString link = at(QStringLiteral("link.json"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);

    // Replaced: the link itself gives way to the file; its target is not touched.
    EXPECT_EQ(outcome(link, "mine", {.links = Links::replace, .mode = 0600}), "ok");
    // Checked before the contents, because reading through a link that was still there would give
    // the target's bytes.
    EXPECT_FALSE(isLink(link));
    EXPECT_EQ(fileContents(link), "mine");
    EXPECT_EQ(fileContents(target), "theirs");
    EXPECT_EQ(modeOf(target), 0644u);

    // Followed (relative links too): the target is replaced and the link stays.
    QFile::remove(link);
    // The link's text is resolved from the folder that holds the link, not from the working
    // directory.
    ASSERT_EQ(::symlink("elsewhere/theirs.txt", QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(outcome(link, "new report", {.links = Links::follow}), "ok");
    EXPECT_TRUE(isLink(link));
    EXPECT_EQ(fileContents(target), "new report");
    // The listing is of the target's folder, so a temporary file left beside the target would
    // show.
    EXPECT_EQ(folderEntries(at(QStringLiteral("elsewhere"))), QStringList{QStringLiteral("theirs.txt")});

    // A loop is an error in the system's words.
    const QString loop = at(QStringLiteral("loop"));
    ASSERT_EQ(::symlink("loop", QFile::encodeName(loop).constData()), 0);
    EXPECT_EQ(outcome(loop, "x", {.links = Links::follow}),
              "Cannot write " + QFile::encodeName(loop) + ": Too many levels of symbolic links");
}

TEST_F(WholeFileWriterTest, WhatCannotBeReplacedIsAnErrorInTheSystemsWords)
{
    QDir().mkdir(at(QStringLiteral("folder.json")));
    const QString fifo = at(QStringLiteral("pipe.json"));
    // A blocking open for writing waits until a reader comes, and there is none here, so a writer
    // that opened the FIFO that way would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        Links links;
        QString expected;
    } cases[] = {
        {at(QStringLiteral("folder.json")), Links::replace, QStringLiteral("Is a directory")},
        {at(QStringLiteral("missing/out.json")), Links::replace, QStringLiteral("No such file or directory")},
        {at(QStringLiteral("out.json/")), Links::follow, QStringLiteral("Is a directory")},
        {fifo, Links::follow, QStringLiteral("Not a regular file")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QString::fromUtf8(outcome(c.path, "x", {.links = c.links})),
                  QStringLiteral("Cannot write ") + c.path + QStringLiteral(": ") + c.expected);
    }
    // Where nothing is written through, a FIFO at the name is replaced without being opened.
    EXPECT_EQ(outcome(fifo, "data", {.links = Links::replace}), "ok");
    EXPECT_EQ(fileContents(fifo), "data");
    // Neither "missing" nor "out.json" is listed: the failed cases created nothing.
    EXPECT_EQ(folderEntries(temp.path()), (QStringList{QStringLiteral("folder.json"), QStringLiteral("pipe.json")}));
}

TEST_F(WholeFileWriterTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile)
{
    // Below and above the size a buffered writer keeps to itself before its final flush.
    const QString path = at(QStringLiteral("report.json"));
    // Both sizes exceed the limit of 8192 bytes, so both writes must fail.
    for (const qint64 size : {qint64(11000), qint64(30000)}) {
        SCOPED_TRACE(size);
        putFile(path, "old contents");
        const QByteArray out = testsupport::runWithFileSizeLimit(8192, [&] {
            return outcome(path, QByteArray(size, 'x'), {.links = Links::follow});
        });
        EXPECT_EQ(out, "Cannot write " + QFile::encodeName(path) + ": File too large");
        // A writer that emptied the file before writing would have lost these.
        EXPECT_EQ(fileContents(path), "old contents");
        EXPECT_EQ(folderEntries(temp.path()), QStringList{QStringLiteral("report.json")});
    }
}

TEST(WholeFileWriter, TemporarySuffixes)
{
    EXPECT_TRUE(WholeFileWriter::isTemporarySuffix(".aZ09xY"));
    // Valid is a dot and exactly six ASCII letters or digits. "aZ09xYz" has the right length but
    // no dot, ".aZ09x" has five after it, ".aZ09xYz" seven, and the last three hold a character
    // outside the set.
    for (const char* bad : {"", ".", "aZ09xYz", ".aZ09x", ".aZ09xYz", ".aZ-9xY", ".aZ 9xY", "..Z09xY"})
        EXPECT_FALSE(WholeFileWriter::isTemporarySuffix(bad)) << bad;
}
