#include "dashboard/NestedTreemapCellRules.h"

#include <gtest/gtest.h>

namespace {

using Rules = NestedTreemapCellRules;

TEST(NestedTreemapCellRules, VisibilityThresholdsAreStrictAndOnTheItemRectangle)
{
    struct Case {
        double w, h;
        qint64 depth;
        bool hasChildren, isFiles;
        bool children, label, symbol, size;
    };
    const Case cases[] = {
        // nested level: wider than 60, taller than 50, not on the last level, with child folders
        {61, 51, 0, true, false, true, true, true, false},
        {60, 51, 0, true, false, false, true, false, false},
        {61, 50, 0, true, false, false, true, true, false},
        {61, 51, 1, true, false, true, true, true, false},
        {61, 51, 2, true, false, false, true, true, false},
        {300, 300, 0, false, false, false, true, true, true},
        // label row: wider than 40, taller than 25; the name alone below 61 wide
        {41, 26, 0, false, false, false, true, false, false},
        {41, 25, 0, false, false, false, false, false, false},
        {40, 26, 0, false, false, false, false, false, false},
        // size text: wider than 70 and taller than 40
        {80, 40, 0, false, false, false, true, true, false},
        {80, 41, 0, false, false, false, true, true, true},
        {70, 41, 0, false, false, false, true, true, false},
        // "Files" never shows the folder symbol
        {200, 100, 0, false, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        const QRectF r(0, 0, c.w, c.h);
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h) + " depth " + std::to_string(c.depth);
        EXPECT_EQ(Rules::showsChildren(c.depth, Rules::kMaxDepth, c.hasChildren, r), c.children) << at;
        EXPECT_EQ(Rules::showsLabel(r), c.label) << at;
        // The symbol and the size text are parts of the label row.
        EXPECT_EQ(Rules::showsLabel(r) && Rules::showsSymbol(r, c.isFiles), c.symbol) << at;
        EXPECT_EQ(Rules::showsLabel(r) && Rules::showsSize(r), c.size) << at;
    }
}

TEST(NestedTreemapCellRules, FontSizesRadiiAndOpacities)
{
    struct FontCase {
        double width, name, size;
    };
    for (const FontCase& c : {FontCase{60, 8, 7}, FontCase{120, 10, 8}, FontCase{200, 11, 9}, FontCase{30, 8, 7}}) {
        EXPECT_DOUBLE_EQ(Rules::nameFontSize(c.width), c.name) << c.width;
        EXPECT_DOUBLE_EQ(Rules::sizeFontSize(c.width), c.size) << c.width;
    }
    EXPECT_EQ(Rules::cornerRadius(0), 6);
    EXPECT_EQ(Rules::cornerRadius(1), 4);
    EXPECT_EQ(Rules::cornerRadius(2), 2);
    EXPECT_EQ(Rules::cornerRadius(5), 2);
    EXPECT_EQ(Rules::fillOpacity(true, false), 0.85);
    EXPECT_EQ(Rules::fillOpacity(true, true), 0.85);
    EXPECT_EQ(Rules::fillOpacity(false, true), 0.9);
    EXPECT_EQ(Rules::fillOpacity(false, false), 0.75);
}

TEST(NestedTreemapCellRules, FramesAreInsetByOneAndNeverNegative)
{
    EXPECT_EQ(Rules::frame(QRectF(10, 20, 100, 50)), QRectF(11, 21, 98, 48));
    // Narrower than 2: a frame of width 0 at the rectangle's centre.
    EXPECT_EQ(Rules::frame(QRectF(10, 20, 1.5, 50)), QRectF(10.75, 21, 0, 48));
    // The nested level: 3 inside the frame, below the label row.
    EXPECT_EQ(Rules::nestedArea(QRectF(0, 0, 100, 80), 17), QRectF(4, 21, 92, 55));
    EXPECT_EQ(Rules::nestedArea(QRectF(0, 0, 5, 5), 17), QRectF(4, 21, 0, 0));
}

}  // namespace
