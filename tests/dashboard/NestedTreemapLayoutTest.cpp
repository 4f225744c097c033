/*
 * Checks how one folder level becomes treemap rectangles: which entries it has, how they are
 * packed into rows, and which colour and id each item gets. The helpers build the input, level()
 * as a folder tree for treemapItems and entries() as a ready list for squarify and nextRow.
 * treemapItems adds the "Files" entry and orders by size, while squarify and nextRow work on a
 * list in the order given. Hand-computed cases come first, then extreme sizes and random levels
 * that are checked by general properties such as staying finite, inside the bounds and in
 * proportion.
 */
#include "dashboard/NestedTreemapLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using NestedTreemapLayout::Entry;
using NestedTreemapLayout::nextRow;
using NestedTreemapLayout::squarify;
using NestedTreemapLayout::treemapItems;

namespace {

// Stricter than the 1e-6 of expectRect, for a coordinate that is almost exact in double
// arithmetic.
constexpr double kEps = 1e-9;

FolderInfo folder(const QString& path, qint64 size, qint64 files = 0)
{
    FolderInfo f;
    f.path = path;
    f.name = path.section(QLatin1Char('/'), -1);
    f.totalSize = size;
    f.fileCount = files;
    return f;
}

// A folder at /root holding children of the given sizes and `direct` bytes of its own.
std::shared_ptr<const FolderInfo> level(const std::vector<qint64>& childSizes, qint64 direct = 0)
{
    // The total starts at the direct bytes and grows by each child's size, so what is left after
    // subtracting the children is exactly `direct`. level({60, 40}, 1) has a total of 101 and
    // leaves 1 byte for "Files".
    FolderInfo root = folder(QStringLiteral("/root"), direct);
    for (size_t i = 0; i < childSizes.size(); ++i) {
        // The number in the path is the position in childSizes, which lets a test tell equal-sized
        // children apart after ordering.
        root.childFolders.push_back(folder(QStringLiteral("/root/c%1").arg(i), childSizes[i], 1));
        root.totalSize += childSizes[i];
        root.fileCount += 1;
    }
    return std::make_shared<const FolderInfo>(std::move(root));
}

// Nothing is sorted here, so a caller that wants the usual layout has to pass sizes from largest
// to smallest.
std::vector<Entry> entries(const std::vector<qint64>& sizes)
{
    std::vector<Entry> out;
    for (size_t i = 0; i < sizes.size(); ++i)
        out.push_back(Entry{std::make_shared<const FolderInfo>(folder(QStringLiteral("/e%1").arg(i), sizes[i])),
                            sizes[i], false});
    return out;
}

// Colours come out in placement order, which is by size, and not in the order of the child
// folders.
std::vector<qint64> colorsOf(const std::vector<NestedTreemapItem>& items)
{
    std::vector<qint64> out;
    for (const NestedTreemapItem& i : items)
        out.push_back(i.colorIndex);
    return out;
}

// A tolerance is needed because sides such as 200 / 3 have no exact double value.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << actual.x() << "," << actual.y() << " " << actual.width() << "x"
                                                << actual.height();
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

}  // namespace

TEST(NestedTreemapLayoutTest, WorkedExample)
{
    const auto root = level({40, 30, 20, 10});
    const std::vector<NestedTreemapItem> items = treemapItems(root, QRectF(0, 0, 400, 100), 0);
    ASSERT_EQ(items.size(), 4u);
    // The area of 40000 over a total of 100 gives 400 per unit. 40 fills a column of 16000 / 100 =
    // 160 and 30 one of 120. 20 and 10 share the last column, 120 wide, and split its height two
    // to one.
    const QRectF expected[] = {QRectF(0, 0, 160, 100), QRectF(160, 0, 120, 100), QRectF(280, 0, 120, 200.0 / 3),
                               QRectF(280, 200.0 / 3, 120, 100.0 / 3)};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectRect(items[i].rect, expected[i]);
        EXPECT_EQ(items[i].colorIndex, qint64(i));
        EXPECT_FALSE(items[i].isFiles);
        // The item points at the child inside the root that was passed in, not at a copy, so
        // comparing addresses is valid.
        EXPECT_EQ(items[i].folder.get(), &root->childFolders[i]);
        EXPECT_EQ(items[i].id, root->childFolders[i].id);
    }
    EXPECT_NEAR(items[0].rect.width() * items[0].rect.height(), 16000, 1e-6);
    EXPECT_NEAR(items[3].rect.width() * items[3].rect.height(), 4000, 1e-6);
}

TEST(NestedTreemapLayoutTest, RowBuilding)
{
    struct Case {
        const char* name;
        std::vector<qint64> sizes;
        // The total is that of the whole level and not the sum of `sizes`: the second and last
        // rows of the worked example still pass 100 with only 60 and 30 left.
        qint64 total;
        // True builds a column at the left whose entries stack downwards, false a strip along the
        // top whose entries stand side by side.
        bool horizontal;
        QRectF rect;
        // An entry joins while the worst side ratio does not get worse, up to six. With a hundred
        // ones in 100 x 100, six cells of 6 x 16.67 have ratio 2.8; a seventh would give 7 x 14.29
        // and about 2.0, yet the row ends at six.
        size_t rowLength;
    };
    const std::vector<Case> cases = {
        {"no entries", {}, 100, true, QRectF(0, 0, 400, 100), 0},
        {"worked example, first row", {40, 30, 20, 10}, 100, true, QRectF(0, 0, 400, 100), 1},
        {"worked example, second row", {30, 20, 10}, 100, true, QRectF(160, 0, 240, 100), 1},
        {"worked example, last row", {20, 10}, 100, true, QRectF(280, 0, 120, 100), 2},
        // [50] and [50, 50] both have worst ratio exactly 2.
        {"an equal worst ratio joins", {50, 50}, 100, true, QRectF(0, 0, 100, 100), 2},
        {"six at most, though a seventh would help", std::vector<qint64>(100, 1), 100, true,
         QRectF(0, 0, 100, 100), 6},
        {"zero bounds take six", std::vector<qint64>(8, 5), 40, true, QRectF(0, 0, 0, 0), 6},
        {"zero bounds take what is left", std::vector<qint64>(2, 5), 40, false, QRectF(0, 0, 0, 0), 2},
        {"a strip stacks along the width", {40, 30, 20, 10}, 100, false, QRectF(0, 0, 100, 400), 1},
        {"zero sizes after the first end the row", {10, 0, 0}, 10, true, QRectF(0, 0, 100, 100), 1},
        {"a row of zero sizes", {0, 0, 0}, 10, false, QRectF(100, 0, 0, 100), 3},
        {"zero total", {5, 5}, 0, true, QRectF(0, 0, 100, 100), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Entry> list = entries(c.sizes);
        const NestedTreemapLayout::Row row = nextRow(list, c.total, c.horizontal, c.rect);
        ASSERT_EQ(row.row.size(), c.rowLength);
        // Row and rest together must be the whole list in its old order; the loop below also needs
        // this to stay within both vectors.
        ASSERT_EQ(row.row.size() + row.rest.size(), list.size());
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(i < c.rowLength ? row.row[i].folder : row.rest[i - c.rowLength].folder, list[i].folder);
    }
}

TEST(NestedTreemapLayoutTest, EntriesOfALevel)
{
    // A folder without child folders is one item over the bounds, whatever it holds.
    {
        const auto leaf = std::make_shared<const FolderInfo>(folder(QStringLiteral("/leaf"), 500, 3));
        const auto items = treemapItems(leaf, QRectF(0, 0, 30, 20), 10);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].folder, leaf);
        EXPECT_EQ(items[0].id, leaf->id);
        EXPECT_EQ(items[0].rect, QRectF(0, 0, 30, 20));
        // The base colour is passed through as it is, without being reduced to the range below 10.
        EXPECT_EQ(items[0].colorIndex, 10);
        EXPECT_FALSE(items[0].isFiles);
    }
    // Children summing to the folder's size: no "Files" item; one byte more: a "Files" item of 1.
    {
        EXPECT_EQ(treemapItems(level({60, 40}), QRectF(0, 0, 400, 100), 0).size(), 2u);
        // The total is now 101 and the children account for 100, so one byte belongs to files
        // directly in the folder.
        const auto items = treemapItems(level({60, 40}, 1), QRectF(0, 0, 400, 100), 0);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_TRUE(items[2].isFiles);
        EXPECT_EQ(items[2].folder->totalSize, 1);
    }
    // Equal sizes keep their order; "Files" of the same size comes after both.
    {
        // The total is 90, so "Files" gets 90 - 60 = 30 and ties with both children.
        const auto root = level({30, 30}, 30);
        const auto items = treemapItems(root, QRectF(0, 0, 300, 100), 0);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].folder->path, "/root/c0");
        EXPECT_EQ(items[1].folder->path, "/root/c1");
        EXPECT_TRUE(items[2].isFiles);
    }
    // All sizes 0 and no direct files: nothing is drawn.
    EXPECT_TRUE(treemapItems(level({0, 0, 0}), QRectF(0, 0, 400, 100), 0).empty());
    EXPECT_TRUE(treemapItems(nullptr, QRectF(0, 0, 400, 100), 0).empty());
    EXPECT_TRUE(squarify({}, QRectF(0, 0, 400, 100), 0).empty());
}

TEST(NestedTreemapLayoutTest, FilesPseudoFolder)
{
    // "Files" gets what the children leave over: 1000 - 600 - 100 = 300 bytes and 12 - 7 - 2 = 3
    // files. At 300 it sorts between the two children, hence index 1 below.
    FolderInfo root = folder(QStringLiteral("/data/My Folder"), 1000, 12);
    root.depth = 2;
    root.childFolders.push_back(folder(QStringLiteral("/data/My Folder/a"), 600, 7));
    root.childFolders.push_back(folder(QStringLiteral("/data/My Folder/b"), 100, 2));
    const auto shared = std::make_shared<const FolderInfo>(root);

    const auto first = treemapItems(shared, QRectF(0, 0, 400, 100), 0);
    // Other bounds and another base colour change the rectangles and colours but must not touch
    // the id.
    const auto again = treemapItems(shared, QRectF(0, 0, 200, 300), 4);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(again.size(), 3u);
    const NestedTreemapItem& files = first[1];
    ASSERT_TRUE(files.isFiles);
    EXPECT_EQ(files.folder->path, "/data/My Folder/__files__");
    EXPECT_EQ(files.folder->name, "Files");
    EXPECT_EQ(files.folder->totalSize, 300);
    EXPECT_EQ(files.folder->fileCount, 3);
    EXPECT_TRUE(files.folder->childFolders.empty());
    EXPECT_EQ(files.folder->depth, 3);
    EXPECT_EQ(files.folder->color, FolderInfo::FolderColor::cyan);
    EXPECT_EQ(files.colorIndex, 11);

    // The same folder gives the same id on every pass, so hovering can find it;
    // another folder's "Files" and every real folder differ from it.
    EXPECT_EQ(files.id, files.folder->id);
    EXPECT_FALSE(files.id.isNull());
    EXPECT_EQ(again[1].id, files.id);
    EXPECT_EQ(NestedTreemapLayout::filesFolder(root).id, files.id);
    FolderInfo copy = root;
    // A new id on the folder itself makes no difference, so the id of "Files" cannot be derived
    // from it. The path decides, and the next check shows that its case counts.
    copy.id = QUuid::createUuid();
    EXPECT_EQ(NestedTreemapLayout::filesFolder(copy).id, files.id);
    FolderInfo other = root;
    other.path = QStringLiteral("/data/my folder");
    EXPECT_NE(NestedTreemapLayout::filesFolder(other).id, files.id);
    EXPECT_NE(files.id, root.id);
    EXPECT_NE(files.id, root.childFolders[0].id);
}

TEST(NestedTreemapLayoutTest, ColourCounter)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    struct Case {
        const char* name;
        std::vector<qint64> childSizes;
        qint64 direct;
        // The first folder takes the base unchanged and each further one the previous value plus
        // 1, modulo 10: base 19 gives 19, then 0. "Files" is always 11 and uses up no number. For
        // the largest base, which ends in 7, the next colour is 8, so the step has to be computed
        // without overflowing.
        qint64 base;
        std::vector<qint64> colours;  // in placement order
    };
    const std::vector<Case> cases = {
        {"twelve folders and Files at the end", {120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 15}, 1, 0,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 11}},
        {"twelve folders and Files first", {120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 15}, 5000, 0,
         {11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}},
        {"Files in the middle leaves the counter alone", {50, 10}, 20, 3, {3, 11, 4}},
        {"base 10", {30, 20, 10}, 0, 10, {10, 1, 2}},
        {"base 19 wraps to 0", {30, 20}, 0, 19, {19, 0}},
        {"the counter runs on across rows", {40, 30, 20, 10}, 0, 8, {8, 9, 0, 1}},
        {"largest base", {2, 1}, 0, max, {max, 8}},
        {"negative base", {3, 2, 1}, 0, -3, {-3, -2, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colorsOf(treemapItems(level(c.childSizes, c.direct), QRectF(0, 0, 400, 100), c.base)), c.colours);
    }
}

TEST(NestedTreemapLayoutTest, SixEntriesAtMostPerRow)
{
    // A hundred equal folders in 100 x 100: the first row is a column of six, each 6 x 16.67.
    const auto items = treemapItems(level(std::vector<qint64>(100, 7)), QRectF(0, 0, 100, 100), 0);
    ASSERT_EQ(items.size(), 100u);
    for (size_t i = 0; i < 6; ++i)
        expectRect(items[i].rect, QRectF(0, i * 100.0 / 6, 6, 100.0 / 6));
    // The seventh item opens the next column, right after the first one's width of 6.
    EXPECT_NEAR(items[6].rect.x(), 6, kEps);
}

TEST(NestedTreemapLayoutTest, ShortEntriesAreDrawnTwoPointsLong)
{
    // A thousand equal entries in 10 x 10: the first row is a column 0.06 wide
    // of six entries 1.67 long, each drawn 2 long from where the previous
    // computed length ended, the last reaching past the row's end.
    const auto items = squarify(entries(std::vector<qint64>(1000, 3)), QRectF(0, 0, 10, 10), 0);
    ASSERT_EQ(items.size(), 1000u);
    for (size_t i = 0; i < 6; ++i)
        expectRect(items[i].rect, QRectF(0, double(i) * 10 / 6, 0.06, 2));
    // The sixth entry starts at 5 x 10 / 6 = 8.33 and is drawn 2 long, so it ends at 10.33.
    EXPECT_NEAR(items[5].rect.bottom(), 10 + 2 - 10.0 / 6, 1e-9);
}

TEST(NestedTreemapLayoutTest, ZeroBoundsGiveTwoPointItemsAtTheOrigin)
{
    const auto items = treemapItems(level(std::vector<qint64>(8, 5)), QRectF(0, 0, 0, 0), 0);
    ASSERT_EQ(items.size(), 8u);
    // Bounds with equal sides are filled by columns, so the width is 0 and the length along the
    // column is raised from 0 to 2. Nothing moves the next row on, so both rows start at the
    // origin.
    for (const NestedTreemapItem& i : items)
        EXPECT_EQ(i.rect, QRectF(0, 0, 0, 2));
}

TEST(NestedTreemapLayoutTest, RowsAfterATurnKeepAreasProportional)
{
    // 80 of 100 takes a column of 320; the remaining 80 x 100 is taller than
    // wide, so the rest becomes a strip that fills it.
    const auto items = squarify(entries({80, 5, 5, 5, 5}), QRectF(0, 0, 400, 100), 0);
    ASSERT_EQ(items.size(), 5u);
    expectRect(items[0].rect, QRectF(0, 0, 320, 100));
    // The strip is 80 wide and 100 high and holds four equal entries, so each is 20 wide: 2000, or
    // 5 percent of 40000.
    for (size_t i = 1; i < 5; ++i)
        expectRect(items[i].rect, QRectF(320 + 20 * double(i - 1), 0, 20, 100));
}

TEST(NestedTreemapLayoutTest, ZeroSizedRowsAreFiniteAndEmpty)
{
    const auto items = squarify(entries({10, 0, 0}), QRectF(0, 0, 100, 100), 0);
    ASSERT_EQ(items.size(), 3u);
    expectRect(items[0].rect, QRectF(0, 0, 100, 100));
    // The first entry uses up the full width, which leaves these two a rectangle of width 0 and a
    // row sum of 0. Dividing by either would give infinity or NaN. The area is tested and not both
    // sides, because an entry without thickness can still have a length.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(finite(items[i].rect));
        EXPECT_EQ(items[i].rect.width() * items[i].rect.height(), 0);
    }
    // With no positive size at all there is nothing to share out, so no items come back, although
    // nextRow on its own still forms a row of zeros.
    EXPECT_TRUE(squarify(entries({0, 0}), QRectF(0, 0, 100, 100), 0).empty());
}

TEST(NestedTreemapLayoutTest, HandEditedSizesStayFiniteAndInside)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const QRectF bounds(0, 0, 500, 300);
    // Adding up several of these sizes in 64 bits would overflow, and negative ones would give
    // negative lengths. The number of items is left open; only their geometry is checked.
    const std::vector<std::vector<qint64>> levels = {
        {max, max, max},
        {max, 1, -5},
        {min, min + 1, 10},
        {max - 1, max / 2, max / 3, 0, 0, -1},
        {-10, -20},
    };
    for (const auto& sizes : levels) {
        FolderInfo root = folder(QStringLiteral("/r"), max);
        for (size_t i = 0; i < sizes.size(); ++i)
            root.childFolders.push_back(folder(QStringLiteral("/r/%1").arg(i), sizes[i], min));
        // With children whose file count is the smallest 64-bit value, subtracting them from this
        // one overflows unless the count is guarded.
        root.fileCount = max;
        for (const NestedTreemapItem& item : treemapItems(std::make_shared<const FolderInfo>(root), bounds, 0)) {
            ASSERT_TRUE(finite(item.rect));
            EXPECT_GE(item.rect.left(), 0);
            EXPECT_GE(item.rect.top(), 0);
            // The 2 allows for short entries that are lengthened past the end of their row.
            EXPECT_LE(item.rect.right(), bounds.right() + 2);
            EXPECT_LE(item.rect.bottom(), bounds.bottom() + 2);
        }
    }
}

TEST(NestedTreemapLayoutTest, RandomLevelsTileTheBoundsInProportion)
{
    // The fixed seed repeats the same levels on every run with the same standard library, so the
    // round and item in a failure message can be found again.
    std::mt19937 rng(18122026);
    std::uniform_int_distribution<int> count(1, 40);
    std::uniform_int_distribution<qint64> size(1, 1'000'000);
    std::uniform_real_distribution<double> extent(20, 1200);
    for (int round = 0; round < 400; ++round) {
        std::vector<qint64> sizes;
        for (int i = count(rng); i > 0; --i)
            sizes.push_back(size(rng));
        // squarify keeps the order it is given, so sorting here supplies the largest-first order
        // that treemapItems would.
        std::sort(sizes.begin(), sizes.end(), std::greater<>());
        const QRectF bounds(0, 0, extent(rng), extent(rng));
        const std::vector<Entry> list = entries(sizes);
        const std::vector<NestedTreemapItem> items = squarify(list, bounds, 0);
        ASSERT_EQ(items.size(), list.size());
        // Summed as double, like the shares computed from it below.
        double total = 0;
        for (qint64 s : sizes)
            total += double(s);
        const double area = bounds.width() * bounds.height();
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << " item " << i);
            const QRectF& r = items[i].rect;
            ASSERT_TRUE(finite(r));
            ASSERT_EQ(items[i].folder, list[i].folder);
            // An entry at most 2 points long is drawn 2 long and may reach past
            // its row by that much; every other item lies inside, in proportion.
            const bool lengthened = r.width() == 2 || r.height() == 2;
            const double slack = lengthened ? 2 : 1e-6;
            EXPECT_GE(r.left(), -1e-6);
            EXPECT_GE(r.top(), -1e-6);
            EXPECT_LE(r.right(), bounds.right() + slack);
            EXPECT_LE(r.bottom(), bounds.bottom() + slack);
            if (lengthened)
                continue;
            EXPECT_NEAR(r.width() * r.height(), double(sizes[i]) / total * area, 1e-6 * area);
            for (size_t j = 0; j < i; ++j) {
                const QRectF& o = items[j].rect;
                if (o.width() == 2 || o.height() == 2)
                    continue;
                const QRectF overlap = r.intersected(o);
                // Neighbours share an edge, and rounding can make them overlap by a sliver, so the
                // limit is a tiny part of the bounds' area instead of zero.
                EXPECT_LT(overlap.width() * overlap.height(), 1e-6 * area) << "with item " << j;
            }
        }
    }
}
