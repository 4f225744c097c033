// Hashing and the small helpers of the result records.
#include "model/AnalysisResult.h"
#include "model/Formatting.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

size_t qHash(const CategoryStats& s, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, s.id);
    seed = combine(seed, s.category);
    seed = combine(seed, s.fileCount);
    seed = combine(seed, s.totalSize);
    // A set has no fixed iteration order, so its elements are combined commutatively; otherwise
    // equal sets could hash differently.
    return combine(seed, qHashRangeCommutative(s.extensions.begin(), s.extensions.end()));
}

size_t qHash(const ExtensionStats& s, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, s.id);
    seed = combine(seed, s.ext);
    seed = combine(seed, s.category);
    seed = combine(seed, s.fileCount);
    return combine(seed, s.totalSize);
}

size_t qHash(const DepthStats& s, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, s.fileCount);
    seed = combine(seed, s.folderCount);
    return combine(seed, s.totalSize);
}

// The seed runs through the fields in turn, so equal values in swapped fields still tend to give
// different hashes. A field belongs here only if equality compares it too, as equal records must
// hash alike.
size_t qHash(const FileInfo& f, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, f.id);
    seed = combine(seed, f.path);
    seed = combine(seed, f.name);
    seed = combine(seed, f.size);
    seed = combine(seed, f.fileExtension);
    seed = combine(seed, f.category);
    seed = combine(seed, f.depth);
    seed = combine(seed, f.modificationDate);
    return combine(seed, f.isDirectory);
}

QString ExtensionStats::displayName() const
{
    return ext.isEmpty() ? QStringLiteral("No Extension") : QStringLiteral(".") + ext;
}

std::vector<ExtensionStats> AnalysisResult::sortedExtensions() const
{
    std::vector<ExtensionStats> out;
    out.reserve(extensionStats.size());
    for (const auto& [key, stats] : extensionStats)
        out.push_back(stats);
    // Largest first. The sort is stable, so extensions of equal size keep the order in which the
    // map yields them.
    std::stable_sort(out.begin(), out.end(),
                     [](const ExtensionStats& a, const ExtensionStats& b) { return a.totalSize > b.totalSize; });
    return out;
}

std::vector<std::pair<qint64, DepthStats>> AnalysisResult::sortedDepthDistribution() const
{
    // The map is ordered by depth already.
    return {depthDistribution.begin(), depthDistribution.end()};
}

QString AnalysisResult::formattedDuration() const
{
    // Comparisons with NaN are false, so without this a NaN would fall through to the minutes
    // form; it is shown as 0 ms instead.
    const double d = std::isnan(scanDuration) ? 0.0 : scanDuration;
    // The unit follows the length: 0.25 gives "250 ms", 12.34 gives "12.3 seconds", and 60 or more
    // is cut to whole seconds for the minutes form.
    if (d < 1)
        return formatC("%.0f ms", d * 1000);
    if (d < 60)
        return formatC("%.1f seconds", d);
    return formatMinutesSeconds(truncateToInt64(d));
}

std::vector<FolderInfo> FolderInfo::allFolders() const
{
    // Iterative pre-order, so that a very deep tree cannot exhaust the stack.
    std::vector<FolderInfo> out;
    // The pointers lead into this tree, which stays unchanged during the walk, while the output
    // holds full copies, child folders included.
    std::vector<const FolderInfo*> stack{this};
    while (!stack.empty()) {
        const FolderInfo* node = stack.back();
        stack.pop_back();
        out.push_back(*node);
        // The stack hands back the last entry first, so children go on in reverse to come out in
        // their own order. For a root with A (holding A1) and B the result is root, A, A1, B.
        for (auto it = node->childFolders.rbegin(); it != node->childFolders.rend(); ++it)
            stack.push_back(&*it);
    }
    return out;
}

// Takes each child's totalSize to cover its whole subtree, so only the direct children are
// subtracted: a total of 100 with children of 30 and 50 leaves 20.
qint64 FolderInfo::directFilesSize() const
{
    qint64 children = 0;
    for (const FolderInfo& c : childFolders)
        children = saturatingAdd(children, c.totalSize);
    return saturatingSub(totalSize, children);
}

const std::array<FolderInfo::FolderColor, kFolderColorCount>& allFolderColors()
{
    using C = FolderInfo::FolderColor;
    static const std::array<C, kFolderColorCount> all = {C::blue,   C::green, C::teal,   C::orange,
                                                         C::pink,   C::purple, C::red,   C::yellow,
                                                         C::brown,  C::indigo, C::mint,  C::cyan};
    return all;
}

QString rawValue(FolderInfo::FolderColor color)
{
    // Indexed by the enumerator's number, so the names must stand in enumerator order. They are
    // also the texts stored in JSON; changing one makes existing data with that colour unreadable.
    static const char* const names[kFolderColorCount] = {"blue", "green", "teal",  "orange", "pink", "purple",
                                                         "red",  "yellow", "brown", "indigo", "mint", "cyan"};
    return QString::fromLatin1(names[int(color)]);
}

std::optional<FolderInfo::FolderColor> folderColorFromRawValue(QStringView text)
{
    // Compares against rawValue() itself, so both directions share one table. The match is exact,
    // including case.
    for (FolderInfo::FolderColor c : allFolderColors()) {
        if (text == rawValue(c))
            return c;
    }
    return std::nullopt;
}

FolderInfo::FolderColor folderColorAt(qint64 index)
{
    // Colours repeat cyclically: with twelve of them, index 14 gives 2, which is teal. A negative
    // remainder is raised by the count, so -1 becomes 11, the last colour.
    qint64 i = index % kFolderColorCount;
    if (i < 0)
        i += kFolderColorCount;
    return allFolderColors()[size_t(i)];
}

const std::array<PatternInsight::InsightType, 6>& allInsightTypes()
{
    using T = PatternInsight::InsightType;
    static const std::array<T, 6> all = {T::nodeModules, T::duplicateNames, T::oldFiles,
                                         T::largeCache,  T::emptyFolders,   T::hiddenFiles};
    return all;
}

QString rawValue(PatternInsight::InsightType type)
{
    // Must follow the enumerator order, as the type's number is the index. "Old Files", for
    // instance, is entry 2, the number of oldFiles.
    static const char* const names[6] = {"Node Modules", "Duplicate Names", "Old Files",
                                         "Large Cache",  "Empty Folders",   "Hidden Files"};
    return QString::fromLatin1(names[int(type)]);
}

std::optional<PatternInsight::InsightType> insightTypeFromRawValue(QStringView text)
{
    for (PatternInsight::InsightType t : allInsightTypes()) {
        if (text == rawValue(t))
            return t;
    }
    return std::nullopt;
}
