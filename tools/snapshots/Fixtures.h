#pragma once

#include "model/AnalysisResult.h"
#include "model/FolderInfo.h"

#include <QDateTime>
#include <QString>

#include <vector>

// Made-up but realistic data for the snapshots: one full result and a small
// history. Every screen's snapshot draws from these, so the pictures agree.
namespace fixtures {

// A fixed moment that snapshots can treat as "now" when they want pictures
// that do not change from run to run.
QDateTime referenceNow();

// A scan of a developer's project folder: 12 categories' worth of extensions,
// depths 0 to 14, the largest files with awkward names (spaces, comma, quotes,
// line break, tab, bidi override, 255 characters, no extension...), and the
// three insights the scanner produces plus one stored-only kind. The category,
// extension and depth figures add up to the totals.
AnalysisResult result(const QDateTime& scanDate = referenceNow());

// The same result with the smallest set of data (one category, one file).
AnalysisResult tinyResult(const QDateTime& scanDate = referenceNow());

// Seven results, newest first, dated between two hours and a year before
// `now`; the first and the fourth are scans of the same folder ("Projects"),
// so a trend and a comparison have something to show.
std::vector<AnalysisResult> history(const QDateTime& now = referenceNow());

// A folder tree of the result's root: three levels with a dozen folders,
// colours assigned in order, sizes that add up (a folder's files plus its
// children). Its root path is result().rootPath.
FolderInfo folderTree();

// One folder of a tree, named after the last part of its path, without
// children: its size, files, depth and the colour at `colour`.
FolderInfo folderNode(const QString& path, qint64 bytes, qint64 files, qint64 depth, qint64 colour);

// A folder tree of the result's root with `subfolders` folders, largest
// first, and files of its own. With `deepChain` the first folder holds a
// chain three deep of long names, to drill into for a long breadcrumb.
FolderInfo flatFolderTree(int subfolders, bool deepChain = false);

}  // namespace fixtures
