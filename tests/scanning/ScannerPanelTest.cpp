#include "scanning/ActivityLogView.h"
#include "scanning/ScanMetricCard.h"
#include "scanning/ScanStatBox.h"
#include "scanning/ScannerAnimationView.h"
#include "scanning/ScannerPanel.h"
#include "scanning/ScanningBreadcrumb.h"
#include "scanning/ScanningTileGrid.h"

#include <QApplication>
#include <QBoxLayout>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using Spacing = ScannerPanel::Spacing;

// The parts of a scanner panel during the analysis: title, subtitle and path
// line; counters, data, times and progress bar; the button.
const ScannerPanel::Parts kAnalysing{{18, 15, 14}, {70, 56, 76, 25}, 37};

bool gapsBetween(const Spacing& s, const Spacing& least, const Spacing& most)
{
    return s.column >= least.column && s.column <= most.column && s.figures >= least.figures
           && s.figures <= most.figures && s.below >= least.below && s.below <= most.below
           && s.animation.ringToStatus >= least.animation.ringToStatus
           && s.animation.ringToStatus <= most.animation.ringToStatus
           && s.animation.statusGap >= least.animation.statusGap && s.animation.statusGap <= most.animation.statusGap;
}

// The gaps close up first, all together and only as far as the height
// needs; the ring gets smaller only once every gap is at its least, and
// never below its least.
TEST(ScannerPanelSpacing, GapsCloseUpFirstAndTheRingOnlyAfterThem)
{
    const int full = ScannerPanel::heightOf(ScannerPanel::kFull, kAnalysing);
    const int leastGaps = ScannerPanel::heightOf(ScannerPanel::kLeastGaps, kAnalysing);
    const int tightest = ScannerPanel::heightOf(ScannerPanel::tightest(), kAnalysing);
    ASSERT_GT(full, leastGaps);
    ASSERT_GT(leastGaps, tightest);

    struct Case {
        const char* what;
        int height;
    };
    const Case cases[] = {
        {"far more than enough", full + 400}, {"just enough", full},   {"one short", full - 1},
        {"half way", (full + leastGaps) / 2},  {"least gaps", leastGaps}, {"below the least gaps", leastGaps - 20},
        {"tightest", tightest},                {"less than the tightest", tightest - 30},
    };
    Spacing previous = ScannerPanel::kFull;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Spacing s = ScannerPanel::spacingFor(c.height, kAnalysing);
        if (c.height >= full) {
            EXPECT_EQ(s, ScannerPanel::kFull);
        } else if (c.height >= tightest) {
            // As loose as fits: the column fills the height but for the rounding of the gaps.
            EXPECT_LE(ScannerPanel::heightOf(s, kAnalysing), c.height);
            EXPECT_GT(ScannerPanel::heightOf(s, kAnalysing), c.height - 12);
        } else {
            EXPECT_EQ(s, ScannerPanel::tightest());
        }
        EXPECT_TRUE(gapsBetween(s, ScannerPanel::kLeastGaps, ScannerPanel::kFull));
        if (c.height >= leastGaps) {
            EXPECT_EQ(s.animation.ring, ScannerAnimationView::kRing);
        } else {
            EXPECT_EQ(s.column, ScannerPanel::kLeastGaps.column);
            EXPECT_GE(s.animation.ring, ScannerPanel::kLeastRing);
            EXPECT_LT(s.animation.ring, ScannerAnimationView::kRing);
        }
        // A shorter panel never has looser spacing.
        EXPECT_LE(s.column, previous.column);
        EXPECT_LE(s.animation.ring, previous.animation.ring);
        previous = s;
    }
}

// The view draws its status lines where the spacing puts them, inside the
// height it asks for.
TEST(ScannerAnimationView, StatusLinesFollowTheSpacingAndStayInside)
{
    ScanProgress p;
    p.phase = ScanPhase::scanning;
    p.currentPath = QStringLiteral("/data/file.txt");
    ScannerAnimationView view;
    view.setProgress(p);
    const std::vector<ScannerAnimationView::Spacing> spacings = {
        {}, ScannerPanel::kLeastGaps.animation, ScannerPanel::tightest().animation};
    for (const ScannerAnimationView::Spacing& s : spacings) {
        SCOPED_TRACE(s.ring);
        view.setSpacing(s);
        EXPECT_EQ(view.sizeHint().height(), view.heightFor(s));
        view.resize(view.sizeHint());
        EXPECT_EQ(view.ringRect().size(), QSize(s.ring, s.ring));
        const std::vector<QRect> lines = view.statusLineBoxes();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].top(), s.ring + s.ringToStatus);
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].top(), lines[i - 1].bottom() + 1 + s.statusGap);
        EXPECT_EQ(lines.back().bottom(), view.rect().bottom());
    }
}

// The breadcrumb fits its row to the width it is given: whole where it can,
// then a "…" for as many leading components as need to go, then the last
// component shortened in the middle; never a name cut at the edge.
TEST(ScanningBreadcrumb, FitsItsRowToItsWidthWithAnEllipsis)
{
    const QString more(QChar(0x2026));
    const QString last = QStringLiteral("a-file-name-of-sixty-characters-for-the-breadcrumb-to-fit-it");
    ScanningBreadcrumb crumbs;
    crumbs.setComponents({QStringLiteral("home"), QStringLiteral("ada"), QStringLiteral("Projects"), last});
    const int natural = crumbs.sizeHint().width();
    struct Case {
        const char* what;
        int width;
        int items;       // how many items are drawn
        bool leading;    // the first is a "…"
        bool lastWhole;  // the last component whole
    };
    const Case cases[] = {
        {"room for all", natural + 50, 4, false, true},
        {"exactly enough", natural, 4, false, true},
        {"one short", natural - 1, 4, true, true},
        {"narrow", 120, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        crumbs.resize(c.width, crumbs.sizeHint().height());
        const QStringList shown = crumbs.shownItems();
        EXPECT_LE(crumbs.rowWidth(), c.width);
        EXPECT_EQ(shown.first() == more, c.leading);
        EXPECT_EQ(shown.back() == last, c.lastWhole) << shown.back().toStdString();
        if (!c.lastWhole) {
            EXPECT_TRUE(shown.back().contains(more));
            // Shortened in the middle: its start and its end stay.
            EXPECT_TRUE(shown.back().startsWith(last.left(2))) << shown.back().toStdString();
            EXPECT_TRUE(shown.back().endsWith(last.right(2))) << shown.back().toStdString();
        }
        if (c.width >= natural)
            EXPECT_EQ(shown, crumbs.components());
        else if (c.lastWhole)
            EXPECT_EQ(shown.size(), c.items);
        else
            EXPECT_EQ(shown.size(), 2);
    }
    // The components are what the path gave, whatever is drawn.
    EXPECT_EQ(crumbs.components().size(), 4);
}

// "Activity Log" gives way to a hundred entries' count where the row is too
// narrow for both, so the two never run into each other.
TEST(ActivityLogView, TheTitleGivesWayToTheCount)
{
    ActivityLogView log;
    std::deque<ActivityLogEntry> entries;
    for (int i = 0; i < 100; ++i) {
        ActivityLogEntry e;
        e.id = QUuid::createUuid();
        e.timestamp = QStringLiteral("12:00:00");
        e.name = QStringLiteral("name");
        entries.push_back(e);
    }
    log.setEntries(entries);
    EXPECT_EQ(log.countText(), QStringLiteral("100 entries"));
    log.resize(400, log.sizeHint().height());
    EXPECT_EQ(log.shownTitle(), QStringLiteral("Activity Log"));
    log.resize(log.minimumSizeHint().width(), log.sizeHint().height());
    EXPECT_NE(log.shownTitle(), QStringLiteral("Activity Log"));
    EXPECT_TRUE(log.shownTitle().isEmpty() || log.shownTitle().endsWith(QChar(0x2026))) << log.shownTitle().toStdString();
}

// The tile grid gives its height for a width, so that the rows a width makes
// are known before the grid is given that width, and its least width is one
// column's whatever the arrangement of the moment.
TEST(ScanningTileGrid, HeightForWidthAndLeastWidthDoNotHangOnTheArrangement)
{
    ScanningTileGrid grid({4, 2, 1}, 24, 12);
    std::vector<ScanMetricCard*> cards;
    for (int i = 0; i < 4; ++i) {
        auto* card = new ScanMetricCard(QStringLiteral("Scan Rate"), QStringLiteral("1234"), QStringLiteral("files/sec"),
                                        QStringLiteral("bolt.fill"), Qt::yellow);
        card->setWidthTemplate(QStringLiteral("000000"));
        grid.addTile(card);
        cards.push_back(card);
    }
    const int tile = cards[0]->sizeHint().width();
    const int row = cards[0]->sizeHint().height();
    EXPECT_TRUE(grid.hasHeightForWidth());
    EXPECT_EQ(grid.heightForWidth(4 * tile + 3 * 24), row);
    EXPECT_EQ(grid.heightForWidth(2 * tile + 24), 2 * row + 12);
    EXPECT_EQ(grid.heightForWidth(tile), 4 * row + 3 * 12);

    grid.resize(4 * tile + 3 * 24, row);
    grid.show();
    EXPECT_EQ(grid.columns(), 4);
    const int least = grid.minimumSizeHint().width();
    EXPECT_LE(least, tile);
    grid.resize(tile, grid.heightForWidth(tile));
    EXPECT_EQ(grid.columns(), 1);
    EXPECT_EQ(grid.minimumSizeHint().width(), least);
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->geometry(), QRect(0, int(i) * (row + 12), tile, row)) << i;
    }
}

}  // namespace
