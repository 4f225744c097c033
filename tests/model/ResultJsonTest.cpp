/*
 * Checks that a scan result survives being written as JSON and read back, and that text which
 * breaks the form is refused with an error naming the spot. Valid results come from the
 * testsupport samples or from kTemplate, a hand-written text that the table-driven tests change in
 * one place per case. decodeError() turns the outcome of a decode into a string, with "" meaning
 * success, so accepting and rejecting cases share one check. Further tests cover nesting depth, 50
 * MB inputs, numeric and date limits, awkward strings and repeatable random damage. The tests
 * share only constants, so they can run in any order.
 */
#include "model/Error.h"
#include "model/JsonReader.h"
#include "model/ResultJson.h"

#include "support/ResultComparison.h"
#include "support/SampleResult.h"

#include <QRegularExpression>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using testsupport::expectSameFolder;
using testsupport::expectSameResult;
using testsupport::sampleResult;
using testsupport::sampleTree;

namespace {

// Both limits lie far beyond 2^53, up to which a double holds every integer, so they reveal a
// reader or writer that passes integers through floating point.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// The description of the error decoding `text` fails with, or "" when it decodes.
QString decodeError(const QByteArray& text)
{
    // Only Error is turned into text. Another kind of exception leaves this function and fails the
    // running test, which is wanted, since Error is the failure that decoding is expected to
    // report.
    try {
        ResultJson::decodeResult(text);
        return {};
    } catch (const Error& e) {
        // An Error with an empty description would look like success to the callers, so the tests
        // depend on descriptions never being empty.
        return e.description();
    }
}

// Walks every object of the text and checks that its member names ascend.
void expectSortedKeys(const QByteArray& text)
{
    JsonReader reader(text);
    std::vector<QString> last;  // previous key per open object, or a marker for arrays
    std::vector<bool> isObject;
    // A lambda cannot name itself, so it receives itself as `self` to recurse into nested values.
    // The explicit void return type is needed because the recursive calls come before a return
    // type could be deduced.
    const auto value = [&](auto&& self) -> void {
        switch (reader.peek()) {
        case JsonReader::Kind::object: {
            reader.beginObject();
            // These are local to one call, so each object compares only its own members and a
            // nested object does not disturb the order check of the one around it.
            QString key, previous;
            bool first = true;
            // nextMember() stops in front of the member's value, so the body has to consume that
            // value through self(self) before asking for the next name.
            while (reader.nextMember(&key)) {
                if (!first) {
                    // The comparison is strict, so a repeated name fails too. Names compare as
                    // text: the depth keys "1", "10", "2" are in order here, although 10 is
                    // greater than 2.
                    EXPECT_LT(previous, key) << "member order in " << text.left(200).constData();
                }
                previous = key;
                first = false;
                self(self);
            }
            break;
        }
        case JsonReader::Kind::array:
            reader.beginArray();
            while (reader.nextElement())
                self(self);
            break;
        default:
            reader.skipValue();
        }
    };
    value(value);
    reader.expectEnd();
}

// A small valid result, written by hand, that the rejection cases below edit.
const char* const kTemplate = R"({
  "id": "0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11",
  "scanDate": "2025-03-01T14:05:09Z",
  "rootPath": "/home/u/p",
  "rootName": "p",
  "totalSize": 100,
  "fileCount": 2,
  "folderCount": 1,
  "maxDepth": 2,
  "scanDuration": 1.5,
  "categoryBreakdown": [
    {"id": "1E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11", "category": "3D & Design", "fileCount": 2,
     "totalSize": 100, "extensions": ["blend", "blend", ""]}
  ],
  "largestFiles": [
    {"id": "2E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11", "path": "/home/u/p/a.blend", "name": "a.blend",
     "size": 60, "fileExtension": "blend", "category": "3D & Design", "depth": 1,
     "modificationDate": "2024-02-29T23:59:59Z", "isDirectory": false}
  ],
  "depthDistribution": {
    "1": {"fileCount": 1, "folderCount": 1, "totalSize": 60},
    "2": {"fileCount": 1, "folderCount": 0, "totalSize": 40},
    "10": {"fileCount": 0, "folderCount": 0, "totalSize": 0}
  },
  "extensionStats": {
    "": {"id": "3E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11", "ext": "", "category": "Other", "fileCount": 1,
         "totalSize": 40},
    "blend": {"id": "4E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11", "ext": "blend", "category": "3D & Design",
              "fileCount": 1, "totalSize": 60}
  },
  "insights": [
    {"id": "5E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11", "type": "Duplicate Names", "title": "T",
     "description": "D", "affectedSize": 5, "affectedCount": 1, "paths": []}
  ]
})";

// Returns a copy of kTemplate with the first occurrence of `from` replaced by `to`; later
// occurrences stay. For example, "\"totalSize\": 100" changes the total of the whole result, not
// the equal one inside categoryBreakdown.
QByteArray edited(const char* from, const char* to)
{
    QByteArray text(kTemplate);
    const qsizetype at = text.indexOf(from);
    // Without this check, a fragment that no longer occurs in the template could let an accepting
    // case pass on unchanged text. It is EXPECT and not ASSERT because ASSERT can only be used in
    // functions that return void.
    EXPECT_GE(at, 0) << from;
    return text.replace(at, qsizetype(strlen(from)), to);
}

}  // namespace

TEST(ResultJson, RoundTripKeepsEveryField)
{
    AnalysisResult original = sampleResult();
    // The sample comes without a tree, which WrittenForm relies on, so one is added here to take
    // the optional member through the round trip as well.
    original.folderTree = sampleTree();
    const QByteArray text = ResultJson::encode(original);
    const AnalysisResult back = ResultJson::decodeResult(text);
    expectSameResult(original, back);
    // Writing what was read gives the same text again.
    EXPECT_EQ(ResultJson::encode(back), text);
}

TEST(ResultJson, WrittenForm)
{
    AnalysisResult r = sampleResult();
    // A QUuid holds only the value, not its spelling, so the upper case and the missing braces
    // expected below come from the writer.
    r.id = QUuid::fromString(QStringLiteral("{0e7b3b52-2d1a-4c55-9c3e-5b1d0c4f4a11}"));
    const QByteArray text = ResultJson::encode(r);
    expectSortedKeys(text);
    EXPECT_TRUE(text.contains("\"id\": \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11\""));
    EXPECT_TRUE(text.contains("\"scanDate\": \"2025-03-01T14:05:09Z\""));
    // The sample carries both ends of the 64-bit range, and they must appear digit for digit.
    // Passing through a double would turn this one into 9223372036854775808.
    EXPECT_TRUE(text.contains("\"totalSize\": 9223372036854775807"));
    EXPECT_TRUE(text.contains("\"size\": -9223372036854775808"));
    EXPECT_TRUE(text.contains("\"category\": \"3D & Design\""));
    EXPECT_TRUE(text.contains("\"\": {"));  // the empty extension
    // A result without a tree omits the member altogether instead of writing null, though the
    // reader takes both forms.
    EXPECT_FALSE(text.contains("folderTree"));
    // Members are indented by two spaces and the text ends in one line feed. EveryTruncationFails
    // counts on that ending.
    EXPECT_TRUE(text.startsWith("{\n  \""));
    EXPECT_TRUE(text.endsWith("}\n"));
    // No lower-case hexadecimal digit in any UUID.
    const QRegularExpression uuid(QStringLiteral("\"[0-9A-Fa-f]{8}-[0-9A-Fa-f-]{27}\""));
    // The pattern covers the 36 characters of a UUID between quotes: 8 digits, a dash, then
    // 4+1+4+1+4+1+12 = 27 digits and dashes. It admits lower case on purpose, so a wrongly written
    // UUID is found and fails below instead of being passed over.
    auto it = uuid.globalMatch(QString::fromUtf8(text));
    int uuids = 0;
    while (it.hasNext()) {
        const QString m = it.next().captured();
        EXPECT_EQ(m, m.toUpper());
        ++uuids;
    }
    // Guards against a pattern that matches nothing, in which case the loop above would pass
    // without checking a single UUID.
    EXPECT_GT(uuids, 20);

    // The same result is written again with a tree, so that the member order inside folder objects
    // is checked too.
    r.folderTree = sampleTree();
    const QByteArray withTree = ResultJson::encode(r);
    expectSortedKeys(withTree);
    EXPECT_TRUE(withTree.contains("\"folderTree\": {"));
}

TEST(ResultJson, FolderTreeReadsBackInOrderAndNullMeansNone)
{
    AnalysisResult r = sampleResult(1);
    r.folderTree = sampleTree();
    const AnalysisResult back = ResultJson::decodeResult(ResultJson::encode(r));
    // The ASSERT forms stop the test here, because the lines below dereference the tree and index
    // its children.
    ASSERT_TRUE(back.folderTree);
    ASSERT_EQ(back.folderTree->childFolders.size(), 2u);
    EXPECT_EQ(back.folderTree->childFolders[0].path, "/r/a");
    EXPECT_EQ(back.folderTree->childFolders[0].childFolders[0].path, "/r/a/x");
    EXPECT_EQ(back.folderTree->childFolders[1].path, "/r/b");

    QByteArray withNull(kTemplate);
    // Position 1 is just behind the opening brace, so the inserted text with its trailing comma
    // becomes the first member and the rest of the template stays as it was.
    withNull.insert(1, "\"folderTree\": null,");
    EXPECT_FALSE(ResultJson::decodeResult(withNull).folderTree);
    EXPECT_FALSE(ResultJson::decodeResult(kTemplate).folderTree);

    const FolderInfo tree = sampleTree();
    // A folder tree can also be a document of its own, with decodeFolder() as the counterpart to
    // encoding a FolderInfo.
    expectSameFolder(ResultJson::decodeFolder(ResultJson::encode(tree)), tree);
}

TEST(ResultJson, ReadsTheHandWrittenForm)
{
    const AnalysisResult r = ResultJson::decodeResult(kTemplate);
    EXPECT_EQ(ResultJson::uuidText(r.id), "0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11");
    // The Z in the text stands for UTC, so the expected value is built in UTC; building it in
    // local time would make the test depend on the machine's time zone.
    EXPECT_EQ(r.scanDate, QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9), QTimeZone::utc()));
    EXPECT_EQ(r.scanDuration, 1.5);
    ASSERT_EQ(r.categoryBreakdown.size(), 1u);
    EXPECT_EQ(r.categoryBreakdown[0].category, FileCategory::design);
    // The template lists "blend" twice and an empty string. Reading into a set merges the
    // duplicate but keeps the empty extension as an entry, which leaves two.
    EXPECT_EQ(r.categoryBreakdown[0].extensions, (QSet<QString>{QStringLiteral("blend"), QString()}));
    // Depth keys are strings in the text but numbers in the table, so iterating gives 1, 2, 10.
    // Keys kept as text would come out as 1, 10, 2.
    std::vector<qint64> depths;
    for (const auto& [depth, stats] : r.depthDistribution)
        depths.push_back(depth);
    EXPECT_EQ(depths, (std::vector<qint64>{1, 2, 10}));
    // Files without an extension are counted under the empty key, which must be kept like any
    // other. The ASSERT comes first because at() throws when the key is absent.
    ASSERT_EQ(r.extensionStats.count(QString()), 1u);
    EXPECT_EQ(r.extensionStats.at(QString()).category, FileCategory::other);
    ASSERT_EQ(r.insights.size(), 1u);
    EXPECT_EQ(r.insights[0].type, PatternInsight::InsightType::duplicateNames);
}

TEST(ResultJson, AcceptsWhatTheFormAllows)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    };
    // Each case changes one spot of a valid text. The 1e999 in the first case shows that a number
    // under an unknown member is skipped without being converted; in scanDuration, a number that
    // large is an error, as the next test checks with 1e400.
    const Case cases[] = {
        {"unknown top-level member", "\"rootName\": \"p\",", "\"rootName\": \"p\", \"extra\": [1, {\"x\": 1e999}],"},
        {"unknown nested member", "\"depth\": 1,", "\"depth\": 1, \"colour\": \"red\","},
        {"lower-case UUID", "0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11", "0e7b3b52-2d1a-4c55-9c3e-5b1d0c4f4a11"},
        {"integer duration", "\"scanDuration\": 1.5", "\"scanDuration\": 2"},
        {"exponent duration", "\"scanDuration\": 1.5", "\"scanDuration\": 1.5E+3"},
        {"largest integer", "\"totalSize\": 100", "\"totalSize\": 9223372036854775807"},
        {"smallest integer", "\"totalSize\": 100", "\"totalSize\": -9223372036854775808"},
        {"negative zero", "\"totalSize\": 100", "\"totalSize\": -0"},
        {"escaped text", "\"rootName\": \"p\"", "\"rootName\": \"\\u00e9\\ud83d\\ude00\\/\\n\""},
        {"Old Files", "Duplicate Names", "Old Files"},
        {"Empty Folders", "Duplicate Names", "Empty Folders"},
        {"Hidden Files", "Duplicate Names", "Hidden Files"},
        {"signed depth key", "\"10\":", "\"+11\":"},
        {"folder tree", "\"rootName\": \"p\",",
         "\"rootName\": \"p\", \"folderTree\": {\"id\": \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11\", \"path\": \"/\","
         " \"name\": \"\", \"totalSize\": 1, \"fileCount\": 1, \"childFolders\": [], \"depth\": 0, \"color\": \"mint\"},"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeError(edited(c.from, c.to)), QString()) << c.name;

    // decodeError() only tells that a text was read, so the cases whose value could come out wrong
    // are decoded again and compared.
    const AnalysisResult big = ResultJson::decodeResult(edited("\"totalSize\": 100", "\"totalSize\": 9223372036854775807"));
    EXPECT_EQ(big.totalSize, kMax);
    const AnalysisResult small =
        ResultJson::decodeResult(edited("\"totalSize\": 100", "\"totalSize\": -9223372036854775808"));
    EXPECT_EQ(small.totalSize, kMin);
    EXPECT_EQ(ResultJson::decodeResult(edited("\"rootName\": \"p\"", "\"rootName\": \"\\u00e9\\ud83d\\ude00\\/\\n\""))
                  .rootName,
              QStringLiteral("\u00e9\U0001F600/\n"));
    EXPECT_EQ(ResultJson::decodeResult(edited("\"scanDuration\": 1.5", "\"scanDuration\": 1.5E+3")).scanDuration,
              1500.0);
}

TEST(ResultJson, RejectsEveryViolationWithAClearError)
{
    struct Case {
        const char* from;
        const char* to;
        const char* error;  // part of the expected description
    };
    // The expected part can hold the path to the value, the reason or both. Paths use an index for
    // arrays and a quoted name for tables, as in result.extensionStats[""].category. A misspelt
    // "insightz" is skipped as unknown, so the error is that "insights" is missing. Some edits
    // leave brackets unbalanced, yet the wrong kind is reported, because kinds are checked while
    // reading and not after the whole text has been parsed.
    const Case cases[] = {
        // Missing and mistyped members.
        {"\"insights\": [", "\"insightz\": [", "result: missing member \"insights\""},
        {"\"isDirectory\": false", "\"isDirectory\": 0", "result.largestFiles[0].isDirectory: expected true or false"},
        {"\"isDirectory\": false", "\"isDirectory\": null", "expected true or false, found null"},
        {"\"rootPath\": \"/home/u/p\"", "\"rootPath\": 7", "result.rootPath: expected a string, found a number"},
        {"\"rootPath\": \"/home/u/p\"", "\"rootPath\": null", "result.rootPath: expected a string, found null"},
        {"\"insights\": [", "\"insights\": {\"a\": [], \"b\": [", "result.insights: expected an array, found an object"},
        {"\"extensions\": [\"blend\", \"blend\", \"\"]", "\"extensions\": [\"blend\", 1]",
         "result.categoryBreakdown[0].extensions[1]: expected a string"},
        {"\"size\": 60,", "", "result.largestFiles[0]: missing member \"size\""},
        {"\"paths\": []", "\"paths\": [null]", "result.insights[0].paths[0]: expected a string, found null"},
        // Integers.
        {"\"fileCount\": 2,", "\"fileCount\": 1.5,", "result.fileCount: expected an integer, found \"1.5\""},
        {"\"fileCount\": 2,", "\"fileCount\": 2.0,", "expected an integer, found \"2.0\""},
        {"\"fileCount\": 2,", "\"fileCount\": 1e3,", "expected an integer, found \"1e3\""},
        {"\"fileCount\": 2,", "\"fileCount\": \"2\",", "result.fileCount: expected an integer, found a string"},
        {"\"totalSize\": 100", "\"totalSize\": 9223372036854775808", "outside the signed 64-bit range"},
        {"\"totalSize\": 100", "\"totalSize\": -9223372036854775809", "outside the signed 64-bit range"},
        {"\"totalSize\": 100", "\"totalSize\": 123456789012345678901234567890", "outside the signed 64-bit range"},
        {"\"scanDuration\": 1.5", "\"scanDuration\": 1e400", "result.scanDuration: the number \"1e400\" is out of range"},
        {"\"scanDuration\": 1.5", "\"scanDuration\": \"1.5\"", "result.scanDuration: expected a number"},
        // UUIDs.
        {"\"id\": \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11\"", "\"id\": \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A1\"",
         "result.id: \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A1\" is not a UUID"},
        {"\"id\": \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11\"", "\"id\": \"{0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A1}\"",
         "is not a UUID"},
        {"\"id\": \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11\"", "\"id\": \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4G11\"",
         "is not a UUID"},
        {"\"id\": \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11\"", "\"id\": \"../../../../etc/passwd-xxxxxxxxxxxxxxx\"",
         "is not a UUID"},
        {"\"id\": \"2E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11\"", "\"id\": \"2E7B3B522D1A4C559C3E5B1D0C4F4A11\"",
         "result.largestFiles[0].id:"},
        // Dates.
        {"\"scanDate\": \"2025-03-01T14:05:09Z\"", "\"scanDate\": \"2025-03-01T14:05:09.5Z\"",
         "result.scanDate: \"2025-03-01T14:05:09.5Z\" is not a date"},
        {"\"scanDate\": \"2025-03-01T14:05:09Z\"", "\"scanDate\": \"2025-03-01T14:05:09\"", "is not a date"},
        {"\"scanDate\": \"2025-03-01T14:05:09Z\"", "\"scanDate\": \"2025-03-01T14:05:09+01:00\"", "is not a date"},
        {"\"scanDate\": \"2025-03-01T14:05:09Z\"", "\"scanDate\": \"2025-02-30T14:05:09Z\"", "is not a date"},
        {"\"scanDate\": \"2025-03-01T14:05:09Z\"", "\"scanDate\": \"2025-03-01T24:00:00Z\"", "is not a date"},
        {"\"scanDate\": \"2025-03-01T14:05:09Z\"", "\"scanDate\": \"0000-01-01T00:00:00Z\"", "is not a date"},
        {"\"scanDate\": \"2025-03-01T14:05:09Z\"", "\"scanDate\": \"2025-03-01t14:05:09z\"", "is not a date"},
        {"\"scanDate\": \"2025-03-01T14:05:09Z\"", "\"scanDate\": 1740837909", "expected a string, found a number"},
        {"\"modificationDate\": \"2024-02-29T23:59:59Z\"", "\"modificationDate\": \"2023-02-29T23:59:59Z\"",
         "result.largestFiles[0].modificationDate:"},
        // Enumerations.
        {"\"category\": \"3D & Design\", \"fileCount\": 2", "\"category\": \"3d & design\", \"fileCount\": 2",
         "result.categoryBreakdown[0].category: unknown category \"3d & design\""},
        {"\"category\": \"Other\"", "\"category\": \"Design\"", "result.extensionStats[\"\"].category: unknown category"},
        {"\"category\": \"Other\"", "\"category\": \"Other \"", "unknown category \"Other \""},
        {"Duplicate Names", "duplicateNames", "result.insights[0].type: unknown insight type \"duplicateNames\""},
        // Table keys.
        {"\"10\":", "\"ten\":", "result.depthDistribution[\"ten\"]: the member name is not a decimal integer"},
        {"\"10\":", "\"1.0\":", "the member name is not a decimal integer"},
        {"\"10\":", "\"\":", "the member name is not a decimal integer"},
        {"\"10\":", "\"99999999999999999999\":", "the member name is not a decimal integer"},
        // Folder trees, read without recursion, name the node that is wrong.
        {"\"rootName\": \"p\",",
         "\"rootName\": \"p\", \"folderTree\": {\"id\": \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11\", \"path\": \"/\","
         " \"name\": \"\", \"totalSize\": 1, \"fileCount\": 1, \"depth\": 0, \"color\": \"mint\", \"childFolders\": ["
         "{\"childFolders\": [], \"color\": \"Mint\"}]},",
         "result.folderTree.childFolders[0].color: unknown folder colour \"Mint\""},
        {"\"rootName\": \"p\",",
         "\"rootName\": \"p\", \"folderTree\": {\"id\": \"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11\", \"path\": \"/\","
         " \"name\": \"\", \"totalSize\": 1, \"fileCount\": 1, \"depth\": 0, \"color\": \"mint\", \"childFolders\": ["
         "{\"childFolders\": [], \"color\": \"red\", \"name\": \"x\"}]},",
         "result.folderTree.childFolders[0]: missing member \"id\""},
        {"\"rootName\": \"p\",", "\"rootName\": \"p\", \"folderTree\": {\"childFolders\": {}},",
         "result.folderTree.childFolders: expected an array, found an object"},
        {"\"rootName\": \"p\",", "\"rootName\": \"p\", \"folderTree\": [],",
         "result.folderTree: expected an object, found an array"},
        // Not one object.
        {"{\n  \"id\"", "[{\n  \"id\"", "result: expected an object, found an array"},
    };
    for (const Case& c : cases) {
        // A text that decodes by mistake gives "", which contains none of the expected parts, so
        // wrongly accepted input fails here as well.
        const QString error = decodeError(edited(c.from, c.to));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.to << "\n  gave: " << error.toStdString();
    }
}

TEST(ResultJson, RejectsMalformedText)
{
    struct Case {
        QByteArray text;
        const char* error;
    };
    // The template ends in a line feed and a brace with nothing behind it, so cutting two bytes
    // removes the end of the root object.
    const QByteArray valid(kTemplate);
    // Each case edits a fresh copy, since replace() works in place. Unlike edited(), it changes
    // every match, so "\"totalSize\": 100" is altered in two places and the first one raises the
    // error. A fragment that is not found leaves valid text, and the case then fails for want of
    // an error. The NUL byte is added through QByteArray(1, '\0') because a string literal would
    // end before it.
    const Case cases[] = {
        {"", "Invalid JSON at byte 0: unexpected end of data"},
        {"   ", "unexpected end of data"},
        {"null", "result: expected an object, found null"},
        {"\"text\"", "expected an object, found a string"},
        // Plain text is no JSON, whichever letter it begins with.
        {"text file", "Invalid JSON at byte 0: unexpected character"},
        {"  notes", "Invalid JSON at byte 2: unexpected character"},
        {"finished", "Invalid JSON at byte 0: unexpected character"},
        {"hello", "Invalid JSON at byte 0: unexpected character"},
        {"nul", "Invalid JSON at byte 3: unexpected end of data"},
        {valid + "{}", "unexpected data after the end"},
        {valid + QByteArray(1, '\0'), "unexpected data after the end"},
        {valid.left(valid.size() - 2), "unexpected end of data"},
        {QByteArray(valid).replace("\"p\"", "\"\xC3\""), "invalid UTF-8"},          // truncated sequence
        {QByteArray(valid).replace("\"p\"", "\"\xC0\x80\""), "invalid UTF-8"},      // overlong NUL
        {QByteArray(valid).replace("\"p\"", "\"\xED\xA0\x80\""), "invalid UTF-8"},  // encoded surrogate
        {QByteArray(valid).replace("\"p\"", "\"\xF4\x90\x80\x80\""), "invalid UTF-8"},  // above U+10FFFF
        {QByteArray(valid).replace("\"p\"", "\"\xFF\""), "invalid UTF-8"},
        {QByteArray(valid).replace("\"p\"", "\"\x80\""), "invalid UTF-8"},
        {QByteArray(valid).replace("\"p\"", "\"a\nb\""), "control character inside a string"},
        {QByteArray(valid).replace("\"p\"", "\"\\ud800\""), "unpaired surrogate"},
        {QByteArray(valid).replace("\"p\"", "\"\\udc00\\ud800\""), "unpaired surrogate"},
        {QByteArray(valid).replace("\"p\"", "\"\\x41\""), "invalid escape"},
        {QByteArray(valid).replace("\"p\"", "\"\\u12\""), "invalid \\u escape"},
        {QByteArray(valid).replace("\"totalSize\": 100", "\"totalSize\": 0100"), "leading zero"},
        {QByteArray(valid).replace("\"totalSize\": 100", "\"totalSize\": +100"), "unexpected character"},
        {QByteArray(valid).replace("\"totalSize\": 100", "\"totalSize\": .5"), "unexpected character"},
        {QByteArray(valid).replace("\"totalSize\": 100", "\"totalSize\": 1."), "invalid number"},
        {QByteArray(valid).replace("\"totalSize\": 100", "\"totalSize\": 1e"), "invalid number"},
        {QByteArray(valid).replace("\"totalSize\": 100", "\"totalSize\": NaN"), "unexpected character"},
        {QByteArray(valid).replace("\"totalSize\": 100", "\"totalSize\": Infinity"), "unexpected character"},
        {QByteArray(valid).replace("\"totalSize\": 100,", "\"totalSize\": 100,,"), "expected a member name"},
        {QByteArray(valid).replace("\"paths\": []", "\"paths\": [\"a\",]"), "unexpected character"},
        {QByteArray(valid).replace("false", "fals"), "unexpected character"},
        {QByteArray(valid).replace("\"rootName\": \"p\"", "'rootName': 'p'"), "expected a member name"},
        {QByteArray(valid).replace("\"rootName\": \"p\"", "\"rootName\" \"p\""), "expected : after a member name"},
    };
    for (const Case& c : cases) {
        // Offsets in the messages count from 0 and include leading blanks: "  notes" fails at byte
        // 2, and "nul" fails at byte 3, where a fourth letter is required.
        const QString error = decodeError(c.text);
        EXPECT_TRUE(error.contains(QLatin1StringView(c.error))) << c.error << "\n  gave: " << error.toStdString();
    }
    // A byte-order mark is no reason to lose a file.
    EXPECT_EQ(decodeError("\xEF\xBB\xBF" + valid), QString());
}

TEST(ResultJson, EveryTruncationFails)
{
    // Every prefix is decoded from its start, so the time grows with the square of the text's
    // length; a much longer sample would slow this test down badly.
    const QByteArray text = ResultJson::encode(sampleResult(1));
    // Cutting the final "}\n" or less still leaves no complete object, except
    // the last line feed, which is whitespace.
    for (qsizetype n = 0; n < text.size() - 1; ++n)
        EXPECT_NE(decodeError(text.left(n)), QString()) << n;
    // For a text of N bytes the loop tries the lengths 0 to N-2. This is length N-1, where only
    // the line feed is gone and the object is complete.
    EXPECT_EQ(decodeError(text.left(text.size() - 1)), QString());
}

TEST(ResultJson, DeepNestingFailsWithoutCrashing)
{
    // Both kinds of container are tried, as arrays and objects must each count towards the limit.
    for (const char* open : {"[", "{\"a\":"}) {
        QByteArray text = "{\"extra\":";
        for (int i = 0; i < 1000000; ++i)
            text += open;
        // The brackets are never closed, so a reader that went through all million levels would
        // complain about the end of the data. This message proves that it stopped at the limit.
        EXPECT_TRUE(decodeError(text).contains(QStringLiteral("nested too deeply"))) << open;
    }
    // Nesting within the limit is read and skipped.
    QByteArray text(kTemplate);
    // With the root object around them, the 5000 arrays need 5001 open levels, so
    // JsonReader::kMaxDepth cannot drop below that without failing this check.
    text.insert(1, "\"extra\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + ",");
    EXPECT_EQ(decodeError(text), QString());
}

namespace {
// Runs `body` on a thread with a small stack.
void onSmallStack(const std::function<void()>& body)
{
    QThread* thread = QThread::create(body);
    // The size has to be set before start(), as it has no effect on a thread that is already
    // running.
    thread->setStackSize(512 * 1024);
    thread->start();
    // Waiting lets `body` use the caller's local variables by reference and lets the caller read
    // its results afterwards. The thread must also have finished before it is deleted.
    thread->wait();
    delete thread;
}

// A compact folder tree that is a chain `depth` folders deep.
QByteArray folderChain(int depth)
{
    // childFolders comes last and is left open, so the next folder can be appended directly inside
    // it and "]}" closes one level.
    const QByteArray fields = "\"id\":\"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11\",\"path\":\"/\",\"name\":\"\","
                              "\"totalSize\":1,\"fileCount\":1,\"depth\":0,\"color\":\"mint\",\"childFolders\":[";
    QByteArray text;
    // The bound is inclusive because the root counts as depth 0: folderChain(2) writes three
    // folders, and folderChain(0) a single one with an empty list.
    for (int i = 0; i <= depth; ++i)
        text += "{" + fields;
    for (int i = 0; i <= depth; ++i)
        text += "]}";
    return text;
}

// Counts the steps from the root to the innermost folder by following the first child, so a folder
// without children gives 0. It loops instead of recursing because it also runs on the small stack.
int chainDepth(const FolderInfo& root)
{
    int depth = 0;
    for (const FolderInfo* b = &root; !b->childFolders.empty(); b = &b->childFolders.front())
        ++depth;
    return depth;
}
}  // namespace

TEST(ResultJson, DeepFolderTreesAreReadWithoutRecursion)
{
    // Neither the writer nor the reader recurses, so a thread with a small
    // stack writes and reads a deep chain.
    FolderInfo root;
    root.path = QStringLiteral("/r");
    FolderInfo* node = &root;
    for (int i = 1; i <= 1000; ++i) {
        // Each list grows just once, before the pointer moves into it, so no later step can move
        // the folder that `node` points to.
        node->childFolders.emplace_back();
        node = &node->childFolders.back();
        node->path = QStringLiteral("/r/d%1").arg(i);
        // Storing the level in the folder lets the test see that the innermost node kept its own
        // fields, and not only that the chain has the right length.
        node->depth = i;
    }
    // Neither value can result from a finished run, so a body that never got to its assignments is
    // noticed.
    int depth = -1;
    qint64 lastDepth = -1;
    onSmallStack([&] {
        // Both directions run on the small stack. `back` is destroyed there too, so tearing down a
        // chain of 1000 folders has to fit in it as well.
        const FolderInfo back = ResultJson::decodeFolder(ResultJson::encode(root));
        depth = chainDepth(back);
        const FolderInfo* b = &back;
        while (!b->childFolders.empty())
            b = &b->childFolders.front();
        lastDepth = b->depth;
    });
    EXPECT_EQ(depth, 1000);
    EXPECT_EQ(lastDepth, 1000);

    // The deepest chain the nesting limit allows is read; one more level is an error.
    const int deepest = (JsonReader::kMaxDepth - 1) / 2;
    QString error;
    onSmallStack([&] {
        // The error is caught inside the body because an exception that leaves a thread's function
        // ends the whole program.
        try {
            depth = chainDepth(ResultJson::decodeFolder(folderChain(deepest)));
        } catch (const Error& e) {
            error = e.description();
        }
    });
    // This check matters beside the next one: after a failed decode, `depth` would still hold the
    // 1000 from the first part.
    EXPECT_EQ(error, QString());
    EXPECT_EQ(depth, deepest);
    try {
        ResultJson::decodeFolder(folderChain(deepest + 1));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("nested too deeply"))) << e.description().toStdString();
    }
}

TEST(ResultJson, LargeInputsAreReadOrRefusedQuickly)
{
    constexpr qsizetype k50MB = 50 * 1024 * 1024;
    // The large texts supply their own opening brace and first member, then append valid.mid(1),
    // the template without its brace, so that each remains one complete object.
    const QByteArray valid(kTemplate);
    // A 50 MB string and a 50 MB array under an unknown member are skipped.
    QByteArray longString = "{\"extra\": \"" + QByteArray(k50MB, 'x') + "\", " + valid.mid(1);
    EXPECT_EQ(decodeError(longString), QString());
    // Releases the text before the next one is built, so that the large inputs are not all held in
    // memory together.
    longString.clear();
    QByteArray numbers;
    numbers.reserve(k50MB + valid.size());
    // The array starts with one element, so every piece added by the loop can begin with a comma
    // and the list never ends in one, which the reader would refuse.
    numbers += "{\"extra\": [0";
    while (numbers.size() < k50MB)
        numbers += ",1234567,-1.5e300";
    numbers += "], " + valid.mid(1);
    EXPECT_EQ(decodeError(numbers), QString());
    numbers.clear();
    // 50 MB of a text member that the result keeps.
    const QByteArray bigName = QByteArray(valid).replace("\"rootName\": \"p\"",
                                                         "\"rootName\": \"" + QByteArray(k50MB, 'n') + "\"");
    // Comparing the length shows that the name was kept whole and not cut at some internal limit.
    EXPECT_EQ(ResultJson::decodeResult(bigName).rootName.size(), k50MB);
    // 50 MB of garbage fails at its first byte.
    EXPECT_TRUE(decodeError(QByteArray(k50MB, '\xFF')).contains(QStringLiteral("at byte 0")));
}

TEST(ResultJson, IntegersRoundTripExactlyAtTheLimits)
{
    // 2^53 + 1 is 9007199254740993, the first positive integer a double cannot hold; it would come
    // back as 9007199254740992. The neighbours of the limits catch range checks that are off by
    // one.
    const qint64 values[] = {0, 1, -1, kMax, kMax - 1, kMin, kMin + 1, qint64(1) << 53, (qint64(1) << 53) + 1};
    for (qint64 v : values) {
        AnalysisResult r = sampleResult(1);
        r.totalSize = v;
        r.fileCount = v;
        r.largestFiles[0].size = v;
        // Leaves `v` as the only key, so begin() below must be that entry. As a key the number is
        // written as a member name, which is a different path from the plain integer members.
        r.depthDistribution.clear();
        r.depthDistribution[v] = {v, v, v};
        const AnalysisResult back = ResultJson::decodeResult(ResultJson::encode(r));
        EXPECT_EQ(back.totalSize, v);
        EXPECT_EQ(back.fileCount, v);
        EXPECT_EQ(back.largestFiles[0].size, v);
        ASSERT_EQ(back.depthDistribution.size(), 1u);
        EXPECT_EQ(back.depthDistribution.begin()->first, v);
        EXPECT_EQ(back.depthDistribution.begin()->second, (DepthStats{v, v, v}));
    }
}

TEST(ResultJson, DurationsRoundTripAndNonFiniteOnesFailToEncode)
{
    // The comparison below is exact, so enough digits have to be written: 0.1 + 0.2 is
    // 0.30000000000000004, not 0.3. The list also holds the smallest and the largest positive
    // double.
    const double durations[] = {0.0, -0.0, 0.25, 12.34, 1e20, 5e-324, 1.7976931348623157e308, -3.5, 0.1 + 0.2};
    for (double d : durations) {
        AnalysisResult r = sampleResult(0);
        r.scanDuration = d;
        EXPECT_EQ(ResultJson::decodeResult(ResultJson::encode(r)).scanDuration, d) << d;
    }
    // JSON has no notation for these values and the reader refuses NaN and Infinity, so encoding
    // has to fail instead of producing a file that cannot be opened again.
    for (double d : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        AnalysisResult r = sampleResult(0);
        r.scanDuration = d;
        EXPECT_THROW(ResultJson::encode(r), Error);
    }
}

TEST(ResultJson, DatesAreWrittenSoTheyCanBeReadAgain)
{
    struct Case {
        QDateTime date;
        const char* text;
    };
    // The offset is in seconds, so 7200 is two hours east of UTC, and 16:05:09 there must be
    // written as 14:05:09Z.
    const QTimeZone plusTwo(7200);
    // Fractions are dropped towards the earlier second: half a second before 1970 gives 23:59:59,
    // where rounding towards zero would give midnight of the next day. The form has room for
    // four-digit years from 0001 to 9999, so an invalid date or one outside that range is written
    // as 0001-01-01T00:00:00Z.
    const Case cases[] = {
        {QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9, 999), QTimeZone::utc()), "2025-03-01T14:05:09Z"},
        {QDateTime(QDate(2025, 3, 1), QTime(16, 5, 9), plusTwo), "2025-03-01T14:05:09Z"},
        {QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), QTimeZone::utc()), "1969-12-31T23:59:59Z"},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), QTimeZone::utc()), "9999-12-31T23:59:59Z"},
        {QDateTime(QDate(1, 1, 1), QTime(0, 0, 0), QTimeZone::utc()), "0001-01-01T00:00:00Z"},
        {QDateTime(QDate(10000, 1, 1), QTime(0, 0, 0), QTimeZone::utc()), "0001-01-01T00:00:00Z"},
        {QDateTime(QDate(-5, 1, 1), QTime(0, 0, 0), QTimeZone::utc()), "0001-01-01T00:00:00Z"},
        {QDateTime(), "0001-01-01T00:00:00Z"},
        {QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max() / 2, QTimeZone::utc()),
         "0001-01-01T00:00:00Z"},
    };
    for (const Case& c : cases) {
        AnalysisResult r = sampleResult(1);
        r.scanDate = c.date;
        r.largestFiles[0].modificationDate = c.date;
        const QByteArray text = ResultJson::encode(r);
        EXPECT_TRUE(text.contains(QByteArray("\"scanDate\": \"") + c.text + "\"")) << c.text;
        EXPECT_TRUE(text.contains(QByteArray("\"modificationDate\": \"") + c.text + "\"")) << c.text;
        const AnalysisResult back = ResultJson::decodeResult(text);
        // The texts are compared and not the dates, because a dropped fraction or a replaced year
        // means that the date read back may differ from c.date.
        EXPECT_EQ(ResultJson::encode(back), text);
    }
}

TEST(ResultJson, AwkwardTextsRoundTrip)
{
    // Control characters must be written as escapes, since the reader refuses them raw inside a
    // string. The composed and the decomposed é have to stay different, so neither side may
    // normalize text.
    const QString texts[] = {
        QStringLiteral("comma,quote\"backslash\\slash/"),
        QStringLiteral("line\nfeed\rreturn\ttab\b\f"),
        QString(QChar(0)) + QStringLiteral("nul and \x01\x1F\x7F"),
        QStringLiteral("\u00e9 NFC and e\u0301 NFD, \U0001F600, \u2028"),
        QStringLiteral("  leading and trailing  "),
        QString(),
    };
    for (const QString& t : texts) {
        AnalysisResult r = sampleResult(1);
        r.rootPath = t;
        r.largestFiles[0].name = t;
        // With the table emptied, the awkward text is its only key. It is thereby tested as a
        // member name as well as a value.
        r.extensionStats.clear();
        ExtensionStats e;
        e.ext = t;
        r.extensionStats[t] = e;
        const AnalysisResult back = ResultJson::decodeResult(ResultJson::encode(r));
        EXPECT_EQ(back.rootPath, t);
        EXPECT_EQ(back.largestFiles[0].name, t);
        ASSERT_EQ(back.extensionStats.count(t), 1u);
    }
    // An unpaired surrogate cannot be written as UTF-8; it becomes a replacement
    // character and the file stays readable.
    AnalysisResult r = sampleResult(0);
    // 0xD800 is the first half of a surrogate pair, and the "x" behind it cannot complete it. Only
    // the intact end of the name is checked after the round trip.
    r.rootName = QString(QChar(0xD800)) + QStringLiteral("x");
    const AnalysisResult back = ResultJson::decodeResult(ResultJson::encode(r));
    EXPECT_TRUE(back.rootName.endsWith(QLatin1Char('x')));
}

TEST(ResultJson, ParsesUuidsStrictly)
{
    // The nil UUID has the right form and must count as parsed, so success cannot be judged by
    // QUuid::isNull().
    EXPECT_TRUE(ResultJson::parseUuid(u"00000000-0000-0000-0000-000000000000"));
    EXPECT_TRUE(ResultJson::parseUuid(u"0e7b3b52-2D1A-4c55-9C3E-5b1d0c4f4a11"));
    // Besides the empty text and the ones a character too short or too long, the bad texts have
    // the right length of 36, so counting characters is not enough to refuse them. The slash comes
    // directly before '0' in ASCII and catches a digit range that starts one too early.
    for (const char16_t* bad : {u"", u"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A1", u"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A111",
                                u"{0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A}", u"0E7B3B52+2D1A-4C55-9C3E-5B1D0C4F4A11",
                                u"0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A1/", u" 0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A1"})
        EXPECT_FALSE(ResultJson::parseUuid(bad)) << QString::fromUtf16(bad).toStdString();
}

TEST(ResultJson, MutatedHistoryFilesDecodeOrFail)
{
    // Deterministic mutations of a valid file: truncations, byte flips,
    // deletions and duplications of a range. Each must either decode (and
    // then be writable again) or fail with an Error; nothing may crash or hang.
    AnalysisResult source = sampleResult(6);
    source.folderTree = sampleTree();
    const QByteArray valid = ResultJson::encode(source);
    // The fixed start value makes each run produce the same mutations, so a failure can be
    // repeated.
    quint64 state = 0x9E3779B97F4A7C15ULL;
    // Gives a number from 0 to bound - 1, so `bound` must not be 0. The multiplication wraps
    // modulo 2^64, which is well defined for unsigned types. The upper bits are used because the
    // low bits of such a generator repeat after short periods.
    const auto next = [&state](quint64 bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % bound;
    };
    int decoded = 0, failed = 0;
    for (int i = 0; i < 6000; ++i) {
        QByteArray text = valid;
        const int edits = 1 + int(next(3));
        // A truncation at 0 leaves nothing to edit, and next(0) would divide by zero, hence the
        // check for an empty text before each edit.
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const qsizetype at = qsizetype(next(quint64(text.size())));
            // The range is 1 to 16 bytes and may reach past the end, where remove() and mid() stop
            // at the last byte.
            const qsizetype length = 1 + qsizetype(next(16));
            switch (next(4)) {
            case 0:
                text.truncate(at);
                break;
            case 1:
                // Flips one of the eight bits, so the byte is certain to change.
                text[at] = char(text[at] ^ char(1 << next(8)));
                break;
            case 2:
                text.remove(at, length);
                break;
            case 3:
                // mid() returns the range as a separate array before insert() shifts the text, so
                // the copy lands intact in front of the original.
                text.insert(at, text.mid(at, length));
                break;
            }
        }
        try {
            const AnalysisResult r = ResultJson::decodeResult(text);
            ResultJson::decodeResult(ResultJson::encode(r));
            ++decoded;
        } catch (const Error& error) {
            EXPECT_FALSE(error.description().isEmpty());
            ++failed;
        }
    }
    // Both outcomes occur: flips inside texts keep a file readable.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(failed, 0);
}
