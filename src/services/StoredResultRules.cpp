/*
 * Walks one AnalysisResult member by member and throws Error at the first value below zero, or
 * when the list of largest files is too long. The order is fixed, totals first and folder tree
 * last, so of several broken values the earliest in that order is named. Helpers receive the
 * value's place as text, built up from "result", and the message opens with it. Nothing is changed
 * or collected: a plain return means that every test passed.
 */
#include "services/StoredResultRules.h"

#include "model/Error.h"
#include "services/FileSystemScanner.h"

#include <vector>

namespace {

// A table key as it may stand inside a message: control characters escaped, cut at 60.
QString quoted(const QString& key)
{
    // Counts UTF-16 units of the key, not of the output: an escaped unit grows to six characters,
    // so the quoted text can be longer than 60.
    constexpr qsizetype kLimit = 60;
    QString out = QStringLiteral("[\"");
    for (qsizetype i = 0; i < key.size() && i < kLimit; ++i) {
        const QChar c = key[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (key.size() > kLimit)
        out += QStringLiteral("...");
    return out + QStringLiteral("\"]");
}

QString indexed(qsizetype index) { return QStringLiteral("[%1]").arg(index); }

void notNegative(qint64 value, const char* what, const QString& where)
{
    if (value < 0)
        throw Error(QStringLiteral("%1: the %2 %3 is negative").arg(where, QLatin1String(what)).arg(value));
}

void size(qint64 value, const QString& where) { notNegative(value, "size", where); }
void count(qint64 value, const QString& where) { notNegative(value, "count", where); }
void depth(qint64 value, const QString& where) { notNegative(value, "depth", where); }

void folderTree(const FolderInfo& root, const QString& rootWhere)
{
    // With a stack of its own: a stored tree may be deeper than a thread's stack allows.
    struct Open {
        const FolderInfo* folder;
        QString where;
    };
    std::vector<Open> stack{{&root, rootWhere}};
    while (!stack.empty()) {
        // Moved out before pop_back destroys the element. The folder pointer leads into the
        // result's tree, not into the stack, so later pushes cannot invalidate it.
        const Open open = std::move(stack.back());
        stack.pop_back();
        const FolderInfo& f = *open.folder;
        size(f.totalSize, open.where + QStringLiteral(".totalSize"));
        count(f.fileCount, open.where + QStringLiteral(".fileCount"));
        depth(f.depth, open.where + QStringLiteral(".depth"));
        // Pushed last to first, so childFolders[0] is popped next and folders are checked in
        // stored order, each parent before its children. The test comes before the decrement, so
        // the unsigned index stops at 0 and an empty list is skipped.
        for (size_t i = f.childFolders.size(); i-- > 0;)
            stack.push_back({&f.childFolders[i], open.where + QStringLiteral(".childFolders") + indexed(qsizetype(i))});
    }
}

}  // namespace

void StoredResultRules::check(const AnalysisResult& r)
{
    const QString root = QStringLiteral("result");
    size(r.totalSize, root + QStringLiteral(".totalSize"));
    count(r.fileCount, root + QStringLiteral(".fileCount"));
    count(r.folderCount, root + QStringLiteral(".folderCount"));
    depth(r.maxDepth, root + QStringLiteral(".maxDepth"));
    if (r.scanDuration < 0)
        throw Error(QStringLiteral("result.scanDuration: the duration %1 is negative").arg(r.scanDuration));

    for (size_t i = 0; i < r.categoryBreakdown.size(); ++i) {
        const QString where = root + QStringLiteral(".categoryBreakdown") + indexed(qsizetype(i));
        count(r.categoryBreakdown[i].fileCount, where + QStringLiteral(".fileCount"));
        size(r.categoryBreakdown[i].totalSize, where + QStringLiteral(".totalSize"));
    }

    // Exactly largestFilesKept entries pass. Tested before the loop, so an overlong list is
    // refused without a look at its entries.
    if (r.largestFiles.size() > FileSystemScanner::largestFilesKept)
        throw Error(QStringLiteral("result.largestFiles: %1 entries, more than the %2 a scan keeps")
                        .arg(r.largestFiles.size())
                        .arg(FileSystemScanner::largestFilesKept));
    for (size_t i = 0; i < r.largestFiles.size(); ++i) {
        const QString where = root + QStringLiteral(".largestFiles") + indexed(qsizetype(i));
        size(r.largestFiles[i].size, where + QStringLiteral(".size"));
        depth(r.largestFiles[i].depth, where + QStringLiteral(".depth"));
    }

    // The key is itself a checked value: a level of -1 gives 'result.depthDistribution["-1"]: the
    // depth -1 is negative'.
    for (const auto& [level, stats] : r.depthDistribution) {
        const QString where = root + QStringLiteral(".depthDistribution") + quoted(QString::number(level));
        depth(level, where);
        count(stats.fileCount, where + QStringLiteral(".fileCount"));
        count(stats.folderCount, where + QStringLiteral(".folderCount"));
        size(stats.totalSize, where + QStringLiteral(".totalSize"));
    }

    // These keys are free text, so quoted() has to bound and escape them before they enter a
    // message.
    for (const auto& [key, stats] : r.extensionStats) {
        const QString where = root + QStringLiteral(".extensionStats") + quoted(key);
        count(stats.fileCount, where + QStringLiteral(".fileCount"));
        size(stats.totalSize, where + QStringLiteral(".totalSize"));
    }

    for (size_t i = 0; i < r.insights.size(); ++i) {
        const QString where = root + QStringLiteral(".insights") + indexed(qsizetype(i));
        size(r.insights[i].affectedSize, where + QStringLiteral(".affectedSize"));
        count(r.insights[i].affectedCount, where + QStringLiteral(".affectedCount"));
    }

    // The tree is optional; a result without one passes.
    if (r.folderTree)
        folderTree(*r.folderTree, root + QStringLiteral(".folderTree"));
}
