#include "scanning/ScannerAnimationView.h"
#include "scanning/ScannerPanel.h"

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

}  // namespace
