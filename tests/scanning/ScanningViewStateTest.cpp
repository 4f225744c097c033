/*
 * Exercises the state behind the scanning screen without any widget: the rates per tick, the
 * activity log, the text helpers and the ring's angle. Rates and log depend on the calls before,
 * so their tables are sequences run in order on one state object, while the tables for the static
 * helpers hold independent cases. Log tests that check timestamps pass in a fixed clock.
 */
#include "scanning/ScanningViewState.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The phase is the same for each progress built here, so the tests that use it vary only counts
// and path.
ScanProgress progress(qint64 files, qint64 bytes, const QString& path = QString())
{
    ScanProgress p;
    p.phase = ScanPhase::analyzing;
    p.filesScanned = files;
    p.bytesScanned = bytes;
    p.currentPath = path;
    return p;
}

// Built in local time, so the hour given here is the hour expected in a timestamp, whatever the
// time zone of the machine.
QDateTime fixedTime(int h, int m, int s) { return QDateTime(QDate(2026, 3, 4), QTime(h, m, s), Qt::LocalTime); }

}  // namespace

TEST(ScanningViewStateRates, FollowTheGainsBetweenTicks)
{
    struct Step {
        std::optional<ScanProgress> progress;
        double files;
        qint64 bytes;
        qint64 previousFiles;
        qint64 previousBytes;
    };
    // Each row starts from the previous counts the row before left behind, so rows can't be
    // reordered alone. For example, 300 files after 120 give a rate of 180, and 300 then becomes
    // the previous count.
    const Step steps[] = {
        // No progress yet: nothing changes.
        {std::nullopt, 0, 0, 0, 0},
        // First tick with progress: the full counts reached so far.
        {progress(120, 0), 120, 0, 120, 0},
        {progress(300, 0), 180, 0, 300, 0},
        // A tick without progress keeps both rates and both previous counts.
        {std::nullopt, 180, 0, 300, 0},
        // Discovery gives way to analysis: the counts restart, the rates clamp to 0.
        {progress(0, 0), 0, 0, 0, 0},
        {progress(50, 5'000'000), 50, 5'000'000, 50, 5'000'000},
        // Unchanged counts give rates of 0.
        {progress(50, 5'000'000), 0, 0, 50, 5'000'000},
        // Bytes may fall while files grow; each rate clamps on its own.
        {progress(70, 1'000), 20, 0, 70, 1'000},
    };
    ScanningViewState state;
    int i = 0;
    for (const Step& s : steps) {
        state.updateSpeed(s.progress);
        EXPECT_EQ(state.filesPerSecond(), s.files) << "step " << i;
        EXPECT_EQ(state.bytesPerSecond(), s.bytes) << "step " << i;
        EXPECT_EQ(state.previousFilesScanned(), s.previousFiles) << "step " << i;
        EXPECT_EQ(state.previousBytesScanned(), s.previousBytes) << "step " << i;
        EXPECT_GE(state.filesPerSecond(), 0);
        EXPECT_GE(state.bytesPerSecond(), 0);
        ++i;
    }
    // The last row's bytes fell from 5,000,000 to 1,000, so the clamped rate is 0 and not a
    // negative size.
    EXPECT_EQ(ScanningViewState::formatBytesShort(state.bytesPerSecond()), "0 B");
}

TEST(ScanningViewStateRates, ExtremeCountsDoNotOverflow)
{
    ScanningViewState state;
    state.updateSpeed(progress(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()));
    // The true difference, min minus max, does not fit in a qint64. Wrapped around it would be 1,
    // so clamping after a plain subtraction would miss the 0 expected here.
    state.updateSpeed(progress(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()));
    EXPECT_EQ(state.filesPerSecond(), 0);
    EXPECT_EQ(state.bytesPerSecond(), 0);
    // The opposite jump is also too large and would wrap to -1, which a clamp turns into 0. The
    // byte rate has to stop at the largest qint64 instead.
    state.updateSpeed(progress(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()));
    EXPECT_EQ(state.bytesPerSecond(), std::numeric_limits<qint64>::max());
}

TEST(ScanningViewStateLog, AddsAnEntryPerChangedNonEmptyPath)
{
    ScanningViewState state([] { return fixedTime(9, 5, 7); });
    // (path seen at a redraw, absent = no progress) -> names now in the log, newest first
    struct Step {
        std::optional<QString> path;
        std::vector<QString> names;
    };
    // A path is compared with the value seen at the redraw just before, not with the names in the
    // log. That is why "/a/b/" is logged again after an empty or absent value, and "/x/b" adds
    // another "b" although the name is the same.
    const Step steps[] = {
        // The value present at the first redraw is only the starting value.
        {QStringLiteral("/start/here"), {}},
        {QStringLiteral("/start/here"), {}},
        {QStringLiteral("/a/b/"), {"b"}},
        {QStringLiteral("/a/b/"), {"b"}},
        // Empty and absent values add nothing but count as a change.
        {QStringLiteral(""), {"b"}},
        {QStringLiteral("/a/b/"), {"b", "b"}},
        {std::nullopt, {"b", "b"}},
        {QStringLiteral("/a/b/"), {"b", "b", "b"}},
        {QStringLiteral("/x/b"), {"b", "b", "b", "b"}},
        {QStringLiteral("/"), {"/", "b", "b", "b", "b"}},
    };
    int i = 0;
    for (const Step& s : steps) {
        std::optional<ScanProgress> p;
        // Without a path the whole progress stays absent, which is a different input from a
        // progress whose path is empty.
        if (s.path)
            p = progress(1, 1, *s.path);
        state.observePath(p);
        std::vector<QString> names;
        for (const ActivityLogEntry& e : state.activityLog())
            names.push_back(e.name);
        EXPECT_EQ(names, s.names) << "step " << i;
        ++i;
    }
    EXPECT_EQ(state.activityLog().front().timestamp, "09:05:07");
}

TEST(ScanningViewStateLog, NoProgressAtFirstThenAPathAddsIt)
{
    ScanningViewState state;
    // This first call uses up the starting value, so the later path counts as a change. Had the
    // path come first, it would have been taken as the start and not logged.
    state.observePath(std::nullopt);
    state.observePath(progress(0, 0, QString()));
    EXPECT_TRUE(state.activityLog().empty());
    state.observePath(progress(1, 0, QStringLiteral("/r/first.txt")));
    ASSERT_EQ(state.activityLog().size(), 1u);
    EXPECT_EQ(state.activityLog().front().name, "first.txt");
}

TEST(ScanningViewStateLog, EntriesGuessFolderOrFileFromThePath)
{
    struct Case {
        const char* path;
        const char* name;
        bool isFolder;
    };
    // A trailing slash makes a folder; without one, a dot in the last component makes a file. So
    // "lib.d/" is a folder and "lib.d" a file, while "Makefile" passes as a folder and ".hidden"
    // as a file.
    const Case cases[] = {
        {"/a/b/", "b", true},
        {"/a/Makefile", "Makefile", true},
        {"/a/photo.jpg", "photo.jpg", false},
        {"/a/lib.d/", "lib.d", true},
        {"/a/lib.d", "lib.d", false},
        {"/a/.hidden", ".hidden", false},
        {"/", "/", true},
        {"///", "/", true},
        {"relative", "relative", true},
        {"/a//b//", "b", true},
        {"/a/with space.txt", "with space.txt", false},
        {"/a/line\nbreak", "line\nbreak", true},
    };
    ScanningViewState state([] { return fixedTime(23, 59, 1); });
    for (const Case& c : cases) {
        state.addActivityEntry(QString::fromUtf8(c.path));
        // New entries go to the front, so each case reads its own entry although the log keeps
        // growing.
        const ActivityLogEntry& e = state.activityLog().front();
        EXPECT_EQ(e.name, QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(e.isFolder, c.isFolder) << c.path;
        EXPECT_EQ(e.timestamp, "23:59:01");
        EXPECT_FALSE(e.size.has_value());
    }
}

TEST(ScanningViewStateLog, KeepsTheNewestHundred)
{
    ScanningViewState state;
    std::set<QUuid> ids;
    // Fills the log exactly to its limit, where the oldest entry, f1, must still be there. One
    // more entry then pushes out f1 and leaves f2 at the back.
    for (int i = 1; i <= 100; ++i)
        state.addActivityEntry(QStringLiteral("/t/f%1.txt").arg(i));
    ASSERT_EQ(state.activityLog().size(), 100u);
    EXPECT_EQ(state.activityLog().back().name, "f1.txt");
    state.addActivityEntry(QStringLiteral("/t/f101.txt"));
    ASSERT_EQ(state.activityLog().size(), 100u);
    EXPECT_EQ(state.activityLog().front().name, "f101.txt");
    EXPECT_EQ(state.activityLog().back().name, "f2.txt");
    for (const ActivityLogEntry& e : state.activityLog())
        ids.insert(e.id);
    // The set drops duplicates, so 100 ids for 100 entries means that no two share one. The null
    // id is ruled out separately, since a single entry could hold it and still be unique.
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_FALSE(ids.count(QUuid()));
}

TEST(ScanningViewStateFormat, FormatBytesShortAtEachBoundary)
{
    struct Case {
        qint64 bytes;
        const char* text;
    };
    constexpr qint64 GiB = 1'073'741'824;
    // The unit is chosen from the exact byte count, before rounding: 1,048,575 bytes are just
    // under 1 MB and print as "1024.0 KB". GB is the largest unit and has two decimals, so 1024
    // GiB stays "1024.00 GB".
    const Case cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1'048'575, "1024.0 KB"},
        {1'048'576, "1.0 MB"},
        {GiB - 1, "1024.0 MB"},
        {GiB, "1.00 GB"},
        {5 * GiB, "5.00 GB"},
        {1024 * GiB, "1024.00 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanningViewState::formatBytesShort(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(ScanningViewStateFormat, PathComponents)
{
    struct Case {
        const char* path;
        QStringList components;
    };
    // Empty parts between slashes are dropped, then the last six are kept: eight parts lose "1"
    // and "2". Spaces belong to a name and are not trimmed.
    const Case cases[] = {
        {"", {}},
        {"/", {}},
        {"//", {}},
        {"/Users/ann/Documents", {"Users", "ann", "Documents"}},
        {"a//b/", {"a", "b"}},
        {"/1/2/3/4/5/6", {"1", "2", "3", "4", "5", "6"}},
        {"/1/2/3/4/5/6/7", {"2", "3", "4", "5", "6", "7"}},
        {"/1/2/3/4/5/6/7/8/", {"3", "4", "5", "6", "7", "8"}},
        {"/ lead/trail /", {" lead", "trail "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanningViewState::pathComponents(QString::fromUtf8(c.path)), c.components) << c.path;
}

TEST(ScanningViewStateFormat, LastPathComponent)
{
    struct Case {
        const char* path;
        const char* last;
    };
    // A path of slashes alone gives "/", whereas pathComponents gives an empty list for it. Only
    // the empty path has an empty last component.
    const Case cases[] = {
        {"", ""}, {"/", "/"}, {"////", "/"}, {"/a/b/", "b"}, {"/a/b", "b"}, {"b", "b"}, {"b/", "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanningViewState::lastPathComponent(QString::fromUtf8(c.path)), QString::fromUtf8(c.last))
            << c.path;
}

TEST(ScanningViewStateRing, TurnsOnceEveryTwoSeconds)
{
    struct Case {
        qint64 ms;
        double angle;
    };
    // A full turn in 2000 ms is 0.18 degrees per ms, so 1999 ms give 359.82. Whole turns drop out:
    // 5000 ms leave 1000, or 180 degrees. A negative time gives 0 rather than a negative angle.
    const Case cases[] = {{0, 0}, {500, 90}, {1000, 180}, {1999, 359.82}, {2000, 0}, {5000, 180}, {-10, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(ScanningViewState::rotationAngleAt(c.ms), c.angle, 1e-9) << c.ms;
    ScanningViewState state;
    EXPECT_EQ(state.rotationAngle(), 0);
    // From the initial angle of 0, 1500 ms are three quarters of a turn.
    state.advanceRotation(1500);
    EXPECT_DOUBLE_EQ(state.rotationAngle(), 270);
}
