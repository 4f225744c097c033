/*
 * Checks the records that hold a scan result: how they derive texts, sorted tables and sizes, and
 * what makes two of them equal. Identity differs by type: a folder is its path, a DepthStats is
 * its numbers, and file, category and extension records include an id that is fresh for each new
 * record. Values at the qint64 limits, infinities and NaN appear throughout, because results can
 * be read back from a file with odd contents. Enumerations for folder colours and insights are
 * tied to their stored texts.
 */
#include "support/SampleResult.h"
#include "model/AnalysisResult.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

using testsupport::sampleFolder;
}  // namespace

TEST(AnalysisResult, FormattedDuration)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Below 1 s the text is in whole milliseconds, below 60 s in seconds with one decimal, and
    // from there in minutes and seconds with the fraction cut off. The unit is chosen before
    // rounding, hence "1000 ms" and "60.0 seconds". There are no hours: 3725 s is 62m 5s. 1e300 is
    // limited to the largest qint64, which is 153722867280912930 minutes and 7 seconds. Negative
    // values fall into the millisecond case.
    const Case cases[] = {
        {0, "0 ms"},
        {0.25, "250 ms"},
        {0.9994, "999 ms"},
        {0.9996, "1000 ms"},
        {1, "1.0 seconds"},
        {1.25, "1.2 seconds"},  // printf's rounding: a tie goes to the even digit
        {1.75, "1.8 seconds"},
        {12.34, "12.3 seconds"},
        {59.97, "60.0 seconds"},
        {59.99, "60.0 seconds"},
        {60, "1m 0s"},
        {61.999, "1m 1s"},
        {125.9, "2m 5s"},
        {3725, "62m 5s"},
        // Values only a hand-edited file holds: a text, never a crash.
        {1e300, "153722867280912930m 7s"},
        {inf, "153722867280912930m 7s"},
        {std::nan(""), "0 ms"},
        {-1.5, "-1500 ms"},
        {-inf, "-inf ms"},
    };
    for (const Case& c : cases) {
        AnalysisResult r;
        r.scanDuration = c.seconds;
        EXPECT_EQ(r.formattedDuration(), QString::fromLatin1(c.text)) << c.seconds;
    }
}

TEST(AnalysisResult, SortedTables)
{
    AnalysisResult r;
    EXPECT_TRUE(r.sortedExtensions().empty());
    EXPECT_TRUE(r.sortedDepthDistribution().empty());

    // Inserted out of order, so the result shows a numeric sort: by text, 10 would come before 2.
    r.depthDistribution[10] = {1, 0, 10};
    r.depthDistribution[2] = {2, 0, 20};
    r.depthDistribution[1] = {3, 0, 30};
    r.depthDistribution[-1] = {4, 0, 40};
    std::vector<qint64> depths;
    for (const auto& [depth, stats] : r.sortedDepthDistribution())
        depths.push_back(depth);
    EXPECT_EQ(depths, (std::vector<qint64>{-1, 1, 2, 10}));
    // The statistics must move along with their depth when sorted.
    EXPECT_EQ(r.sortedDepthDistribution()[1].second, (DepthStats{3, 0, 30}));

    // Sorted by size, largest first. kMax and kMin together would expose a comparison by
    // subtraction, which overflows. The two entries of size 5 show that ties are both kept; which
    // of them comes first is not checked here.
    const std::pair<const char*, qint64> exts[] = {{"a", 5}, {"b", kMax}, {"", 7}, {"d", 5}, {"e", kMin}};
    for (const auto& [ext, size] : exts) {
        ExtensionStats s;
        s.ext = QString::fromLatin1(ext);
        s.totalSize = size;
        r.extensionStats[s.ext] = s;
    }
    std::vector<qint64> sizes;
    for (const ExtensionStats& s : r.sortedExtensions())
        sizes.push_back(s.totalSize);
    EXPECT_EQ(sizes, (std::vector<qint64>{kMax, 7, 5, 5, kMin}));
}

TEST(ExtensionStats, DisplayName)
{
    ExtensionStats s;
    // An empty extension is a real key in the statistics, so it needs a name of its own instead of
    // a lone dot.
    EXPECT_EQ(s.displayName(), "No Extension");
    s.ext = QStringLiteral("pdf");
    EXPECT_EQ(s.displayName(), ".pdf");
}

TEST(FolderInfo, AllFoldersIsPreOrder)
{
    // A parent comes before its children, and the whole subtree of /r/a before its sibling /r/b.
    const FolderInfo root = sampleFolder(QStringLiteral("/r"), 60,
                                   {sampleFolder(QStringLiteral("/r/a"), 30, {sampleFolder(QStringLiteral("/r/a/x"), 10)}),
                                    sampleFolder(QStringLiteral("/r/b"), 20)});
    QStringList paths;
    for (const FolderInfo& f : root.allFolders())
        paths << f.path;
    EXPECT_EQ(paths, (QStringList{"/r", "/r/a", "/r/a/x", "/r/b"}));
    EXPECT_EQ(root.allFolders()[1].childFolders.size(), 1u);  // copies hold their children
    EXPECT_EQ(sampleFolder(QStringLiteral("/alone"), 1).allFolders().size(), 1u);
}

TEST(FolderInfo, DirectFilesSize)
{
    struct Case {
        qint64 total;
        std::vector<qint64> children;
        qint64 direct;
    };
    // Direct size is the total minus the sum of the children: 100 - (30 + 20) = 50. Both steps
    // stop at the limits. For kMin with a child of 1 the difference would wrap to a large positive
    // number. The row with -5 and kMin is the largest difference that still fits, kMax - 4, and
    // must come out exact.
    const Case cases[] = {
        {100, {}, 100},
        {100, {30, 20}, 50},
        {50, {30, 20}, 0},
        {kMax, {kMax, kMax}, 0},       // the children's sum saturates instead of wrapping
        {kMin, {1}, kMin},             // and so does the difference
        {-5, {kMin}, kMax - 4},
        {kMax, {-1}, kMax},
    };
    for (const Case& c : cases) {
        FolderInfo f = sampleFolder(QStringLiteral("/f"), c.total);
        for (qint64 size : c.children)
            f.childFolders.push_back(sampleFolder(QStringLiteral("/f/c"), size));
        EXPECT_EQ(f.directFilesSize(), c.direct) << c.total;
    }
    // Only direct children count, not deeper descendants.
    const FolderInfo nested = sampleFolder(QStringLiteral("/n"), 100, {sampleFolder(QStringLiteral("/n/a"), 40, {sampleFolder("/n/a/b", 40)})});
    // 100 - 40 = 60. The size of /n/a already contains /n/a/b, so subtracting that as well would
    // count it twice and give 20.
    EXPECT_EQ(nested.directFilesSize(), 60);
}

TEST(Records, EqualityAndHashing)
{
    // FolderInfo: by path alone.
    FolderInfo a = sampleFolder(QStringLiteral("/same"), 1), b = sampleFolder(QStringLiteral("/same"), 2);
    // Size and children now both differ, yet the two must stay equal. Code that looks for changes
    // inside a folder therefore cannot rely on ==.
    b.childFolders.push_back(sampleFolder(QStringLiteral("/same/c"), 1));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Standard containers use std::hash and Qt containers qHash, so both have to agree with
    // equality.
    EXPECT_EQ(std::hash<FolderInfo>()(a), std::hash<FolderInfo>()(b));
    EXPECT_NE(a, sampleFolder(QStringLiteral("/other"), 1));

    // FileInfo: every field, the id included.
    FileInfo f;
    f.path = QStringLiteral("/x");
    f.size = 5;
    f.modificationDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc());
    // A copy takes the id along, which is why it is equal to its source.
    FileInfo g = f;
    EXPECT_EQ(f, g);
    EXPECT_EQ(qHash(f), qHash(g));
    g.id = QUuid::createUuid();
    EXPECT_NE(f, g);
    FileInfo h = f;
    h.isDirectory = true;
    EXPECT_NE(f, h);
    // The same instant in another zone is the same date.
    FileInfo zoned = f;
    zoned.modificationDate = f.modificationDate.toTimeZone(QTimeZone(3600));
    EXPECT_EQ(f, zoned);
    // The hash has to come from the instant, not from the zone; otherwise equal files could land
    // in different buckets.
    EXPECT_EQ(qHash(f), qHash(zoned));

    // Separately built records are never equal, whatever their numbers.
    EXPECT_NE(FileInfo(), FileInfo());
    EXPECT_NE(CategoryStats(), CategoryStats());
    EXPECT_NE(ExtensionStats(), ExtensionStats());

    // CategoryStats compares its extensions as a set.
    CategoryStats c;
    c.extensions = {QStringLiteral("a"), QStringLiteral("b")};
    CategoryStats d = c;
    // d was copied from c and shares its id, so the extensions are all that could tell them apart;
    // the repeated "a" collapses in the set.
    d.extensions = {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("a")};
    EXPECT_EQ(c, d);
    EXPECT_EQ(qHash(c), qHash(d));
    // An empty string is a member like any other and makes the sets differ.
    d.extensions.insert(QString());
    EXPECT_NE(c, d);

    ExtensionStats e;
    ExtensionStats e2 = e;
    EXPECT_EQ(e, e2);
    EXPECT_EQ(qHash(e), qHash(e2));
    e2.fileCount = 1;
    EXPECT_NE(e, e2);

    // DepthStats: its three numbers.
    EXPECT_EQ((DepthStats{1, 2, 3}), (DepthStats{1, 2, 3}));
    EXPECT_EQ(qHash(DepthStats{1, 2, 3}), qHash(DepthStats{1, 2, 3}));
    EXPECT_NE((DepthStats{1, 2, 3}), (DepthStats{1, 2, 4}));
}

TEST(FileInfo, SizeOrder)
{
    FileInfo small, large, sameAsLarge;
    small.size = 1;
    large.size = 2;
    sameAsLarge.size = 2;
    EXPECT_TRUE(FileInfo::sizeOrder(small, large));
    EXPECT_FALSE(FileInfo::sizeOrder(large, small));
    // Equal sizes are equivalent, though not equal.
    EXPECT_FALSE(FileInfo::sizeOrder(large, sameAsLarge));
    EXPECT_FALSE(FileInfo::sizeOrder(sameAsLarge, large));
    EXPECT_NE(large, sameAsLarge);
}

TEST(FolderColor, OrderTextsAndIndexing)
{
    const char* names[] = {"blue", "green", "teal",   "orange", "pink", "purple",
                           "red",  "yellow", "brown", "indigo", "mint", "cyan"};
    // The position in the list is what folderColorAt() indexes, so inserting or moving a colour
    // would change the colour behind existing indexes.
    for (int i = 0; i < kFolderColorCount; ++i) {
        const FolderInfo::FolderColor c = allFolderColors()[size_t(i)];
        EXPECT_EQ(rawValue(c), QLatin1StringView(names[i]));
        EXPECT_EQ(colorName(c), QLatin1StringView(names[i]));
        EXPECT_EQ(folderColorFromRawValue(QString::fromLatin1(names[i])), c);
        EXPECT_EQ(folderColorAt(i), c);
        // Indexes wrap around after 12 colours; 1000 full rounds end on the same one.
        EXPECT_EQ(folderColorAt(i + 12 * 1000), c);
    }
    // Wrapping works backwards too: -1 is the last colour, index 11.
    EXPECT_EQ(folderColorAt(-1), FolderInfo::FolderColor::cyan);
    // In C++ the remainder of a negative number is negative: kMin % 12 is -8, and adding 12 gives
    // index 4, pink. Negating kMin instead would overflow.
    EXPECT_EQ(folderColorAt(kMin), allFolderColors()[size_t(((kMin % 12) + 12) % 12)]);
    EXPECT_FALSE(folderColorFromRawValue(u"Blue"));
    EXPECT_FALSE(folderColorFromRawValue(u"gray"));
}

TEST(InsightType, RawTexts)
{
    const char* texts[] = {"Node Modules", "Duplicate Names", "Old Files", "Large Cache", "Empty Folders", "Hidden Files"};
    // Stops here if the count is different, before the loop indexes six entries.
    ASSERT_EQ(allInsightTypes().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rawValue(allInsightTypes()[i]), QLatin1StringView(texts[i]));
        EXPECT_EQ(insightTypeFromRawValue(QString::fromLatin1(texts[i])), allInsightTypes()[i]);
    }
    // Matching is exact: neither another case nor the spelling of the enumerator is accepted.
    EXPECT_FALSE(insightTypeFromRawValue(u"node modules"));
    EXPECT_FALSE(insightTypeFromRawValue(u"nodeModules"));
}

TEST(Records, NewRecordsGetFreshIds)
{
    // The id is made at construction, so two temporaries differ although their other fields start
    // out the same.
    EXPECT_NE(AnalysisResult().id, AnalysisResult().id);
    EXPECT_FALSE(AnalysisResult().id.isNull());
    EXPECT_NE(PatternInsight().id, PatternInsight().id);
    EXPECT_NE(FolderInfo().id, FolderInfo().id);
}
