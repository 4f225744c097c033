#include "dashboard/NestedTreemapLayout.h"

#include "model/Formatting.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace NestedTreemapLayout {

namespace {

constexpr size_t kMaxRowEntries = 6;
constexpr double kMinLength = 2.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Names the "Files" pseudo-folders; their ids are version 5 UUIDs of their paths.
const QUuid kFilesNamespace(0x76ca1f91, 0x20f2, 0x461d, 0xbe, 0x52, 0xa4, 0xd7, 0x23, 0x1c, 0x5f, 0xc1);

qint64 sizeOf(const Entry& e) { return std::max<qint64>(e.size, 0); }

// (counter + 1) modulo 10, truncated, without overflowing at the top of the range.
qint64 nextColor(qint64 counter)
{
    if (counter == std::numeric_limits<qint64>::max())
        return (counter % 10 + 1) % 10;
    return (counter + 1) % 10;
}

// How many entries from `begin` on form the next row.
size_t rowCount(const std::vector<Entry>& entries, size_t begin, qint64 totalSize, bool horizontal,
                const QRectF& rect)
{
    if (begin >= entries.size())
        return 0;
    // side: the length along which the row's entries are stacked.
    const double side = horizontal ? rect.height() : rect.width();
    const double other = horizontal ? rect.width() : rect.height();

    qint64 runningSum = 0;
    double previousWorst = kInfinity;
    size_t count = 0;
    for (;;) {
        runningSum = saturatingAdd(runningSum, sizeOf(entries[begin + count]));
        const double thickness = totalSize > 0 ? double(runningSum) / double(totalSize) * other : 0.0;
        double worst = 0;
        for (size_t j = 0; j <= count; ++j) {
            const double length =
                runningSum > 0 ? side * (double(sizeOf(entries[begin + j])) / double(runningSum)) : 0.0;
            if (thickness > 0 && length > 0)
                worst = std::max(worst, std::max(thickness / length, length / thickness));
            else
                worst = kInfinity;
        }
        if (worst > previousWorst && count >= 1)
            break;
        ++count;
        previousWorst = worst;
        if (count == kMaxRowEntries || begin + count == entries.size())
            break;
    }
    return count;
}

// Squarifies `entries`; from a list it may change, the entries' folders are
// moved into the items rather than copied.
template <class Entries>
void squarifyInto(Entries& entries, const QRectF& bounds, qint64 baseColorIndex, std::vector<NestedTreemapItem>& items);

}  // namespace

FolderInfo filesFolder(const FolderInfo& folder)
{
    qint64 childFiles = 0;
    for (const FolderInfo& c : folder.childFolders)
        childFiles = saturatingAdd(childFiles, c.fileCount);

    FolderInfo files;
    files.path = folder.path + QStringLiteral("/__files__");
    files.id = QUuid::createUuidV5(kFilesNamespace, files.path);
    files.name = QStringLiteral("Files");
    files.totalSize = folder.directFilesSize();
    files.fileCount = saturatingSub(folder.fileCount, childFiles);
    files.depth = saturatingAdd(folder.depth, 1);
    files.color = FolderInfo::FolderColor::cyan;
    return files;
}

std::vector<NestedTreemapItem> treemapItems(const std::shared_ptr<const FolderInfo>& folder, const QRectF& bounds,
                                            qint64 baseColorIndex)
{
    std::vector<NestedTreemapItem> items;
    treemapItems(folder, bounds, baseColorIndex, items);
    return items;
}

void treemapItems(const std::shared_ptr<const FolderInfo>& folder, const QRectF& bounds, qint64 baseColorIndex,
                  std::vector<NestedTreemapItem>& items)
{
    items.clear();
    if (!folder)
        return;
    const FolderInfo& f = *folder;
    if (f.childFolders.empty()) {
        items.push_back(NestedTreemapItem{f.id, folder, bounds, false, baseColorIndex});
        return;
    }

    // The entries' memory is kept from one level to the next: a folder of a
    // hundred thousand children would otherwise touch megabytes of new pages.
    thread_local std::vector<Entry> entries;
    entries.clear();
    entries.reserve(f.childFolders.size() + 1);
    for (const FolderInfo& child : f.childFolders) {
        // Aliases the level's tree: the child stays alive as long as the item.
        entries.push_back(Entry{std::shared_ptr<const FolderInfo>(folder, &child), child.totalSize, false});
    }
    const qint64 direct = f.directFilesSize();
    if (direct >= 1)
        entries.push_back(Entry{std::make_shared<const FolderInfo>(filesFolder(f)), direct, true});

    // The tree builder leaves children largest first, so the sort usually finds nothing to do.
    const auto largerFirst = [](const Entry& a, const Entry& b) { return sizeOf(a) > sizeOf(b); };
    if (!std::is_sorted(entries.begin(), entries.end(), largerFirst))
        std::stable_sort(entries.begin(), entries.end(), largerFirst);
    squarifyInto(entries, bounds, baseColorIndex, items);
    entries.clear();
}

std::vector<NestedTreemapItem> squarify(const std::vector<Entry>& entries, const QRectF& bounds,
                                        qint64 baseColorIndex)
{
    std::vector<NestedTreemapItem> items;
    squarifyInto(entries, bounds, baseColorIndex, items);
    return items;
}

namespace {

template <class Entries>
void squarifyInto(Entries& entries, const QRectF& bounds, qint64 baseColorIndex, std::vector<NestedTreemapItem>& items)
{
    qint64 total = 0;
    for (const Entry& e : entries)
        total = saturatingAdd(total, sizeOf(e));
    if (total < 1)
        return;
    items.reserve(entries.size());

    double x = bounds.x();
    double y = bounds.y();
    double w = bounds.width();
    double h = bounds.height();
    qint64 counter = baseColorIndex;
    // The sum of the entries not yet placed.
    qint64 unplaced = total;
    bool firstHorizontal = true;
    bool orientationChanged = false;

    size_t next = 0;
    while (next < entries.size()) {
        // A column at the left edge, or a strip along the top edge.
        const bool horizontal = h <= w;
        if (next == 0)
            firstHorizontal = horizontal;
        else if (horizontal != firstHorizontal)
            orientationChanged = true;

        const size_t count = rowCount(entries, next, total, horizontal, QRectF(x, y, w, h));
        double rowSum = 0;
        qint64 rowSize = 0;
        for (size_t i = next; i < next + count; ++i) {
            rowSum += double(sizeOf(entries[i]));
            rowSize = saturatingAdd(rowSize, sizeOf(entries[i]));
        }

        // While every row shares the first row's orientation, the row's share
        // of the whole level times the full extent of the bounds. After a
        // change, its share of what is still to be placed times the remaining
        // rectangle's extent across the row: the same quantity while the
        // orientation holds, and it keeps every area proportional to its size.
        const double across = horizontal ? w : h;
        double thickness = 0;
        if (!orientationChanged)
            thickness = rowSum / double(total) * (horizontal ? bounds.width() : bounds.height());
        else if (unplaced >= 1)
            thickness = rowSum / double(unplaced) * across;
        thickness = std::clamp(thickness, 0.0, std::max(across, 0.0));

        const QRectF row = horizontal ? QRectF(x, y, thickness, h) : QRectF(x, y, w, thickness);
        if (horizontal) {
            x += thickness;
            w = std::max(w - thickness, 0.0);
        } else {
            y += thickness;
            h = std::max(h - thickness, 0.0);
        }

        const double rowLength = horizontal ? row.height() : row.width();
        double offset = 0;
        for (size_t i = next; i < next + count; ++i) {
            const Entry& e = entries[i];
            const double length = rowSum > 0 ? double(sizeOf(e)) / rowSum * rowLength : 0.0;
            const double drawn = length <= kMinLength ? kMinLength : length;
            const QRectF rect = horizontal ? QRectF(row.x(), row.y() + offset, row.width(), drawn)
                                           : QRectF(row.x() + offset, row.y(), drawn, row.height());
            offset += length;

            qint64 colorIndex = 11;
            if (!e.isFiles) {
                colorIndex = counter;
                counter = nextColor(counter);
            }
            const QUuid id = e.folder ? e.folder->id : QUuid();
            if constexpr (std::is_const_v<Entries>)
                items.push_back(NestedTreemapItem{id, e.folder, rect, e.isFiles, colorIndex});
            else
                items.push_back(NestedTreemapItem{id, std::move(entries[i].folder), rect, e.isFiles, colorIndex});
        }

        unplaced = std::max<qint64>(unplaced - rowSize, 0);
        next += count;
    }
}

}  // namespace

Row nextRow(const std::vector<Entry>& entries, qint64 totalSize, bool horizontal, const QRectF& rect)
{
    const size_t count = rowCount(entries, 0, totalSize, horizontal, rect);
    Row out;
    out.row.assign(entries.begin(), entries.begin() + std::ptrdiff_t(count));
    out.rest.assign(entries.begin() + std::ptrdiff_t(count), entries.end());
    return out;
}

}  // namespace NestedTreemapLayout
