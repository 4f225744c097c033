/*
 * Drives the real view and row widgets and checks what they display. Stats and a grand total go in
 * through setExtensions, clicks on the toggle switch between the collapsed and full lists, and the
 * accessors report the resulting rows, texts and geometry. The row tests resize widgets first,
 * because track and badge positions depend on the width and on the badge slot the rows share.
 */
#include "dashboard/ExtensionBreakdownView.h"

#include "dashboard/ExtensionRow.h"
#include "model/Formatting.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::vector<ExtensionStats> extensions(int n)
{
    std::vector<ExtensionStats> out;
    for (int i = 0; i < n; ++i) {
        ExtensionStats e;
        // The first entry has no extension, so tests using this helper can also cover the "No
        // Extension" badge. Sizes fall by 1000 per entry, which keeps the input in descending
        // order.
        e.ext = i == 0 ? QString() : QStringLiteral("e%1").arg(i);
        e.category = FileCategory::code;
        e.totalSize = 1'000'000 - i * 1000;
        e.fileCount = 3;
        out.push_back(e);
    }
    return out;
}

TEST(ExtensionBreakdownView, RowsLineAndButtonForEachCount)
{
    struct Case {
        int count;
        size_t collapsedRows;
        QString line;
    };
    const Case cases[] = {
        {0, 0, {}},
        {10, 10, {}},
        {11, 10, QStringLiteral("+ 1 more extensions")},
        {15, 10, QStringLiteral("+ 5 more extensions")},
    };
    for (const Case& c : cases) {
        ExtensionBreakdownView view;
        // The total is passed separately and need not equal the sum of the entries: 15 of them add
        // up to 14,895,000 here.
        view.setExtensions(extensions(c.count), 20'000'000);
        EXPECT_EQ(view.toggleButton()->text(), QStringLiteral("Show All")) << c.count;
        EXPECT_EQ(view.rows().size(), c.collapsedRows) << c.count;
        // isHidden() reads the line's own flag. The view is never shown in this test, so
        // isVisible() would be false in every case and prove nothing.
        EXPECT_EQ(!view.hiddenLine()->isHidden(), !c.line.isEmpty()) << c.count;
        EXPECT_EQ(view.hiddenCountText(), c.line) << c.count;

        // The button works at every count, even 0 and 10, where the click changes its label but
        // not the number of rows.
        QTest::mouseClick(view.toggleButton(), Qt::LeftButton);
        EXPECT_TRUE(view.showAll());
        EXPECT_EQ(view.toggleButton()->text(), QStringLiteral("Show Less")) << c.count;
        EXPECT_EQ(view.rows().size(), size_t(c.count)) << c.count;
        EXPECT_TRUE(view.hiddenLine()->isHidden()) << c.count;

        // A second click must restore the collapsed state, so the toggle is checked in both
        // directions on the same view.
        QTest::mouseClick(view.toggleButton(), Qt::LeftButton);
        EXPECT_FALSE(view.showAll());
        EXPECT_EQ(view.rows().size(), c.collapsedRows) << c.count;
    }
}

TEST(ExtensionBreakdownView, HiddenLineAddsUpTheBytesOfTheHiddenExtensions)
{
    ExtensionBreakdownView view;
    view.setExtensions(extensions(15), 20'000'000);
    qint64 hidden = 0;
    // Indexes 10 to 14 are hidden, 990,000 down to 986,000, which makes 4,940,000 bytes.
    for (int i = 10; i < 15; ++i)
        hidden += 1'000'000 - i * 1000;
    EXPECT_EQ(view.hiddenBytesText(), formatByteCount(hidden));
}

TEST(ExtensionBreakdownView, RowsShowBadgeSizeAndCount)
{
    ExtensionBreakdownView view;
    view.setExtensions(extensions(2), 2'000'000);
    ExtensionRow* noExtension = view.rows()[0];
    EXPECT_EQ(noExtension->badgeText(), QStringLiteral("No Extension"));
    EXPECT_EQ(view.rows()[1]->badgeText(), QStringLiteral(".e1"));
    EXPECT_EQ(noExtension->sizeText(), formatByteCount(1'000'000));
    EXPECT_EQ(noExtension->countText(), formatNumber(3) + QStringLiteral(" files"));
}

TEST(ExtensionRow, FillIsTheShareOfTheTrackWithAFourPointFloor)
{
    ExtensionStats half;
    half.totalSize = 500;
    ExtensionStats empty;
    ExtensionRow a(half, 1000);
    ExtensionRow b(empty, 1000);
    ExtensionRow c(half, 0);
    // Beyond the badge slot, 304 is added so that exactly 200 remains for the track. With that
    // width, 500 of 1000 fills 100, while the empty row and the zero total fall to the floor of 4.
    for (ExtensionRow* row : {&a, &b, &c})
        row->resize(int(row->badgeSlot()) + 12 + 200 + 12 + 80, 30);
    EXPECT_EQ(a.trackRect().width(), 200);
    EXPECT_DOUBLE_EQ(a.fillWidth(), 100);
    EXPECT_DOUBLE_EQ(b.fillWidth(), 4);
    EXPECT_DOUBLE_EQ(c.fillWidth(), 4);
}

// "No Extension" and longer extensions get a badge as wide as their text;
// an extension past the limit is cut, and every row's bar starts at the same
// place.
TEST(ExtensionRow, BadgesFitTheirTextAndRowsShareTheWidestSlot)
{
    auto stats = [](const char* ext) {
        ExtensionStats s;
        s.ext = QString::fromLatin1(ext);
        s.totalSize = 100;
        s.fileCount = 1;
        return s;
    };
    ExtensionBreakdownView view;
    // All sizes are equal and the checks below index rows by input order, so the view has to keep
    // that order for ties.
    view.setExtensions({stats("js"), stats(""), stats("sqlite-journal"),
                        stats("tar-part-0001-of-0002-of-the-backup-of-everything")},
                       400);
    view.resize(560, 400);
    view.show();
    // Stops the test here if rows are missing, since the lines below index up to 3.
    ASSERT_EQ(view.rows().size(), 4u);
    // Taken from ".js", the shortest badge. Finding the maximum slot on this row shows that the
    // longest extension sets the width for its neighbours too.
    const double slot = view.rows()[0]->badgeSlot();
    for (ExtensionRow* row : view.rows()) {
        EXPECT_EQ(row->badgeSlot(), slot);
        EXPECT_EQ(row->trackRect().left(), view.rows()[0]->trackRect().left());
    }
    EXPECT_EQ(view.rows()[0]->shownBadgeText(), QStringLiteral(".js"));
    EXPECT_EQ(view.rows()[1]->shownBadgeText(), QStringLiteral("No Extension"));
    EXPECT_EQ(view.rows()[2]->shownBadgeText(), QStringLiteral(".sqlite-journal"));
    EXPECT_GT(view.rows()[1]->badgeRect().width(), ExtensionRow::kMinBadgeSlot);
    // The longest is cut at the limit, with an ellipsis.
    EXPECT_EQ(slot, ExtensionRow::kMaxBadgeSlot);
    EXPECT_TRUE(view.rows()[3]->shownBadgeText().endsWith(QChar(0x2026)));
    EXPECT_LE(view.rows()[3]->badgeRect().width(), ExtensionRow::kMaxBadgeSlot);

    // A short list keeps the 70-point slot.
    ExtensionBreakdownView shortList;
    // Both badges are short, so the minimum decides the slot rather than the text.
    shortList.setExtensions({stats("js"), stats("png")}, 200);
    EXPECT_EQ(shortList.rows()[0]->badgeSlot(), ExtensionRow::kMinBadgeSlot);
}

}  // namespace

