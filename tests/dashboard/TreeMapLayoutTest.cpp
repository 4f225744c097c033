/*
 * Pins down how calculateLayout divides a rectangle among records: largest first, each cell cut
 * from the free space left by those before it, with an area in proportion to its size over the
 * total. Exact rectangles cover the worked example and the edge cases, while the cut directions
 * are read back from the edges that cells reach. Seeded random rounds then check general
 * properties, first with ordinary sizes that must tile the rectangle, then with extreme ones that
 * must only stay finite and near its bounds.
 */
#include "dashboard/TreeMapLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using TreeMapLayout::calculateLayout;
using TreeMapLayout::TreeMapRect;

namespace {

constexpr double kEps = 1e-9;

// The category matters only where a test has to tell records apart; elsewhere the default will do.
CategoryStats stat(qint64 size, FileCategory category = FileCategory::other)
{
    CategoryStats s;
    s.category = category;
    s.totalSize = size;
    return s;
}

std::vector<CategoryStats> stats(std::initializer_list<qint64> sizes)
{
    std::vector<CategoryStats> out;
    for (qint64 s : sizes)
        out.push_back(stat(s));
    return out;
}

// Compares within kEps, as the edges come from floating-point products and sums. Only the first
// check prints the whole rectangle.
void expectRect(const QRectF& actual, double x, double y, double w, double h)
{
    EXPECT_NEAR(actual.x(), x, kEps) << "rect " << actual.x() << "," << actual.y() << " " << actual.width() << "x"
                                     << actual.height();
    EXPECT_NEAR(actual.y(), y, kEps);
    EXPECT_NEAR(actual.width(), w, kEps);
    EXPECT_NEAR(actual.height(), h, kEps);
}

bool finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// The free rectangle always keeps the given rectangle's right and bottom
// edges, so while no cell takes all that is left, a horizontal cut reaches
// the bottom edge and a vertical cut the right edge.
char direction(const QRectF& cell, const QRectF& rect)
{
    // Compared with a tolerance because the edges are results of floating-point arithmetic.
    const bool toBottom = std::abs(cell.bottom() - rect.bottom()) < kEps;
    const bool toRight = std::abs(cell.right() - rect.right()) < kEps;
    if (toBottom && !toRight)
        return 'H';
    if (toRight && !toBottom)
        return 'V';
    // Touches both edges or neither, so the direction cannot be told. No expected string holds
    // this character, so it fails the comparison.
    return '?';
}

}  // namespace

TEST(TreeMapLayoutTest, WorkedExample)
{
    const std::vector<CategoryStats> input = {stat(30, FileCategory::videos), stat(50, FileCategory::images),
                                              stat(20, FileCategory::audio)};
    const std::vector<TreeMapRect> cells = calculateLayout(input, 100, QRectF(0, 0, 400, 300));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].stat, input[1]);
    EXPECT_EQ(cells[1].stat, input[0]);
    EXPECT_EQ(cells[2].stat, input[2]);
    // 50 of 100 takes half the width, 200. The next record has 30 of the remaining 50, so 0.6 of
    // the height, 180, and the last gets the 120 left.
    expectRect(cells[0].rect, 0, 0, 200, 300);
    expectRect(cells[1].rect, 200, 0, 200, 180);
    expectRect(cells[2].rect, 200, 180, 200, 120);
    EXPECT_NEAR(cells[0].rect.width() * cells[0].rect.height(), 60000, 1e-6);
    EXPECT_NEAR(cells[1].rect.width() * cells[1].rect.height(), 36000, 1e-6);
    EXPECT_NEAR(cells[2].rect.width() * cells[2].rect.height(), 24000, 1e-6);
}

TEST(TreeMapLayoutTest, DirectionsComeInPairsEndingWithTheLastTwo)
{
    // Entry n - 1 is for n records. Pairs are counted from the end, so an odd count starts with a
    // single cut: 3 records give H, then VV, and 4 give HH, then VV.
    const char* const wide[] = {"H",        "HH",        "HVV",        "HHVV",
                                "HVVHH",    "HHVVHH",    "HVVHHVV",    "HHVVHHVV",
                                "HVVHHVVHH", "HHVVHHVVHH", "HVVHHVVHHVV", "HHVVHHVVHHVV"};
    for (int n = 1; n <= 12; ++n) {
        std::vector<CategoryStats> input;
        for (int i = 0; i < n; ++i)
            input.push_back(stat(10));
        // A total beyond the sum keeps every share below 1, so that each
        // cell's direction shows in which edge it reaches.
        const qint64 total = 10 * n + 10;
        std::string onWide, onTall, onSquare;
        const QRectF wideRect(0, 0, 1000, 600), tallRect(0, 0, 600, 1000), squareRect(0, 0, 800, 800);
        for (const TreeMapRect& c : calculateLayout(input, total, wideRect))
            onWide += direction(c.rect, wideRect);
        for (const TreeMapRect& c : calculateLayout(input, total, tallRect))
            onTall += direction(c.rect, tallRect);
        for (const TreeMapRect& c : calculateLayout(input, total, squareRect))
            onSquare += direction(c.rect, squareRect);
        // A tall or square rectangle starts with a vertical cut, which turns over every later cut
        // as well. Only a rectangle wider than it is high starts with H.
        std::string swapped = wide[n - 1];
        for (char& ch : swapped)
            ch = ch == 'H' ? 'V' : 'H';
        EXPECT_EQ(onWide, wide[n - 1]) << n << " records";
        EXPECT_EQ(onTall, swapped) << n << " records";
        EXPECT_EQ(onSquare, swapped) << n << " records";
    }
}

TEST(TreeMapLayoutTest, EdgeCases)
{
    const QRectF wide(0, 0, 400, 300);
    // Expected rectangles are in the order of the result, largest size first, not in the order of
    // the input.
    struct Case {
        const char* name;
        std::vector<CategoryStats> input;
        qint64 total;
        QRectF rect;
        std::vector<QRectF> expected;
    };
    // A total of 0 or less gives no cells, even when there are records. Otherwise a share is held
    // between 0 and 1: 300 of a total of 200 takes the full width of 400, and the next cell starts
    // at 400 with the minimum width of 1. That minimum applies only along the cut, which is why
    // the last two cells of the 1-point case stay 0.6 wide, and why zero bounds give cells of
    // width 0 and height 1.
    const std::vector<Case> cases = {
        {"empty list", {}, 100, wide, {}},
        {"total of 0", stats({0, 0}), 0, wide, {}},
        {"negative total", stats({5}), -5, wide, {}},
        {"one record covers the rectangle", stats({7}), 7, QRectF(10, 20, 400, 300), {QRectF(10, 20, 400, 300)}},
        {"square starts vertical", stats({1, 1, 2}), 4, QRectF(0, 0, 100, 100),
         {QRectF(0, 0, 100, 50), QRectF(0, 50, 50, 50), QRectF(50, 50, 50, 50)}},
        {"tall starts vertical", stats({3, 1}), 4, QRectF(0, 0, 100, 200),
         {QRectF(0, 0, 100, 150), QRectF(0, 150, 100, 50)}},
        {"zero size sorts last at the far edge", stats({0, 100}), 100, wide,
         {QRectF(0, 0, 400, 300), QRectF(400, 0, 1, 300)}},
        // 4 of 10 000 on 1000 points is 0.4: drawn 1 point wide, the next cell
        // starts 0.4 points on.
        {"1-point minimum does not move the free space", stats({9990, 4, 3, 3}), 10000, QRectF(0, 0, 1000, 100),
         {QRectF(0, 0, 999, 100), QRectF(999, 0, 1, 100), QRectF(999.4, 0, 0.6, 50), QRectF(999.4, 50, 0.6, 50)}},
        {"total beyond the sum leaves the end uncovered", stats({50, 25}), 100, wide,
         {QRectF(0, 0, 200, 300), QRectF(200, 0, 100, 300)}},
        {"zero bounds", stats({2, 1}), 3, QRectF(0, 0, 0, 0), {QRectF(0, 0, 0, 1), QRectF(0, 0, 0, 1)}},
        {"negative size counts as 0", stats({100, -50}), 100, wide,
         {QRectF(0, 0, 400, 300), QRectF(400, 0, 1, 300)}},
        {"total below the sum stays inside", stats({300, 100}), 200, wide,
         {QRectF(0, 0, 400, 300), QRectF(400, 0, 1, 300)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TreeMapRect> cells = calculateLayout(c.input, c.total, c.rect);
        // Has to stop the test here, since the loop below indexes both lists by the same position.
        ASSERT_EQ(cells.size(), c.expected.size());
        for (size_t i = 0; i < cells.size(); ++i)
            expectRect(cells[i].rect, c.expected[i].x(), c.expected[i].y(), c.expected[i].width(),
                       c.expected[i].height());
    }
}

TEST(TreeMapLayoutTest, EqualSizesKeepTheirInputOrder)
{
    // The three records of size 10 differ only in category, which shows whether sorting keeps ties
    // in input order.
    const std::vector<CategoryStats> input = {stat(10, FileCategory::code), stat(20, FileCategory::images),
                                              stat(10, FileCategory::fonts), stat(10, FileCategory::data)};
    const std::vector<TreeMapRect> cells = calculateLayout(input, 50, QRectF(0, 0, 400, 300));
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].stat.category, FileCategory::images);
    EXPECT_EQ(cells[1].stat.category, FileCategory::code);
    EXPECT_EQ(cells[2].stat.category, FileCategory::fonts);
    EXPECT_EQ(cells[3].stat.category, FileCategory::data);
}

TEST(TreeMapLayoutTest, RandomLayoutsTileTheRectangleInProportion)
{
    // A fixed seed, so that a failing round can be run again.
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> count(1, 12);
    // Sizes are kept close enough that the 1-point minimum never applies. The smallest share is
    // 200 of 200 + 11 * 1000, about 1.8 %, which on the shortest side of 300 is still over 5
    // points. A drawn minimum would break both the proportion and the overlap checks.
    std::uniform_int_distribution<qint64> size(200, 1000);
    std::uniform_real_distribution<double> extent(300, 1000);
    std::uniform_real_distribution<double> origin(-500, 500);
    for (int round = 0; round < 500; ++round) {
        std::vector<CategoryStats> input;
        qint64 total = 0;
        for (int i = count(rng); i > 0; --i) {
            input.push_back(stat(size(rng)));
            // The total is the exact sum, so the cells have to fill the rectangle.
            total += input.back().totalSize;
        }
        const QRectF rect(origin(rng), origin(rng), extent(rng), extent(rng));
        const std::vector<TreeMapRect> cells = calculateLayout(input, total, rect);
        ASSERT_EQ(cells.size(), input.size());
        const double area = rect.width() * rect.height();
        double covered = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const QRectF& r = cells[i].rect;
            ASSERT_TRUE(finite(r));
            EXPECT_GE(r.left(), rect.left() - 1e-6);
            EXPECT_GE(r.top(), rect.top() - 1e-6);
            EXPECT_LE(r.right(), rect.right() + 1e-6);
            EXPECT_LE(r.bottom(), rect.bottom() + 1e-6);
            // The tolerance grows with the area, as rounding errors do: one millionth of the whole
            // rectangle.
            EXPECT_NEAR(r.width() * r.height(), double(cells[i].stat.totalSize) / double(total) * area, 1e-6 * area);
            if (i > 0) {
                EXPECT_GE(cells[i - 1].stat.totalSize, cells[i].stat.totalSize);
            }
            covered += r.width() * r.height();
            for (size_t j = 0; j < i; ++j) {
                // Neighbours share an edge, and rounding may leave a sliver of overlap there, so
                // the area is compared with a small limit rather than with 0.
                const QRectF overlap = r.intersected(cells[j].rect);
                EXPECT_LT(overlap.width() * overlap.height(), 1e-6 * area) << "round " << round;
            }
        }
        // Together with the checks for bounds and overlap, this rules out gaps.
        EXPECT_NEAR(covered, area, 1e-6 * area);
    }
}

TEST(TreeMapLayoutTest, HandEditedSizesGiveFiniteCells)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    std::mt19937 rng(7);
    // Adding two of the large values would overflow qint64, and min has no positive counterpart.
    // As doubles, max and max - 1 are the same number.
    const qint64 pool[] = {0, 1, -1, 42, max, max - 1, min, min + 1, max / 2, 1'000'000'007};
    std::uniform_int_distribution<size_t> pick(0, std::size(pool) - 1);
    std::uniform_int_distribution<int> count(1, 12);
    const QRectF rect(0, 0, 640, 480);
    for (int round = 0; round < 300; ++round) {
        std::vector<CategoryStats> input;
        for (int i = count(rng); i > 0; --i)
            input.push_back(stat(pool[pick(rng)]));
        // Picked independently of the sizes, so it may be far below or above their sum. Four of
        // the ten values are 0 or negative; they give no cells, and such a round only shows that
        // the call returns.
        const qint64 total = pool[pick(rng)];
        for (const TreeMapRect& c : calculateLayout(input, total, rect)) {
            ASSERT_TRUE(finite(c.rect));
            EXPECT_GE(c.rect.width(), 0);
            EXPECT_GE(c.rect.height(), 0);
            // No tolerance here: cells start at the origin, 0, and the free space only moves right
            // and down from it.
            EXPECT_GE(c.rect.left(), rect.left());
            EXPECT_GE(c.rect.top(), rect.top());
            // A cell may reach 1 point past the far edge (its minimum extent).
            EXPECT_LE(c.rect.right(), rect.right() + 1);
            EXPECT_LE(c.rect.bottom(), rect.bottom() + 1);
        }
    }
}
