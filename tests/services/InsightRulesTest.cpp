/*
 * Runs a table of extension and depth statistics through InsightRules::detectPatterns and compares
 * the insights that come back, field by field and in order, with those listed for the row. Many
 * rows sit on or just past a limit, so a change from "more than" to "at least" in a rule fails
 * here. The same loop feeds each row to FileSystemScanner::detectPatterns and compares the number
 * of insights.
 */
#include "services/InsightRules.h"
#include "services/FileSystemScanner.h"

#include "model/Formatting.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Extensions = std::map<QString, ExtensionStats>;
using Depths = std::map<qint64, DepthStats>;
using Type = PatternInsight::InsightType;

// Each row is extension, file count, bytes. The extension becomes both the map key and the ext
// field, so the two agree. A repeated extension would be dropped, because emplace keeps the first
// entry.
Extensions extensions(std::initializer_list<std::tuple<const char*, qint64, qint64>> rows)
{
    Extensions out;
    for (const auto& [ext, files, bytes] : rows) {
        ExtensionStats s;
        s.ext = QString::fromLatin1(ext);
        s.fileCount = files;
        s.totalSize = bytes;
        out.emplace(s.ext, s);
    }
    return out;
}

// The part of an insight that a row can predict. Rows fill it by position, and size and count
// share a type, so swapping them still compiles.
struct Fired {
    Type type;
    QString title;
    QString description;
    qint64 size;
    qint64 count;
};

// Rows give depths as depth, then files, folders, bytes. totalSize is passed as it stands, not
// summed from the maps, which lets a row set a share directly: 2000 bytes of 10000 is 20 %.
struct Case {
    const char* name;
    Extensions extensionStats;
    Depths depths;
    qint64 totalSize;
    std::vector<Fired> expected;
};

// The deep-nesting insight carries the nodeModules type too, so the title is what tells the two
// apart.
const QString kNodeTitle = QStringLiteral("Possible Node Modules");
const QString kNodeText = QStringLiteral("Large number of JavaScript/JSON files detected, possibly from node_modules");
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

}  // namespace

TEST(InsightRules, Thresholds)
{
    // Sums decide, not single entries: 600 + 401 files pass the limit of 1000, and 500 + 501 bytes
    // pass a tenth of 10000 while 500 + 500 do not. Likewise 60 files at depth 11 and 41 at depth
    // 14 make 101, with the 500 at depth 10 left out.
    const std::vector<Case> cases = {
        {"nothing", {}, {}, 0, {}},
        {"1001 js+json files holding 20 %", extensions({{"js", 600, 1000}, {"json", 401, 1000}}), {}, 10000,
         {{Type::nodeModules, kNodeTitle, kNodeText, 2000, 1001}}},
        {"exactly 1000 files", extensions({{"js", 600, 1000}, {"json", 400, 1000}}), {}, 10000, {}},
        {"js without json", extensions({{"js", 2000, 100000}}), {}, 100000, {}},
        {"json without js", extensions({{"json", 2000, 100000}}), {}, 100000, {}},
        {"exactly a tenth of the bytes", extensions({{"js", 600, 500}, {"json", 401, 500}}), {}, 10000, {}},
        {"just over a tenth", extensions({{"js", 600, 500}, {"json", 401, 501}}), {}, 10000,
         {{Type::nodeModules, kNodeTitle, kNodeText, 1001, 1001}}},
        {"zero bytes over zero bytes", extensions({{"js", 600, 0}, {"json", 401, 0}}), {}, 0, {}},
        {"101 files at depth 11", {}, {{11, {101, 3, 5000}}}, 5000,
         {{Type::nodeModules, "Deeply Nested Files", "Found 101 files at depth > 10 levels", 5000, 101}}},
        {"101 files at depth 10", {}, {{10, {101, 0, 5000}}}, 5000, {}},
        {"100 files deep", {}, {{11, {60, 0, 1}}, {14, {40, 0, 1}}}, 2, {}},
        {"deep files summed over depths", {}, {{10, {500, 0, 9}}, {11, {60, 0, 1}}, {14, {41, 0, 2}}}, 12,
         {{Type::nodeModules, "Deeply Nested Files", "Found 101 files at depth > 10 levels", 3, 101}}},
        {"150 folders at depth 12 without files", {}, {{12, {0, 150, 0}}}, 0, {}},
        {"cache files of 100,000,001 bytes",
         extensions({{"cache", 2, 50000000}, {"tmp", 1, 1}, {"temp", 1, 25000000}, {"log", 3, 25000000}}), {},
         100000001,
         {{Type::largeCache, "Cache Files Detected",
           "Found 7 cache/temp files totaling " + formatByteCount(100000001), 100000001, 7}}},
        {"exactly 100,000,000 bytes", extensions({{"cache", 2, 50000000}, {"log", 3, 50000000}}), {}, 100000000, {}},
        {"one log file of 200,000,000 bytes", extensions({{"log", 1, 200000000}}), {}, 200000000,
         {{Type::largeCache, "Cache Files Detected", "Found 1 cache/temp files totaling " + formatByteCount(200000000),
           200000000, 1}}},
        {"other keys do not count", extensions({{"logs", 1, 200000000}, {"LOG", 1, 200000000}}), {}, 400000000, {}},
        {"all three in order",
         extensions({{"js", 1500, 4000000000}, {"json", 10, 1}, {"log", 2, 300000000}}),
         {{11, {200, 0, 7}}}, 5000000000,
         {{Type::nodeModules, kNodeTitle, kNodeText, 4000000001, 1510},
          {Type::nodeModules, "Deeply Nested Files", "Found 200 files at depth > 10 levels", 7, 200},
          {Type::largeCache, "Cache Files Detected",
           "Found 2 cache/temp files totaling " + formatByteCount(300000000), 300000000, 2}}},
        {"sums saturate", extensions({{"cache", kMax, kMax}, {"log", kMax, kMax}}), {{11, {kMax, 0, kMax}}, {12, {5, 0, 5}}},
         kMax,
         {{Type::nodeModules, "Deeply Nested Files",
           QStringLiteral("Found %1 files at depth > 10 levels").arg(kMax), kMax, kMax},
          {Type::largeCache, "Cache Files Detected",
           QStringLiteral("Found %1 cache/temp files totaling ").arg(kMax) + formatByteCount(kMax), kMax, kMax}}},
    };
    for (const Case& c : cases) {
        // Puts the row's name into any failure message, since all rows share the assertions below.
        SCOPED_TRACE(c.name);
        const std::vector<PatternInsight> got = InsightRules::detectPatterns(c.extensionStats, c.depths, c.totalSize);
        // Must stop the test on a mismatch, as the loop below indexes expected by got's size.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.expected[i].type);
            EXPECT_EQ(got[i].title, c.expected[i].title);
            EXPECT_EQ(got[i].description, c.expected[i].description);
            EXPECT_EQ(got[i].affectedSize, c.expected[i].size);
            EXPECT_EQ(got[i].affectedCount, c.expected[i].count);
            EXPECT_TRUE(got[i].paths.isEmpty());
            EXPECT_FALSE(got[i].id.isNull());
        }
        // Ids are generated values, so they are checked for being set and distinct, not for
        // content.
        if (got.size() > 1) {
            EXPECT_NE(got[0].id, got[1].id);
        }
        // The scanner's own entry point is the same rules.
        EXPECT_EQ(FileSystemScanner::detectPatterns(c.extensionStats, c.depths, c.totalSize).size(), got.size());
    }
}
