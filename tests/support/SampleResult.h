/*
 * Builds fixed test data: sampleResult() fills a whole result, storableResult() derives a variant
 * without the negative values, and sampleTree() makes a separate folder tree. sampleResult() does
 * not set folderTree, so a test that needs one assigns it. The numbers are picked one by one and
 * the totals are not sums of the parts.
 */
#pragma once

// A result that touches every part of the JSON form: all twelve categories,
// every insight type, depths 1, 2 and 10, the empty extension, awkward names
// and values at the 64-bit limits.

#include "model/AnalysisResult.h"

#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace testsupport {

inline FileInfo sampleFile(const QString& path, qint64 size, const QString& ext, FileCategory category)
{
    FileInfo f;
    f.path = path;
    f.name = path.section(QLatin1Char('/'), -1);
    f.size = size;
    f.fileExtension = ext;
    f.category = category;
    // Counts the slashes less two: "/home/user/Projects/sub/plain.txt" has five, which gives depth
    // 3.
    f.depth = path.count(QLatin1Char('/')) - 2;
    // A leap day, given in UTC so that it does not shift with the machine's time zone.
    f.modificationDate = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), QTimeZone::utc());
    return f;
}

// A folder named after the last component of its path.
inline FolderInfo sampleFolder(const QString& path, qint64 size, std::vector<FolderInfo> children = {})
{
    FolderInfo f;
    f.path = path;
    f.name = path.section(QLatin1Char('/'), -1);
    f.totalSize = size;
    f.childFolders = std::move(children);
    return f;
}

// The default of 5 stops short of the sixth name, the one with non-ASCII characters; pass at least
// 6 to include it.
inline AnalysisResult sampleResult(int largestFiles = 5)
{
    AnalysisResult r;
    r.scanDate = QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9), QTimeZone::utc());
    r.rootPath = QStringLiteral("/home/user/Projects");
    r.rootName = QStringLiteral("Projects");
    r.totalSize = std::numeric_limits<qint64>::max();
    r.fileCount = 1234567;
    r.folderCount = 0;
    r.maxDepth = 10;
    // Seventeen significant digits, as many as a double can need to survive a round trip through
    // text.
    r.scanDuration = 12.345678901234567;
    for (FileCategory c : allFileCategories()) {
        CategoryStats s;
        s.category = c;
        s.fileCount = 3;
        // Differs by category: the enum value 0 gives 1000, the value 1 gives 2000.
        s.totalSize = 1000 * (int(c) + 1);
        s.extensions = {QStringLiteral("a%1").arg(int(c)), QString()};
        r.categoryBreakdown.push_back(s);
    }
    const QString names[] = {
        QStringLiteral("plain.txt"),      QStringLiteral("comma,name.pdf"), QStringLiteral("quote\"name.ts"),
        QStringLiteral("line\nfeed.key"), QStringLiteral("tab\tand\\slash"), QStringLiteral("caf\u00e9 \U0001F600.sql"),
    };
    for (int i = 0; i < largestFiles; ++i) {
        const QString name = names[i % 6];
        // Sizes fall by one per file, and names repeat after six. A name without a dot is its own
        // extension, since section() then returns the whole string.
        FileInfo f = sampleFile(QStringLiteral("/home/user/Projects/sub/") + name, 1000000 - i,
                                name.section(QLatin1Char('.'), -1), allFileCategories()[size_t(i % 12)]);
        f.isDirectory = i == 3;
        // The second file breaks the descending order of sizes with the lowest 64-bit value, so a
        // list of fewer than two files lacks that case.
        if (i == 1)
            f.size = std::numeric_limits<qint64>::min();
        r.largestFiles.push_back(f);
    }
    r.depthDistribution[1] = {5, 2, 100};
    r.depthDistribution[2] = {-1, 0, std::numeric_limits<qint64>::max()};
    // As text "10" sorts before "2", so this key tells numeric order from text order.
    r.depthDistribution[10] = {1, 1, 1};
    const QString exts[] = {QString(), QStringLiteral("pdf"), QStringLiteral("a,b\"c")};
    for (const QString& e : exts) {
        ExtensionStats s;
        s.ext = e;
        s.category = e == QStringLiteral("pdf") ? FileCategory::documents : FileCategory::other;
        s.fileCount = 7;
        s.totalSize = 700;
        r.extensionStats[e] = s;
    }
    for (PatternInsight::InsightType t : allInsightTypes()) {
        PatternInsight p;
        p.type = t;
        p.title = QStringLiteral("Title ") + rawValue(t);
        p.description = QStringLiteral("One sentence.");
        p.affectedSize = 42;
        p.affectedCount = std::numeric_limits<qint64>::min();
        // Only this type gets paths; the others keep the list they start with.
        if (t == PatternInsight::InsightType::oldFiles)
            p.paths = {QStringLiteral("/a"), QStringLiteral("/b")};
        r.insights.push_back(p);
    }
    return r;
}

// The sample as a scan could have made it: the negative values at the 64-bit
// limit (which the JSON form carries, but the history store refuses) set to
// zero, the largest kept.
inline AnalysisResult storableResult(int largestFiles = 5)
{
    // Clamps a copy in place: the second file's size and the insights' affectedCount go from the
    // 64-bit minimum to 0, while values already at zero or above stay as they are.
    AnalysisResult r = sampleResult(largestFiles);
    for (FileInfo& f : r.largestFiles)
        f.size = std::max<qint64>(f.size, 0);
    for (auto& [depth, stats] : r.depthDistribution)
        stats.fileCount = std::max<qint64>(stats.fileCount, 0);
    for (PatternInsight& p : r.insights)
        p.affectedCount = std::max<qint64>(p.affectedCount, 0);
    return r;
}

// Overload that also sets file count, depth and colour; the shorter one leaves those at their
// defaults.
inline FolderInfo sampleFolder(const QString& path, qint64 size, qint64 files, qint64 depth,
                               FolderInfo::FolderColor color, std::vector<FolderInfo> children = {})
{
    FolderInfo f;
    f.path = path;
    f.name = path.section(QLatin1Char('/'), -1);
    f.totalSize = size;
    f.fileCount = files;
    f.depth = depth;
    f.color = color;
    f.childFolders = std::move(children);
    return f;
}

// A small tree: root with two children, the first of which has one child.
inline FolderInfo sampleTree()
{
    using C = FolderInfo::FolderColor;
    // Each parent's totals exceed those of its children: the root's 60 bytes and 6 files against
    // 50 and 5, leaving 10 bytes and one file of its own.
    return sampleFolder(QStringLiteral("/r"), 60, 6, 0, C::blue,
                        {sampleFolder(QStringLiteral("/r/a"), 30, 3, 1, C::teal,
                                      {sampleFolder(QStringLiteral("/r/a/x"), 10, 1, 2, C::cyan)}),
                         sampleFolder(QStringLiteral("/r/b"), 20, 2, 1, C::mint)});
}

}  // namespace testsupport
