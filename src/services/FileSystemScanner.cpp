#include "services/FileSystemScanner.h"

#include "model/Dates.h"
#include "model/Error.h"
#include "model/FileCategory.h"
#include "model/FileNameCodec.h"
#include "model/Formatting.h"
#include "model/RootPath.h"
#include "model/ScanError.h"
#include "platform/TreeWalker.h"
#include "services/InsightRules.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

using platform::TreeWalker;
using platform::WalkBlock;
using platform::WalkedTree;
using platform::WalkEntry;

namespace {

constexpr size_t kLargestKept = FileSystemScanner::largestFilesKept;
constexpr size_t kLargestBuffer = 201;

// Decoded in place, without a copy of the bytes first (a path deep in a
// tree can be long), and without losing a byte that is not text.
QString decodeName(std::string_view bytes) { return FileNameCodec::decode(bytes); }

// The category lookup key trims spaces and tabs only; line breaks stay.
QString trimSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// One lower-case extension of the scan and its running totals.
struct ExtensionSlot {
    QString ext;
    FileCategory category = FileCategory::other;
    qint64 fileCount = 0;
    qint64 totalSize = 0;
    bool listedInCategory = false;
};

// Raw extension bytes to slot: an open-addressing table for extensions of up
// to eight bytes (almost all), a map for longer ones. A new raw spelling is
// decoded, lower-cased and matched to its slot once.
class ExtensionTable
{
public:
    ExtensionTable() { rehash(256); }

    int slotFor(std::string_view raw)
    {
        if (raw.empty()) {
            if (m_emptySlot < 0)
                m_emptySlot = slotForText(QString());
            return m_emptySlot;
        }
        if (raw.size() > 8) {
            const auto it = m_long.find(std::string(raw));
            if (it != m_long.end())
                return it->second;
            const int slot = slotForText(decodeName(raw).toLower());
            m_long.emplace(std::string(raw), slot);
            return slot;
        }
        std::uint64_t key = 0;
        std::memcpy(&key, raw.data(), raw.size());  // names hold no NUL: zero padding is unambiguous
        size_t i = hash(key);
        for (;;) {
            if (m_keys[i] == key)
                return m_values[i];
            if (m_keys[i] == 0)
                break;
            i = (i + 1) & m_mask;
        }
        const int slot = slotForText(decodeName(raw).toLower());
        m_keys[i] = key;
        m_values[i] = slot;
        if (++m_used * 2 > m_keys.size())
            rehash(m_keys.size() * 2);
        return slot;
    }

    std::vector<ExtensionSlot>& table() { return m_slots; }

private:
    size_t hash(std::uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }

    void rehash(size_t capacity)
    {
        std::vector<std::uint64_t> keys(capacity, 0);
        std::vector<int> values(capacity, -1);
        m_mask = capacity - 1;
        m_shift = 64 - __builtin_ctzll(capacity);
        for (size_t j = 0; j < m_keys.size(); ++j) {
            if (m_keys[j] == 0)
                continue;
            size_t i = hash(m_keys[j]);
            while (keys[i] != 0)
                i = (i + 1) & m_mask;
            keys[i] = m_keys[j];
            values[i] = m_values[j];
        }
        m_keys.swap(keys);
        m_values.swap(values);
    }

    int slotForText(const QString& lower)
    {
        const auto it = m_byText.constFind(lower);
        if (it != m_byText.constEnd())
            return it.value();
        ExtensionSlot slot;
        slot.ext = lower;
        slot.category = categoryForKey(trimSpacesAndTabs(lower));
        m_slots.push_back(std::move(slot));
        const int index = int(m_slots.size() - 1);
        m_byText.insert(lower, index);
        return index;
    }

    std::vector<ExtensionSlot> m_slots;
    QHash<QString, int> m_byText;
    std::vector<std::uint64_t> m_keys;
    std::vector<int> m_values;
    size_t m_mask = 0;
    int m_shift = 0;
    size_t m_used = 0;
    std::unordered_map<std::string, int> m_long;
    int m_emptySlot = -1;
};

// A file that may be among the largest: where it is, not what it is.
struct Candidate {
    qint64 size;
    const WalkBlock* block;
    std::uint32_t index;
    std::uint32_t depth;
    int slot;
};

// The largest-files buffer: appended in walk order, sorted by size (stable)
// and cut to 100 whenever it reaches 201. A file no larger than the 100th of
// the last cut could never come back into the first 100 (100 files found
// earlier are at least as large), so it is not appended at all.
class LargestFiles
{
public:
    LargestFiles() { m_buffer.reserve(kLargestBuffer); }

    void offer(const Candidate& c)
    {
        if (m_hasFloor && c.size <= m_floor)
            return;
        m_buffer.push_back(c);
        if (m_buffer.size() >= kLargestBuffer) {
            sortAndCut();
            m_floor = m_buffer.back().size;
            m_hasFloor = true;
        }
    }

    const std::vector<Candidate>& finish()
    {
        sortAndCut();
        return m_buffer;
    }

private:
    void sortAndCut()
    {
        std::stable_sort(m_buffer.begin(), m_buffer.end(),
                         [](const Candidate& a, const Candidate& b) { return a.size > b.size; });
        if (m_buffer.size() > kLargestKept)
            m_buffer.resize(kLargestKept);
    }

    std::vector<Candidate> m_buffer;
    qint64 m_floor = 0;
    bool m_hasFloor = false;
};

std::string_view extensionOf(std::string_view name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// The paths of entries met in walk order, each built from the previous one:
// only the folders below the two paths' common folder are joined again, so
// a thousand paths deep in a chain cost about their own length, not a walk
// up to the root each.
class WalkPaths
{
public:
    explicit WalkPaths(const std::string& rootPath) : m_path(rootPath) {}

    // The path of entry `index` of `block`, whose entries lie at `depth`
    // (1 = directly in the root).
    // The text stays valid until the next call.
    const std::string& pathOf(const WalkBlock* block, std::uint32_t index, std::uint32_t depth)
    {
        if (m_levels.empty())
            m_levels.push_back(Level{rootBlock(block), m_path.size()});
        // Up from the entry's folder to the first folder the previous path shares.
        std::vector<const WalkBlock*> below;
        std::size_t level = depth == 0 ? 0 : depth - 1;
        const WalkBlock* b = block;
        while (b && !(level < m_levels.size() && m_levels[level].block == b)) {
            below.push_back(b);
            b = b->parent;
            level = level == 0 ? 0 : level - 1;
        }
        if (!b) {  // not below the root met first: build it whole
            m_levels.resize(1);
            level = 0;
            below.pop_back();
        }
        m_levels.resize(level + 1);
        m_path.resize(m_levels[level].length);
        for (auto it = below.rbegin(); it != below.rend(); ++it) {
            append((*it)->parent->name((*it)->indexInParent));
            m_levels.push_back(Level{*it, m_path.size()});
        }
        // The entry's name goes on the end for the moment only.
        const std::size_t folderLength = m_path.size();
        append(block->name(index));
        m_entry.assign(m_path);
        m_path.resize(folderLength);
        return m_entry;
    }

private:
    struct Level {
        const WalkBlock* block;  // the entries of the folder whose path is m_path's first `length` bytes
        std::size_t length;
    };

    static const WalkBlock* rootBlock(const WalkBlock* block)
    {
        while (block->parent)
            block = block->parent;
        return block;
    }

    void append(std::string_view name)
    {
        if (m_path.empty() || m_path.back() != '/')
            m_path += '/';
        m_path += name;
    }

    std::string m_path;
    std::string m_entry;
    std::vector<Level> m_levels;
};

QDateTime dateOf(std::int64_t mtimeMs)
{
    if (mtimeMs == WalkEntry::kNoDate)
        return distantPast();
    return QDateTime::fromMSecsSinceEpoch(mtimeMs, QTimeZone::utc());
}

// The second pass's fold: totals, category, extension and depth statistics
// and the largest-files buffer, entry by entry in walk order. It also marks
// every 100th kept entry with the totals a publication there carries.
struct ScanFold {
    // Where the entry is, not its path: the text is built when the mark is
    // published, so that a deep tree does not keep thousands of long paths.
    struct Mark {
        qint64 fileCount;
        qint64 folderCount;
        qint64 totalSize;
        const WalkBlock* block;
        std::uint32_t index;
        std::uint32_t depth;
    };

    std::array<CategoryStats, kFileCategoryCount> categories;
    ExtensionTable extensions;
    std::vector<DepthStats> depths;
    LargestFiles largest;
    std::vector<Mark> marks;
    qint64 totalSize = 0;
    qint64 fileCount = 0;
    qint64 folderCount = 0;
    qint64 maxDepth = 0;
    qint64 kept = 0;
    std::uint64_t visited = 0;
    std::uint64_t visitedAtLastMark = 0;
    bool stopped = false;  // by a cancellation, before the last entry

    DepthStats& depthStats(std::uint32_t depth)
    {
        if (depth >= depths.size())
            depths.resize(size_t(depth) + 1);
        return depths[depth];
    }

    void visit(const WalkBlock& block, std::uint32_t index, std::uint32_t depth)
    {
        ++visited;
        const WalkEntry& entry = block.entries()[index];
        // Unreadable entries and symbolic links count nowhere.
        if (!entry.has(WalkEntry::hasAttributes) || entry.isSymlink())
            return;
        if (entry.isDirectory()) {
            ++folderCount;
            depthStats(depth).folderCount += 1;
        } else {
            const qint64 size = entry.size;
            ++fileCount;
            totalSize = saturatingAdd(totalSize, size);
            const int slotIndex = extensions.slotFor(extensionOf(block.name(index)));
            ExtensionSlot& slot = extensions.table()[size_t(slotIndex)];
            slot.fileCount += 1;
            slot.totalSize = saturatingAdd(slot.totalSize, size);
            CategoryStats& category = categories[size_t(slot.category)];
            category.fileCount += 1;
            category.totalSize = saturatingAdd(category.totalSize, size);
            if (!slot.listedInCategory) {
                category.extensions.insert(slot.ext);
                slot.listedInCategory = true;
            }
            DepthStats& d = depthStats(depth);
            d.fileCount += 1;
            d.totalSize = saturatingAdd(d.totalSize, size);
            largest.offer(Candidate{size, &block, index, depth, slotIndex});
        }
        maxDepth = std::max(maxDepth, qint64(depth));
        if (++kept % FileSystemScanner::progressUpdateInterval == 0) {
            marks.push_back(Mark{fileCount, folderCount, totalSize, &block, index, depth});
            visitedAtLastMark = visited;
        }
    }
};

}  // namespace

FileSystemScanner::FileSystemScanner() = default;

FileSystemScanner::FileSystemScanner(Options options) : m_options(std::move(options)) {}

void FileSystemScanner::cancel()
{
    std::lock_guard lock(m_lock);
    m_state.isCancelled = true;
    m_cancelled.store(true, std::memory_order_relaxed);
}

std::optional<ScanProgress> FileSystemScanner::currentProgress() const
{
    std::lock_guard lock(m_lock);
    return m_state.progress;
}

void FileSystemScanner::updateProgress(const ScanProgress& progress)
{
    {
        std::lock_guard lock(m_lock);
        m_state.progress = progress;
    }
    if (m_options.afterPublication)
        m_options.afterPublication(progress);
}

std::vector<PatternInsight> FileSystemScanner::detectPatterns(const std::map<QString, ExtensionStats>& extensionStats,
                                                              const std::map<qint64, DepthStats>& depthDistribution,
                                                              qint64 totalSize)
{
    return InsightRules::detectPatterns(extensionStats, depthDistribution, totalSize);
}

AnalysisResult FileSystemScanner::scan(const QString& path)
{
    try {
        return scanFolder(path);
    } catch (const std::bad_alloc&) {
        // What the scan held is given back by now: there is room for the words.
        throw FileSystemError(normalizedRootPath(path), QString::fromLocal8Bit(std::strerror(ENOMEM)));
    }
}

AnalysisResult FileSystemScanner::scanFolder(const QString& path)
{
    // The cancellation flag is not cleared here: a cancel() that came before
    // the scan must not be lost.
    const QDateTime startTime = QDateTime::currentDateTimeUtc();
    // The duration on the monotonic clock: a wall clock set back while the
    // scan runs must not make it negative.
    QElapsedTimer clock;
    clock.start();
    const QString rootPath = normalizedRootPath(path);

    ScanProgress progress;
    progress.phase = ScanPhase::initializing;
    progress.startTime = startTime;
    updateProgress(progress);

    const std::string rootBytes = FileNameCodec::encode(rootPath).toStdString();
    ScanFold fold;
    for (int i = 0; i < kFileCategoryCount; ++i)
        fold.categories[size_t(i)].category = allFileCategories()[size_t(i)];

    progress.phase = ScanPhase::scanning;
    updateProgress(progress);

    // First pass: the walk, publishing at most every 0.12 s. The fold follows
    // it on a thread of its own, entry by entry in walk order, as folders are
    // read; it only computes, and what the second pass publishes comes after
    // the walk (below), in the same order and with the same values.
    TreeWalker::Options walkOptions;
    walkOptions.threads = m_options.threads;
    walkOptions.cancel = &m_cancelled;
    walkOptions.afterFolder = m_options.afterFolder;
    walkOptions.tick = [&](const TreeWalker::Progress& walked) {
        ScanProgress p;
        p.phase = ScanPhase::scanning;
        p.filesScanned = walked.entries > walked.folders ? qint64(walked.entries - walked.folders) : 0;
        p.foldersScanned = qint64(walked.folders);
        p.currentPath = decodeName(walked.lastPath);
        p.startTime = startTime;
        updateProgress(p);
    };
    walkOptions.follow = [this, &fold](const platform::WalkStream& stream) {
        stream.forEachEntry([this, &fold](const WalkBlock& block, std::uint32_t index, std::uint32_t depth) {
            if (isCancelled()) {  // the scan ends at its next cancellation point anyway
                fold.stopped = true;
                return false;
            }
            fold.visit(block, index, depth);
            return true;
        });
    };
    const WalkedTree tree = TreeWalker::walk(rootBytes, walkOptions);
    // A walk that could not go on (not one thread to be had, no descriptor
    // left, no memory) has not read every folder it reached: the scan fails,
    // in the system's words, rather than give a result short of them.
    if (tree.error() != 0 && !isCancelled())
        throw FileSystemError(rootPath, QString::fromLocal8Bit(std::strerror(tree.error())));

    // A walk stopped by a cancellation goes on to the cancellation point of
    // the second pass, also when it found nothing.
    if (tree.entryCount() == 0 && !isCancelled())
        throw ScanError::cannotAccessDirectory(path);

    progress = ScanProgress();
    progress.phase = ScanPhase::analyzing;
    progress.startTime = startTime;
    progress.estimatedTotalFiles = qint64(tree.entryCount());
    updateProgress(progress);

    // Second pass: its publications, every 100th kept entry, each after the
    // cancellation point of the entry that made it.
    auto cancelNow = [&] {
        progress.phase = ScanPhase::cancelled;
        updateProgress(progress);
        throw ScanError::cancelled();
    };
    if (tree.entryCount() == 0 || fold.stopped)
        cancelNow();
    WalkPaths markPaths(tree.rootPath());
    for (const ScanFold::Mark& mark : fold.marks) {
        if (isCancelled())
            cancelNow();
        progress.filesScanned = mark.fileCount;
        progress.foldersScanned = mark.folderCount;
        progress.currentPath =
            decodeName(markPaths.pathOf(mark.block, mark.index, mark.depth));
        progress.bytesScanned = mark.totalSize;
        updateProgress(progress);
        // No yield after it: the scan has a thread of its own and holds up
        // nobody else's work.
    }
    // The cancellation points of the entries after the last publication.
    if (fold.visited > fold.visitedAtLastMark && isCancelled())
        cancelNow();

    progress.phase = ScanPhase::finalizing;
    updateProgress(progress);

    AnalysisResult result;
    for (const Candidate& c : fold.largest.finish()) {
        const ExtensionSlot& slot = fold.extensions.table()[size_t(c.slot)];
        const WalkEntry& entry = c.block->entries()[c.index];
        FileInfo info;
        info.path = decodeName(tree.path(c.block, c.index));
        info.name = decodeName(c.block->name(c.index));
        info.size = c.size;
        info.fileExtension = slot.ext;
        info.category = slot.category;
        info.depth = c.depth;
        info.modificationDate = dateOf(entry.mtimeMs);
        info.isDirectory = false;
        result.largestFiles.push_back(std::move(info));
    }

    for (const CategoryStats& c : fold.categories) {
        if (c.fileCount >= 1)
            result.categoryBreakdown.push_back(c);
    }
    std::stable_sort(result.categoryBreakdown.begin(), result.categoryBreakdown.end(),
                     [](const CategoryStats& a, const CategoryStats& b) { return a.totalSize > b.totalSize; });

    for (const ExtensionSlot& slot : fold.extensions.table()) {
        ExtensionStats stats;
        stats.ext = slot.ext;
        stats.category = slot.category;
        stats.fileCount = slot.fileCount;
        stats.totalSize = slot.totalSize;
        result.extensionStats.emplace(slot.ext, std::move(stats));
    }
    for (size_t depth = 0; depth < fold.depths.size(); ++depth) {
        if (fold.depths[depth].fileCount > 0 || fold.depths[depth].folderCount > 0)
            result.depthDistribution.emplace(qint64(depth), fold.depths[depth]);
    }
    result.insights = detectPatterns(result.extensionStats, result.depthDistribution, fold.totalSize);

    result.scanDuration = double(clock.elapsed()) / 1000.0;
    progress.phase = ScanPhase::complete;
    updateProgress(progress);

    result.scanDate = QDateTime::currentDateTimeUtc();
    result.rootPath = rootPath;
    result.rootName = lastPathComponent(rootPath);
    result.totalSize = fold.totalSize;
    result.fileCount = fold.fileCount;
    result.folderCount = fold.folderCount;
    result.maxDepth = fold.maxDepth;
    return result;
}
