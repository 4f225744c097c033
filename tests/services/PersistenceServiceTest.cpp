/*
 * Checks the ordinary contract of PersistenceService from outside: what a save writes, what a load
 * returns and prints, which file a removal takes, where the history folder lies, which errors
 * reach the caller and what the CSV export looks like. A store that cannot create its folder is
 * still constructed; it keeps the reason and reports it from every later operation. Tests that
 * depend on permissions hand the scratch directory to an unprivileged user and run their body
 * through a helper that returns bytes, since file modes do not hold back root. The export tests
 * need no store and compare the bytes made from a result built in memory.
 */
#include "services/PersistenceService.h"

#include "model/Dates.h"
#include "model/Error.h"
#include "model/FileNameCodec.h"
#include "model/PersistenceError.h"
#include "model/ResultJson.h"

#include "support/SampleResult.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::sampleResult;

using testsupport::captureStderr;

using testsupport::folderEntries;
using testsupport::putFile;

namespace {


// A storable result with at least two largest files, dated noon UTC on the given day of January
// 2025. Loading sorts by this date, newest first, so a higher day comes earlier. The tests compare
// results by id and count on every call giving a new one.
AnalysisResult resultAt(int day)
{
    AnalysisResult r = testsupport::storableResult(2);
    r.scanDate = QDateTime(QDate(2025, 1, day), QTime(12, 0, 0), QTimeZone::utc());
    return r;
}

// Keeps the order and any duplicates, so comparing two of these lists checks the number of results
// and their order along with the ids.
std::vector<QString> ids(const std::vector<AnalysisResult>& results)
{
    std::vector<QString> out;
    for (const AnalysisResult& r : results)
        out.push_back(ResultJson::uuidText(r.id));
    return out;
}

// The history folder is only named here and not created, so a test can prepare the scratch
// directory or its permissions before a store first tries to make the folder.
class PersistenceServiceTest : public ::testing::Test
{
protected:
    testsupport::ScratchDir temp;
    QString folder() const { return temp.path() + QStringLiteral("/Corvellianspur"); }
};

}  // namespace

TEST_F(PersistenceServiceTest, SavesOneFileNamedAfterTheIdAndReadsItBack)
{
    PersistenceService store(folder());
    EXPECT_FALSE(store.directoryError());
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    AnalysisResult r = resultAt(1);
    // Given in lower case, while the file name expected below carries the id in upper case.
    r.id = QUuid::fromString(QStringLiteral("0e7b3b52-2d1a-4c55-9c3e-5b1d0c4f4a11"));
    store.save(r);
    store.save(r);  // overwrites its own file
    EXPECT_EQ(folderEntries(folder()), QStringList{QStringLiteral("scan_0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11.json")});
    QFile file(folder() + QStringLiteral("/scan_0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds exactly the encoder's output, with nothing added before or after it.
    EXPECT_EQ(file.readAll(), PersistenceService::makeEncoder().encode(r));

    // Loaded by a second store, which has nothing but the folder to go by.
    const std::vector<AnalysisResult> loaded = PersistenceService(folder()).loadHistory();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].id, r.id);
    EXPECT_EQ(loaded[0].largestFiles, r.largestFiles);
}

TEST_F(PersistenceServiceTest, MixedFolderLoadsOneResultAndPrintsOneLine)
{
    PersistenceService store(folder());
    const AnalysisResult good = resultAt(1);
    store.save(good);
    // Valid content under the two names that must be passed over: if the upper-case extension or
    // the leading dot were accepted, another result would load instead of a message appearing.
    const QByteArray valid = ResultJson::encode(resultAt(2));
    putFile(folder() + QStringLiteral("/notes.txt"), "just text");
    putFile(folder() + QStringLiteral("/upper.JSON"), valid);
    putFile(folder() + QStringLiteral("/.hidden.json"), valid);
    // Half of a valid document ends in the middle of a value, so it is a .json file that cannot be
    // parsed and earns the single line.
    putFile(folder() + QStringLiteral("/damaged.json"), valid.left(valid.size() / 2));

    std::vector<AnalysisResult> loaded;
    const QByteArray console = captureStderr([&] { loaded = store.loadHistory(); });
    // Comparing ids instead of a count shows that it is the saved result that loaded, not one of
    // the planted copies.
    EXPECT_EQ(ids(loaded), ids({good}));
    EXPECT_TRUE(console.startsWith("Failed to load damaged.json: Invalid JSON at byte ")) << console.constData();
    EXPECT_EQ(console.count('\n'), 1) << console.constData();
    EXPECT_TRUE(console.endsWith("\n"));
}

TEST_F(PersistenceServiceTest, EveryKindOfBadFileIsSkippedWithItsOwnLine)
{
    // The names are listed bytewise, which gives the order of the lines checked below: empty,
    // folder, line, pipe, wrong, zero.
    PersistenceService store(folder());
    store.save(resultAt(1));
    const QString f = folder() + QLatin1Char('/');
    putFile(f + QStringLiteral("empty.json"), "");
    putFile(f + QStringLiteral("wrong.json"), "{\"id\": 1}");
    QDir().mkdir(f + QStringLiteral("folder.json"));
    ASSERT_EQ(mkfifo(QFile::encodeName(f + QStringLiteral("pipe.json")).constData(), 0600), 0);  // must not block
    // Reading this device through the link would go on without end, so the link must be turned
    // down by its kind.
    symlink("/dev/zero", QFile::encodeName(f + QStringLiteral("zero.json")).constData());
    // A line feed in the name would split the message in two; it has to be printed as \x0a to keep
    // one line per file.
    putFile(QFile::decodeName(QFile::encodeName(f) + "line\nbreak.json"), "{");

    std::vector<AnalysisResult> loaded;
    const QByteArray console = captureStderr([&] { loaded = store.loadHistory(); });
    EXPECT_EQ(loaded.size(), 1u);
    // Without trimming, the final line feed would add an empty seventh entry to the split.
    const QList<QByteArray> lines = console.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 6) << console.constData();
    EXPECT_EQ(lines[0], "Failed to load empty.json: Invalid JSON at byte 0: unexpected end of data");
    EXPECT_TRUE(lines[1].startsWith("Failed to load folder.json: ")) << lines[1].constData();
    // The file holds the single byte "{", so the data ends at offset 1, while the empty file above
    // fails at offset 0.
    EXPECT_EQ(lines[2], "Failed to load line\\x0abreak.json: Invalid JSON at byte 1: unexpected end of data inside an object");
    EXPECT_EQ(lines[3], "Failed to load pipe.json: Not a regular file");
    EXPECT_TRUE(lines[4].startsWith("Failed to load wrong.json: result.id: expected a string")) << lines[4].constData();
    EXPECT_EQ(lines[5], "Failed to load zero.json: Not a regular file");
}

TEST_F(PersistenceServiceTest, AnUnreadableFileIsSkipped)
{
    PersistenceService store(folder());
    store.save(resultAt(1));
    const QString locked = folder() + QStringLiteral("/locked.json");
    putFile(locked, ResultJson::encode(resultAt(2)));
    testsupport::handToUnprivileged(temp.path());
    // Mode 0 denies reading even to the owner, though not to root, which is why the load below
    // runs as another user.
    chmod(QFile::encodeName(locked).constData(), 0);
    const QByteArray out = testsupport::runUnprivileged([&] {
        std::vector<AnalysisResult> loaded;
        const QByteArray console = captureStderr([&] { loaded = PersistenceService(folder()).loadHistory(); });
        // The number of results and the console text travel back in one value: "1|" followed by
        // the line for the locked file.
        return QByteArray::number(qulonglong(loaded.size())) + "|" + console;
    });
    EXPECT_EQ(out, "1|Failed to load locked.json: Permission denied\n");
}

TEST_F(PersistenceServiceTest, NewestFirstAndEqualDatesKeepListingOrder)
{
    PersistenceService store(folder());
    // Equal dates in three files whose names list as a, b, c; the listing is bytewise.
    AnalysisResult a = resultAt(5), b = resultAt(5), c = resultAt(5);
    const AnalysisResult older = resultAt(1), newer = resultAt(9);
    // Ids and names are deliberately out of step: a.json holds b, b.json holds c and c.json holds
    // a. The listing order therefore gives b, c, a, which differs from the order in which the
    // results were made and written.
    putFile(folder() + QStringLiteral("/c.json"), ResultJson::encode(a));
    putFile(folder() + QStringLiteral("/a.json"), ResultJson::encode(b));
    putFile(folder() + QStringLiteral("/b.json"), ResultJson::encode(c));
    store.save(older);
    store.save(newer);
    // The newer result comes first and the older one last whatever their file names; between them
    // the three equal dates keep the order of the listing.
    EXPECT_EQ(ids(store.loadHistory()), ids({newer, b, c, a, older}));
}

TEST_F(PersistenceServiceTest, DeleteOfAMissingFileSucceeds)
{
    PersistenceService store(folder());
    const AnalysisResult r = resultAt(1);
    store.save(r);
    // After this load the store has seen the file, so the removal below deals with one that
    // vanished behind its back.
    ASSERT_EQ(store.loadHistory().size(), 1u);
    QFile::remove(folder() + QLatin1Char('/') + PersistenceService::fileName(r.id));
    EXPECT_NO_THROW(store.remove(r));
    EXPECT_NO_THROW(store.remove(resultAt(2)));  // never stored at all
    EXPECT_NO_THROW(store.remove(r));            // twice
}

TEST_F(PersistenceServiceTest, DeleteRemovesTheFileAResultWasLoadedFrom)
{
    PersistenceService store(folder());
    const AnalysisResult renamed = resultAt(1), kept = resultAt(2);
    store.save(renamed);
    store.save(kept);
    // The result keeps its id but no longer lies under the name made from it.
    ASSERT_TRUE(QFile::rename(folder() + QLatin1Char('/') + PersistenceService::fileName(renamed.id),
                              folder() + QStringLiteral("/my copy.json")));

    PersistenceService restarted(folder());
    // The load is what tells the new store where each result lies. Going by the id alone, the
    // removal would look for a file that is gone and leave the renamed one in place.
    ASSERT_EQ(restarted.loadHistory().size(), 2u);
    restarted.remove(renamed);
    EXPECT_EQ(ids(PersistenceService(folder()).loadHistory()), ids({kept}));
    // The listing is checked too, since a load alone would not show a file that stayed behind but
    // was skipped.
    EXPECT_EQ(folderEntries(folder()), QStringList{PersistenceService::fileName(kept.id)});
}

TEST_F(PersistenceServiceTest, DeleteFollowsFilesRenamedAwayFromTheirIds)
{
    // Two files whose names were swapped: each holds the other's id. Deleting
    // one result must remove the file that holds it, not the file its id names.
    PersistenceService store(folder());
    const AnalysisResult a = resultAt(1), b = resultAt(2);
    putFile(folder() + QLatin1Char('/') + PersistenceService::fileName(a.id), ResultJson::encode(b));
    putFile(folder() + QLatin1Char('/') + PersistenceService::fileName(b.id), ResultJson::encode(a));
    // Has to come before the removal: here the store learns that the result a lies in the file
    // named after b.
    ASSERT_EQ(store.loadHistory().size(), 2u);
    store.remove(a);
    const std::vector<AnalysisResult> left = PersistenceService(folder()).loadHistory();
    EXPECT_EQ(ids(left), ids({b}));
    // What remains is the file bearing the name of a, because it holds b.
    EXPECT_EQ(folderEntries(folder()), QStringList{PersistenceService::fileName(a.id)});
}

TEST_F(PersistenceServiceTest, DeleteRemovesEveryFileHoldingTheId)
{
    PersistenceService store(folder());
    const AnalysisResult r = resultAt(1), other = resultAt(3);
    store.save(r);
    store.save(other);
    // The copy has the same content and therefore the same id, under a name that does not contain
    // it.
    QFile::copy(folder() + QLatin1Char('/') + PersistenceService::fileName(r.id), folder() + QStringLiteral("/copy.json"));
    ASSERT_EQ(store.loadHistory().size(), 3u);  // the same result twice
    // One call has to take away both files. If one stayed, the deleted result would be back at the
    // next load.
    store.remove(r);
    EXPECT_EQ(ids(PersistenceService(folder()).loadHistory()), ids({other}));
}

TEST_F(PersistenceServiceTest, SavedResultsAreDeletedByTheirOwnFile)
{
    PersistenceService store(folder());
    const AnalysisResult r = resultAt(1);
    store.save(r);
    // No load comes between the save and the removal, so a result can be deleted in the session
    // that made it.
    store.remove(r);
    EXPECT_TRUE(folderEntries(folder()).isEmpty());
}

TEST_F(PersistenceServiceTest, NonUtf8FileNamesAreReadAndDeletedByTheirBytes)
{
    PersistenceService store(folder());
    const AnalysisResult r = resultAt(1);
    const QByteArray raw = QFile::encodeName(folder()) + "/caf\xE9.json";  // Latin-1, not UTF-8
    // Opened by its raw bytes, so that no conversion of the name stands between the test and the
    // file system.
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    const QByteArray data = ResultJson::encode(r);
    ASSERT_EQ(::write(fd, data.constData(), size_t(data.size())), data.size());
    ::close(fd);
    ASSERT_EQ(ids(store.loadHistory()), ids({r}));
    // Works only if the store kept the name without loss: a name with a replacement character in
    // place of the byte E9 would lead to no file.
    store.remove(r);
    EXPECT_NE(::access(raw.constData(), F_OK), 0);

    const QByteArray damaged = QFile::encodeName(folder()) + "/bad\xFF.json";
    const int fd2 = ::open(damaged.constData(), O_CREAT | O_WRONLY, 0644);
    ::close(fd2);
    const QByteArray console = captureStderr([&] { store.loadHistory(); });
    // In the message the byte FF turns into U+FFFD, the three bytes EF BF BD, so the console text
    // stays valid UTF-8 although the name is not.
    EXPECT_EQ(console, "Failed to load bad\xEF\xBF\xBD.json: Invalid JSON at byte 0: unexpected end of data\n");
}

TEST_F(PersistenceServiceTest, AStoredNameWithReplacementCharactersLoadsAsItDid)
{
    // What scans of names that were not text stored before their bytes were kept.
    AnalysisResult r = resultAt(1);
    // Here U+FFFD is an ordinary character of the stored name. The byte it once replaced is lost
    // and must not be made up on loading.
    r.rootPath = QStringLiteral("/d/top\uFFFD");
    r.rootName = QStringLiteral("top\uFFFD");
    r.largestFiles.front().path = QStringLiteral("/d/top\uFFFD/bad\uFFFD\uFFFDbytes.dat");
    r.largestFiles.front().name = QStringLiteral("bad\uFFFD\uFFFDbytes.dat");
    const QByteArray written = PersistenceService::makeEncoder().encode(r);
    // The literal is split before "bytes" because the letter b is a hexadecimal digit and would
    // otherwise be read as part of the escape \xBD.
    ASSERT_TRUE(written.contains("\"name\": \"bad\xEF\xBF\xBD\xEF\xBF\xBD" "bytes.dat\""));
    PersistenceService store(folder());
    putFile(folder() + QStringLiteral("/scan_") + ResultJson::uuidText(r.id) + QStringLiteral(".json"), written);
    // The same result written with escapes, as another writer may have.
    AnalysisResult escaped = r;
    escaped.id = QUuid::createUuid();
    putFile(folder() + QStringLiteral("/scan_") + ResultJson::uuidText(escaped.id) + QStringLiteral(".json"),
               PersistenceService::makeEncoder().encode(escaped).replace("\xEF\xBF\xBD", "\\ufffd"));

    const std::vector<AnalysisResult> loaded = store.loadHistory();
    ASSERT_EQ(loaded.size(), 2u);
    // Both results have the same date, so the loop tells them apart by id and does not rely on
    // their position.
    for (const AnalysisResult& back : loaded) {
        EXPECT_EQ(back.rootPath, r.rootPath);
        EXPECT_EQ(back.largestFiles, (back.id == r.id ? r : escaped).largestFiles);
        // Its path goes to the system as the same bytes as before.
        EXPECT_EQ(FileNameCodec::encode(back.largestFiles.front().path),
                  QByteArray("/d/top\xEF\xBF\xBD/bad\xEF\xBF\xBD\xEF\xBF\xBD" "bytes.dat"));
        // The name is valid text, so its shell form is the name itself, without the quoting that
        // undecodable bytes get.
        EXPECT_EQ(FileNameCodec::shellForm(back.largestFiles.front().path), back.largestFiles.front().path);
    }
    // Saved again, the file is what it was.
    store.save(loaded.front().id == r.id ? loaded.front() : loaded.back());
    QFile file(folder() + QStringLiteral("/scan_") + ResultJson::uuidText(r.id) + QStringLiteral(".json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Loading and saving change nothing, so the stored file comes out the same byte for byte.
    EXPECT_EQ(file.readAll(), written);
}

TEST_F(PersistenceServiceTest, ValuesAtTheEdgesAreSavedSoTheyLoadAgain)
{
    PersistenceService store(folder());
    AnalysisResult r = resultAt(1);
    // A year of five digits and an invalid date cannot be stored as they are. Both are saved as
    // the distant past, so that the rest of the result is not lost over a date.
    r.largestFiles[0].modificationDate = QDateTime(QDate(12000, 1, 1), QTime(0, 0), QTimeZone::utc());
    r.largestFiles[1].modificationDate = QDateTime();
    r.scanDuration = 1e300;
    r.totalSize = std::numeric_limits<qint64>::max();
    r.fileCount = std::numeric_limits<qint64>::max();
    store.save(r);
    const std::vector<AnalysisResult> loaded = store.loadHistory();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].largestFiles[0].modificationDate, distantPast());
    EXPECT_EQ(loaded[0].largestFiles[1].modificationDate, distantPast());
    EXPECT_EQ(loaded[0].scanDuration, 1e300);
    // 1e300 is far beyond the range of any built-in integer, yet showing such a duration must
    // still give some text.
    EXPECT_FALSE(loaded[0].formattedDuration().isEmpty());

    // A duration that JSON cannot hold fails the save and leaves no file behind.
    AnalysisResult bad = resultAt(2);
    // JSON has no spelling for a value that is not a number, so the save must throw instead of
    // writing a file that no load would accept.
    bad.scanDuration = std::nan("");
    EXPECT_THROW(store.save(bad), Error);
    // The one file left is that of the first result, so the failed save created neither its own
    // file nor a temporary one.
    EXPECT_EQ(folderEntries(folder()), QStringList{PersistenceService::fileName(r.id)});
}

TEST_F(PersistenceServiceTest, AFolderThatCannotBeCreatedFailsEveryOperation)
{
    // A regular file stands where a parent folder is needed, which makes creating the folder fail
    // with "Not a directory" for any user, root included.
    const QString file = temp.path() + QStringLiteral("/plain-file");
    putFile(file, "x");
    PersistenceService store(file + QStringLiteral("/Corvellianspur"));
    // The constructor does not throw. It keeps the reason, which is how a program can start
    // without a usable history.
    ASSERT_TRUE(store.directoryError());
    const QString expected = QStringLiteral("Storage directory not accessible: ") + *store.directoryError();
    EXPECT_TRUE(store.directoryError()->contains(QStringLiteral("Not a directory")))
        << store.directoryError()->toStdString();
    // One closure per operation, so the same check on kind and text covers saving, loading and
    // removing.
    const std::function<void()> operations[] = {
        [&] { store.save(resultAt(1)); },
        [&] { store.loadHistory(); },
        [&] { store.remove(resultAt(1)); },
    };
    for (const auto& operation : operations) {
        try {
            operation();
            // Reached only when the operation returned normally, which would hide the missing
            // folder from the caller.
            ADD_FAILURE() << "no error";
        } catch (const PersistenceError& e) {
            EXPECT_EQ(e.kind(), PersistenceError::Kind::directoryNotAccessible);
            EXPECT_EQ(e.description(), expected);
        }
    }
}

TEST_F(PersistenceServiceTest, AFolderWithoutWritePermissionKeepsItsReason)
{
    testsupport::handToUnprivileged(temp.path());
    // Mode 0500 lets the user list and enter the directory but not create anything in it, so
    // making the history folder fails for lack of permission.
    chmod(QFile::encodeName(temp.path()).constData(), 0500);
    const QByteArray out = testsupport::runUnprivileged([&] {
        const PersistenceService store(folder());
        return store.directoryError().value_or(QString()).toUtf8();
    });
    EXPECT_TRUE(out.contains("Permission denied")) << out.constData();
    // Gives the write permission back, so that the scratch directory can be cleaned up.
    chmod(QFile::encodeName(temp.path()).constData(), 0700);
}

TEST_F(PersistenceServiceTest, WriteFailuresReachTheCallerAndLeaveNoFile)
{
    // Creates the folder while that is still possible. The unprivileged store then finds it in
    // place, and the failure comes from writing the file and not from the folder.
    PersistenceService store(folder());
    testsupport::handToUnprivileged(temp.path());
    chmod(QFile::encodeName(folder()).constData(), 0500);
    const QByteArray out = testsupport::runUnprivileged([&] {
        PersistenceService unprivileged(folder());
        try {
            unprivileged.save(resultAt(1));
            // Each way out returns a different text, so the check below can tell an unexpected
            // success and an error in the wrong wrapping from the plain file system error it
            // wants.
            return QByteArray("saved");
        } catch (const PersistenceError&) {
            return QByteArray("wrapped");
        } catch (const FileSystemError& e) {
            return e.description().toUtf8();
        }
    });
    EXPECT_TRUE(out.startsWith("Cannot write ")) << out.constData();
    chmod(QFile::encodeName(folder()).constData(), 0700);
    // Listed after the permission is back: the refused save left nothing behind, not even a
    // temporary file.
    EXPECT_TRUE(folderEntries(folder()).isEmpty());
}

TEST_F(PersistenceServiceTest, RemovalFailuresReachTheCaller)
{
    PersistenceService store(folder());
    const AnalysisResult r = resultAt(1);
    store.save(r);
    testsupport::handToUnprivileged(temp.path());
    // Deleting a file needs write permission on its folder, not on the file, so this mode still
    // allows the load below but stops the removal.
    chmod(QFile::encodeName(folder()).constData(), 0500);
    const QByteArray out = testsupport::runUnprivileged([&] {
        PersistenceService unprivileged(folder());
        // Makes the store find the result first, so the removal is attempted on a file known to be
        // there.
        unprivileged.loadHistory();
        try {
            unprivileged.remove(r);
            return QByteArray("removed");
        } catch (const FileSystemError& e) {
            return e.description().toUtf8();
        }
    });
    EXPECT_TRUE(out.startsWith("Cannot remove ")) << out.constData();
    // The message ends in the system's own reason, so the user learns why the file stayed.
    EXPECT_TRUE(out.endsWith("Permission denied")) << out.constData();
    chmod(QFile::encodeName(folder()).constData(), 0700);
}

TEST_F(PersistenceServiceTest, AFolderRemovedAfterStartUpLoadsEmptyAndFailsToSave)
{
    PersistenceService store(folder());
    store.save(resultAt(1));
    // The folder existed when the store was constructed, so the store holds no directory error and
    // each operation meets the loss by itself.
    QDir(folder()).removeRecursively();
    // A missing folder counts as an empty history, while the save below has to report that the
    // result was not kept.
    EXPECT_TRUE(store.loadHistory().empty());
    EXPECT_THROW(store.save(resultAt(2)), FileSystemError);
    EXPECT_FALSE(QFileInfo::exists(folder()));  // never created again
    EXPECT_NO_THROW(store.remove(resultAt(1)));
}

TEST_F(PersistenceServiceTest, TheDataHomeMovesTheHistoryFolder)
{
    // Kept so that the variable can be put back for tests that run later in the same process.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(temp.path() + QStringLiteral("/data")));
    // The default constructor picks the folder, so the variable has to be set before this line.
    const PersistenceService store;
    EXPECT_EQ(store.storageURL(), temp.path() + QStringLiteral("/data/Corvellianspur"));
    EXPECT_TRUE(QFileInfo(store.storageURL()).isDir());
    EXPECT_FALSE(store.directoryError());
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so both states are restored as they were. The checks above are EXPECTs, which do
    // not leave the test before this point; an ASSERT would.
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

TEST_F(PersistenceServiceTest, TheTemporaryFallbackIsAPrivateFolderOfTheUser)
{
    struct stat st {};
    // The user's number is part of the name, so users sharing one temporary directory get
    // different folders.
    const QString own = temp.path() + QStringLiteral("/corvellianspur-") + QString::number(geteuid());
    // Fresh: made with mode 0700, and found again.
    const QString made = PersistenceService::privateTemporaryFolder(temp.path());
    EXPECT_EQ(made, own);
    ASSERT_EQ(lstat(QFile::encodeName(made).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
    // The second call accepts the folder the first one made, so a fallback history is found again
    // at the next start.
    EXPECT_EQ(PersistenceService::privateTemporaryFolder(temp.path()), own);

    // Names planted by someone else are never used.
    const auto planted = [&](const std::function<void()>& plant) {
        // The first call clears a folder and the second a file or a link, as the case before may
        // have left either.
        QDir(own).removeRecursively();
        QFile::remove(own);
        plant();
        const QString chosen = PersistenceService::privateTemporaryFolder(temp.path());
        EXPECT_NE(chosen, own);
        EXPECT_TRUE(chosen.startsWith(own + QLatin1Char('-'))) << chosen.toStdString();
        struct stat s {};
        // lstat is used so that a link to a private folder would not pass for the folder itself.
        EXPECT_EQ(lstat(QFile::encodeName(chosen).constData(), &s), 0);
        EXPECT_TRUE(S_ISDIR(s.st_mode));
        EXPECT_EQ(s.st_mode & 0777, 0700u);
        EXPECT_EQ(s.st_uid, geteuid());
    };
    planted([&] {
        QDir().mkdir(own);
        // The owner is right but every user may write here. chmod sets the mode exactly, whereas
        // mkdir's mode is cut down by the umask.
        chmod(QFile::encodeName(own).constData(), 0777);
    });
    planted([&] {
        // The link leads to a real folder of the same user, so only a look at the entry itself
        // reveals it.
        QDir().mkdir(temp.path() + QStringLiteral("/elsewhere"));
        symlink(QFile::encodeName(temp.path() + QStringLiteral("/elsewhere")).constData(),
                QFile::encodeName(own).constData());
    });
    planted([&] { putFile(own, "x"); });
    // Only root may give a folder away, so this case is left out for other users.
    if (geteuid() == 0) {
        // A private folder, but another user's.
        planted([&] {
            QDir().mkdir(own);
            chmod(QFile::encodeName(own).constData(), 0700);
            chown(QFile::encodeName(own).constData(), testsupport::unprivilegedUid(), testsupport::unprivilegedGid());
        });
    }
    // No folder can be made at all.
    EXPECT_THROW(PersistenceService::privateTemporaryFolder(temp.path() + QStringLiteral("/missing")), FileSystemError);
}

// ---------------------------------------------------------------- CSV

namespace {
// Supplies the values that the expected lines repeat: size 1234, category Documents, depth 2 and
// the sample's date, 2024-02-29T23:59:58Z. The name column comes from the last part of the path
// unless a test sets it.
FileInfo csvFile(const QString& path, const QString& ext = QStringLiteral("txt"))
{
    FileInfo f = testsupport::sampleFile(path, 1234, ext, FileCategory::documents);
    f.depth = 2;
    return f;
}
}  // namespace

TEST(ExportCSV, ResultWithoutFilesIsTheHeaderLine)
{
    AnalysisResult r = sampleResult(0);
    // The header ends in a line feed even when no rows follow.
    EXPECT_EQ(PersistenceService::exportCSV(r), "Path,Name,Size (bytes),Extension,Category,Depth,Modified\n");
}

TEST(ExportCSV, QuotesPathNameAndExtensionWhenNeeded)
{
    // One file's name and extension with the row expected for them; the row's final line feed is
    // added when comparing.
    struct Case {
        QString name;
        QString ext;
        QByteArray line;
    };
    // A value is put in quotes when it contains a comma, a quote, a line feed or a carriage
    // return, and quotes inside it are doubled: say "hi".txt becomes "say ""hi"".txt". Spaces and
    // tabs do not call for quotes. A name with undecodable bytes first takes its shell form, and
    // the same rule then applies to that: the comma in a,b puts quotes around the whole $'...'
    // text, while $'t\xfe' stays bare.
    const Case cases[] = {
        {QStringLiteral("plain name.txt"), QStringLiteral("txt"),
         "/d/plain name.txt,plain name.txt,1234,txt,Documents,2,2024-02-29T23:59:58Z"},
        {QStringLiteral(" lead.txt "), QStringLiteral("txt "), "/d/ lead.txt , lead.txt ,1234,txt ,Documents,2,2024-02-29T23:59:58Z"},
        {QStringLiteral("a,b.txt"), QStringLiteral("txt"),
         "\"/d/a,b.txt\",\"a,b.txt\",1234,txt,Documents,2,2024-02-29T23:59:58Z"},
        {QStringLiteral("say \"hi\".txt"), QStringLiteral("txt"),
         "\"/d/say \"\"hi\"\".txt\",\"say \"\"hi\"\".txt\",1234,txt,Documents,2,2024-02-29T23:59:58Z"},
        {QStringLiteral("line\nfeed"), QString(), "\"/d/line\nfeed\",\"line\nfeed\",1234,,Documents,2,2024-02-29T23:59:58Z"},
        {QStringLiteral("carriage\rreturn"), QString(),
         "\"/d/carriage\rreturn\",\"carriage\rreturn\",1234,,Documents,2,2024-02-29T23:59:58Z"},
        {QStringLiteral("x.a,b"), QStringLiteral("a,b"), "\"/d/x.a,b\",\"x.a,b\",1234,\"a,b\",Documents,2,2024-02-29T23:59:58Z"},
        {QStringLiteral("x.q\""), QStringLiteral("q\""), "\"/d/x.q\"\"\",\"x.q\"\"\",1234,\"q\"\"\",Documents,2,2024-02-29T23:59:58Z"},
        {QStringLiteral("x.c\rr"), QStringLiteral("c\rr"), "\"/d/x.c\rr\",\"x.c\rr\",1234,\"c\rr\",Documents,2,2024-02-29T23:59:58Z"},
        {QStringLiteral("tab\tname"), QString(), "/d/tab\tname,tab\tname,1234,,Documents,2,2024-02-29T23:59:58Z"},
        {QStringLiteral("caf\u00e9 \U0001F600"), QString(),
         "/d/caf\xC3\xA9 \xF0\x9F\x98\x80,caf\xC3\xA9 \xF0\x9F\x98\x80,1234,,Documents,2,2024-02-29T23:59:58Z"},
        // Names that are not text: the form a shell reads back to the bytes, quoted like any other value.
        {FileNameCodec::decode(std::string("bad\xff\xfe" "bytes.dat")), QStringLiteral("dat"),
         "$'/d/bad\\xff\\xfebytes.dat',$'bad\\xff\\xfebytes.dat',1234,dat,Documents,2,2024-02-29T23:59:58Z"},
        {FileNameCodec::decode(std::string("a,b\x80.t\xfe")), FileNameCodec::decode(std::string("t\xfe")),
         "\"$'/d/a,b\\x80.t\\xfe'\",\"$'a,b\\x80.t\\xfe'\",1234,$'t\\xfe',Documents,2,2024-02-29T23:59:58Z"},
        // A replacement character stored by an earlier version is text.
        {QStringLiteral("bad\uFFFD.dat"), QStringLiteral("dat"),
         "/d/bad\xEF\xBF\xBD.dat,bad\xEF\xBF\xBD.dat,1234,dat,Documents,2,2024-02-29T23:59:58Z"},
    };
    for (const Case& c : cases) {
        AnalysisResult r = sampleResult(0);
        FileInfo f = csvFile(QStringLiteral("/d/") + c.name, c.ext);
        // Set explicitly, so that the name column shows the case's text exactly and does not
        // depend on how the sample helper takes a path apart.
        f.name = c.name;
        r.largestFiles = {f};
        const QByteArray csv = PersistenceService::exportCSV(r);
        EXPECT_EQ(csv, "Path,Name,Size (bytes),Extension,Category,Depth,Modified\n" + c.line + "\n")
            << c.name.toStdString();
    }
}

TEST(ExportCSV, OtherFieldsAreWrittenAsTheyStand)
{
    AnalysisResult r = sampleResult(0);
    // The export passes numbers on without judging them: this file has the largest size and a
    // depth of -1, a later one has the smallest 64-bit size, though a load would refuse the
    // negative ones.
    FileInfo big = csvFile(QStringLiteral("/d/big.blend"), QStringLiteral("blend"));
    big.category = FileCategory::design;
    big.size = std::numeric_limits<qint64>::max();
    big.depth = -1;
    big.modificationDate = distantPast();
    FileInfo small = csvFile(QStringLiteral("/d/none"), QString());
    small.category = FileCategory::other;
    small.size = std::numeric_limits<qint64>::min();
    // 14:05:09.750 at one hour east of UTC is written as 13:05:09Z. The time moves to UTC and the
    // fraction is cut off, not rounded up to 10 seconds.
    small.modificationDate = QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9, 750), QTimeZone(3600));
    FileInfo far = csvFile(QStringLiteral("/d/far"), QString());
    // The year 20000 does not fit the four-digit form, so the row shows the distant past, just
    // like the first file, whose date really is that.
    far.modificationDate = QDateTime(QDate(20000, 1, 1), QTime(0, 0), QTimeZone::utc());
    r.largestFiles = {big, small, far};
    EXPECT_EQ(PersistenceService::exportCSV(r),
              "Path,Name,Size (bytes),Extension,Category,Depth,Modified\n"
              "/d/big.blend,big.blend,9223372036854775807,blend,3D & Design,-1,0001-01-01T00:00:00Z\n"
              "/d/none,none,-9223372036854775808,,Other,2,2025-03-01T13:05:09Z\n"
              "/d/far,far,1234,,Documents,2,0001-01-01T00:00:00Z\n");
}

TEST(ExportCSV, ANonUtf8NameReadFromDiskExports)
{
    testsupport::ScratchDir temp;
    // Each E9 stands alone as a Latin-1 byte, which is not valid UTF-8, so the name has to go
    // through the codec's form for undecodable bytes.
    const QByteArray raw = QFile::encodeName(temp.path()) + "/r\xE9sum\xE9.txt";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The name as the file system gives it, decoded without loss.
    QStringList names;
    DIR* dir = opendir(QFile::encodeName(temp.path()).constData());
    ASSERT_TRUE(dir);
    while (const dirent* e = readdir(dir)) {
        // Skips the entries "." and "..", so the created file is the only name collected.
        if (e->d_name[0] != '.')
            names.push_back(FileNameCodec::decode(std::string(e->d_name)));
    }
    // Closed before the assertion that may leave the test.
    closedir(dir);
    ASSERT_EQ(names.size(), 1);
    AnalysisResult r = sampleResult(0);
    FileInfo f = csvFile(temp.path() + QLatin1Char('/') + names[0]);
    f.name = names[0];
    r.largestFiles = {f};
    const QByteArray csv = PersistenceService::exportCSV(r);
    // Decoding puts replacement characters in place of invalid bytes, so the text comes back equal
    // only if the export was valid UTF-8.
    EXPECT_TRUE(QString::fromUtf8(csv).toUtf8() == csv);  // valid UTF-8
    // The line feed in front ties the match to the start of a row, and the bytes E9 appear as the
    // four printable characters \xe9.
    EXPECT_TRUE(csv.contains("\n$'" + QFile::encodeName(temp.path()) + "/r\\xe9sum\\xe9.txt',$'r\\xe9sum\\xe9.txt',1234,"))
        << csv.constData();
}

TEST(ExportCSV, TextThatUtf8CannotCarryFails)
{
    AnalysisResult r = sampleResult(0);
    FileInfo f = csvFile(QStringLiteral("/d/x"));
    // A low surrogate without its high half has no UTF-8 form. The export has to fail as a whole
    // instead of putting something else in the name's place.
    f.name = QString(QChar(0xDC00)) + QStringLiteral("x");
    r.largestFiles = {f};
    try {
        PersistenceService::exportCSV(r);
        // Without this line an export that returned normally would let the test pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const PersistenceError& e) {
        EXPECT_EQ(e.kind(), PersistenceError::Kind::encodingFailed);
        EXPECT_EQ(e.description(), "Failed to encode data");
    }
}

TEST_F(PersistenceServiceTest, AFileAboveTheLimitIsRefusedAndTheOthersLoad)
{
    // The file planted below is one byte above maxHistoryFileSize, the smallest size that has to
    // be refused.
    PersistenceService store(folder());
    const AnalysisResult good = resultAt(3);
    store.save(good);
    // Sparse: the size is what counts, and the file is refused before any of it is read.
    testsupport::writeFile(folder() + QStringLiteral("/huge.json"), PersistenceService::maxHistoryFileSize + 1, true);
    std::vector<AnalysisResult> loaded;
    const QByteArray console = captureStderr([&] { loaded = store.loadHistory(); });
    EXPECT_EQ(ids(loaded), ids({good}));
    // The message gives the limit and not the file's size, and it differs from that of a parse
    // error, so the reader sees that the content was not looked at.
    EXPECT_EQ(console, "Failed to load huge.json: The file is larger than 64 MB, more than any result holds\n");
}

TEST_F(PersistenceServiceTest, RunningOutOfMemoryOnOneFileCostsThatFileOnly)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps far more than an address-space limit lets through";
#endif
    // The good result and the oversized read share one load, which shows that a failed allocation
    // ends neither the loop over the files nor the process.
    PersistenceService store(folder());
    const AnalysisResult good = resultAt(3);
    store.save(good);
    // Below the limit, but more than the child below may allocate.
    testsupport::writeFile(folder() + QStringLiteral("/big.json"), 48 * 1024 * 1024, true);
    testsupport::handToUnprivileged(temp.path());
    const QByteArray out = testsupport::runUnprivileged([&] {
        PersistenceService reader(folder());
        // What the process maps now, and 24 MB more.
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return QByteArray("no statm");
        // The first field of statm is the mapped size in pages. With 50000 pages of 4096 bytes,
        // the limit becomes 204800000 + 25165824 = 229965824 bytes, which leaves no room for a new
        // block of 48 MB.
        const qulonglong pages = statm.readAll().split(' ').value(0).toULongLong();
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + 24 * 1024 * 1024;
        // Soft and hard limit are equal, so an unprivileged process cannot raise the limit again.
        // It is set after the store is constructed, so that only the load runs under it.
        const rlimit cap{limit, limit};
        if (setrlimit(RLIMIT_AS, &cap) != 0)
            return QByteArray("no limit");
        std::vector<AnalysisResult> loaded;
        const QByteArray console = captureStderr([&] { loaded = reader.loadHistory(); });
        return QByteArray::number(qulonglong(loaded.size())) + "|" + console;
    });
    // In a fresh process (as CTest runs every test) the read runs out of
    // memory. In a process whose earlier tests ran the parallel loader, glibc
    // may serve the read from the address space those threads' heaps already
    // reserved; the zeros then read whole and are not JSON. Either way the
    // file costs itself only, with its one line.
    const QByteArray outOfMemory = "1|Failed to load big.json: Not enough memory to read it\n";
    const QByteArray readWhole = "1|Failed to load big.json: Invalid JSON";
    // Both outcomes keep the good result. In the second the exact parse message is left open, and
    // the single line feed shows that just one line was printed.
    EXPECT_TRUE(out == outOfMemory || (out.startsWith(readWhole) && out.count('\n') == 1)) << out.constData();
}

TEST_F(PersistenceServiceTest, TheFolderAndTheResultsArePrivate)
{
    // Under this umask new folders would usually get 0755 and new files 0644, so the private modes
    // expected below have to come from the store itself.
    const mode_t saved = umask(022);
    // A folder that was there before keeps its mode.
    const QString existing = temp.path() + QStringLiteral("/existing");
    QDir().mkdir(existing);
    // Set by chmod so that the starting mode is known whatever the umask made of it.
    chmod(QFile::encodeName(existing).constData(), 0755);
    // Three missing levels and the history folder below them have to be created, and each of the
    // four must be private.
    const QString parent = existing + QStringLiteral("/made/by/store");
    PersistenceService store(parent + QStringLiteral("/Corvellianspur"));
    AnalysisResult r = resultAt(1);
    store.save(r);
    store.save(r);  // an overwrite stays private
    umask(saved);
    const auto mode = [](const QString& path) {
        struct stat st {};
        // A path that cannot be examined gives 07777, which equals none of the expected modes, so
        // a missing file or folder fails the check too.
        return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777u;
    };
    for (const char* made : {"/made", "/made/by", "/made/by/store", "/made/by/store/Corvellianspur"})
        EXPECT_EQ(mode(existing + QLatin1String(made)), 0700u) << made;
    EXPECT_EQ(mode(store.storageURL() + QLatin1Char('/') + PersistenceService::fileName(r.id)), 0600u);
    // The store may tighten what it creates but must leave a folder it merely found as it was.
    EXPECT_EQ(mode(existing), 0755u);
}

TEST_F(PersistenceServiceTest, WithoutAUsableDataFolderTheHistoryGoesToThePrivateTemporaryFolder)
{
    // Everything runs as the unprivileged user, for whom root's folder cannot be written.
    const QString home = temp.path() + QStringLiteral("/home");
    const QString tmp = temp.path() + QStringLiteral("/tmp");
    QDir().mkpath(home);
    QDir().mkpath(tmp);
    testsupport::handToUnprivileged(temp.path());
    const QString lockedHome = temp.path() + QStringLiteral("/locked-home");
    QDir().mkpath(lockedHome);
    // Readable and enterable by everyone but writable by no one, so a home directory that exists
    // can still fail to take the data folder.
    chmod(QFile::encodeName(lockedHome).constData(), 0555);
    // The number belongs to the unprivileged user, because the store is constructed under that
    // user and not under the one running the test.
    const QString fallback = tmp + QStringLiteral("/corvellianspur-") + QString::number(testsupport::unprivilegedUid()) +
                             QStringLiteral("/Corvellianspur");
    const QByteArray warning = "Warning: data directory not available, using temporary directory\n";

    // An optional without a value means the variable is unset, which is a different case from a
    // variable set to an empty text.
    struct Case {
        const char* what;
        std::optional<QString> home;
        std::optional<QString> xdg;
        QString expected;
        bool warns;
    };
    // A relative HOME leads to the temporary folder, while a relative XDG_DATA_HOME is ignored in
    // favour of .local/share below HOME, without a warning. An absolute XDG_DATA_HOME that cannot
    // be written goes straight to the temporary folder, even though HOME itself would have been
    // usable.
    const Case cases[] = {
        {"HOME unset", std::nullopt, std::nullopt, fallback, true},
        {"HOME empty", QString(), std::nullopt, fallback, true},
        {"HOME relative", QStringLiteral("home"), std::nullopt, fallback, true},
        {"HOME missing", QStringLiteral("/nonexistent"), std::nullopt, fallback, true},
        {"HOME unwritable", lockedHome, std::nullopt, fallback, true},
        {"XDG_DATA_HOME unwritable", home, lockedHome, fallback, true},
        {"XDG_DATA_HOME relative", home, QStringLiteral("data"), home + QStringLiteral("/.local/share/Corvellianspur"),
         false},
        {"XDG_DATA_HOME absolute", home, home + QStringLiteral("/xdg"), home + QStringLiteral("/xdg/Corvellianspur"),
         false},
    };
    for (const Case& c : cases) {
        const QByteArray out = testsupport::runUnprivileged([&] {
            // The environment has to be complete before the store is constructed, because the
            // folder is chosen there. TMPDIR keeps the fallback inside the scratch directory.
            qputenv("TMPDIR", QFile::encodeName(tmp));
            c.home ? qputenv("HOME", QFile::encodeName(*c.home)) : qunsetenv("HOME");
            c.xdg ? qputenv("XDG_DATA_HOME", QFile::encodeName(*c.xdg)) : qunsetenv("XDG_DATA_HOME");
            QByteArray saved = "saved";
            // The store is constructed inside the capture, since the warning is printed while it
            // picks its folder.
            const QByteArray console = captureStderr([&] {
                PersistenceService store;
                try {
                    const AnalysisResult r = resultAt(1);
                    store.save(r);
                    const std::vector<AnalysisResult> back = store.loadHistory();
                    // Looks for the id instead of counting results: the cases that fall back share
                    // one folder, so results saved by earlier cases are still in it.
                    if (std::none_of(back.begin(), back.end(), [&](const AnalysisResult& b) { return b.id == r.id; }))
                        saved = "not loaded";
                } catch (const Error& e) {
                    // An error takes the place of the word "saved", so a failed comparison shows
                    // what went wrong.
                    saved = e.what();
                }
                // Printed after the warning, so the captured text reads warning, folder and '|' in
                // that order, and the state of the save follows behind.
                std::fprintf(stderr, "%s|", QFile::encodeName(store.storageURL()).constData());
            });
            return console + saved;
        });
        // For HOME unset this is the warning line, the fallback path and "|saved"; for a usable
        // data folder the warning part is empty, so an unwanted warning fails the case as well.
        const QByteArray expected = (c.warns ? warning : QByteArray()) + QFile::encodeName(c.expected) + "|saved";
        EXPECT_EQ(out.toStdString(), expected.toStdString()) << c.what;
    }
}
