/*
 * Pins the wording of errors, from the engine errors up to the messages that wrap them. A
 * ScanError, PersistenceError or FolderTreeError supplies the inner text. AppError puts a prefix
 * for the failed operation in front of it and picks a recovery suggestion by the kind of failure,
 * not by the inner error. Comparisons are exact, so a change of wording, spacing or punctuation
 * has to be made in the expected texts too.
 */
#include "model/AppError.h"
#include "model/FolderTreeError.h"
#include "model/PersistenceError.h"
#include "model/ScanError.h"

#include <gtest/gtest.h>

TEST(Errors, MessagesOfTheEngineErrors)
{
    EXPECT_EQ(ScanError::cannotAccessDirectory(QStringLiteral("/x y")).description(), "Cannot access directory: /x y");
    EXPECT_EQ(PersistenceError::directoryNotAccessible(QStringLiteral("Permission denied")).description(),
              "Storage directory not accessible: Permission denied");
    EXPECT_EQ(ScanError::cancelled().description(), "Scan was cancelled");
    EXPECT_EQ(FolderTreeError::accessDenied(QStringLiteral("/p")).description(), "Cannot access: /p");
    EXPECT_EQ(FolderTreeError::cancelled().description(), "Folder tree building was cancelled");
    EXPECT_EQ(PersistenceError::encodingFailed().description(), "Failed to encode data");
    // what() returns a C string, so STREQ compares the characters; EXPECT_EQ would compare two
    // pointers.
    EXPECT_STREQ(PersistenceError::encodingFailed().what(), "Failed to encode data");
}

TEST(AppError, DescriptionsAndSuggestions)
{
    struct Case {
        AppError error;
        const char* description;
        const char* suggestion;
    };
    const ScanError scan = ScanError::cannotAccessDirectory(QStringLiteral("/empty"));
    // One error goes into both the save and the load row, so the difference between those two
    // texts comes from AppError alone.
    const PersistenceError store = PersistenceError::directoryNotAccessible(QStringLiteral("Not a directory"));
    // Prefixes add up: the scan row is "Scan failed: ", then "Cannot access directory: ", then the
    // path. The last row passes a kind and a plain string instead of an engine error, and must get
    // the same prefix and suggestion as an export failure made from a PersistenceError.
    const Case cases[] = {
        {AppError::scanFailed(scan), "Scan failed: Cannot access directory: /empty",
         "Try selecting a different folder or check if you have permission to access it."},
        {AppError::saveFailed(store), "Failed to save: Storage directory not accessible: Not a directory",
         "Check if you have enough disk space and try again."},
        {AppError::loadFailed(store), "Failed to load: Storage directory not accessible: Not a directory",
         "Check if you have enough disk space and try again."},
        {AppError::exportFailed(PersistenceError::encodingFailed()), "Export failed: Failed to encode data",
         "Check if you have write permission to the selected location."},
        {AppError(AppError::Kind::exportFailed, QStringLiteral("Disk full")), "Export failed: Disk full",
         "Check if you have write permission to the selected location."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.errorDescription(), QString::fromUtf8(c.description));
        // The id is the description itself, so two errors with the same text also share an id.
        EXPECT_EQ(c.error.id(), QString::fromUtf8(c.description));
        EXPECT_EQ(c.error.recoverySuggestion(), QString::fromUtf8(c.suggestion));
    }
}

TEST(AppError, AFailedRevealNamesEveryPathOrTheCountAndTheFirstFew)
{
    // One path stands alone, without a count. From two on the count comes first, and at most three
    // paths are listed: 4 paths end in "and 1 more", 1200 in "and 1197 more". Paths are joined
    // with a comma and not quoted, so a comma inside a name stays as it is.
    const struct {
        QStringList paths;
        const char* description;
    } cases[] = {
        {{QStringLiteral("/a/one.iso")}, "Reveal in File Manager failed: no file manager could show /a/one.iso"},
        {{QStringLiteral("/a/one.iso"), QStringLiteral("/b/two, three.txt")},
         "Reveal in File Manager failed: no file manager could show 2 files: /a/one.iso, /b/two, three.txt"},
        {{QStringLiteral("/1"), QStringLiteral("/2"), QStringLiteral("/3")},
         "Reveal in File Manager failed: no file manager could show 3 files: /1, /2, /3"},
        {{QStringLiteral("/1"), QStringLiteral("/2"), QStringLiteral("/3"), QStringLiteral("/4")},
         "Reveal in File Manager failed: no file manager could show 4 files: /1, /2, /3 and 1 more"},
        {QStringList(1200, QStringLiteral("/x")),
         "Reveal in File Manager failed: no file manager could show 1200 files: /x, /x, /x and 1197 more"},
    };
    for (const auto& c : cases) {
        const AppError error = AppError::revealFailed(c.paths);
        EXPECT_EQ(error.errorDescription(), QString::fromUtf8(c.description));
        EXPECT_EQ(error.recoverySuggestion(),
                  QStringLiteral("Check that the file still exists and that a file manager is installed."));
    }
}
