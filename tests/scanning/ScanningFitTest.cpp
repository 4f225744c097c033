/*
 * Checks that the largest counts and the longest remaining times fit on the scanning screen
 * without being shortened. Each window size runs the same test on an open screen: a progress is
 * published through the scanner, the test waits until the state has it, and then it compares each
 * widget's displayed text with its full text. The two differ when a widget had to cut its text for
 * lack of room.
 */
#include "ScanningScreenFixture.h"
#include "scanning/ScanCounterBox.h"
#include "scanning/ScanMetricCard.h"
#include "scanning/ScanStatBox.h"
#include "scanning/ScanningText.h"
#include "scanning/ScanningView.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The widths the scanning screen gets beside the sidebar in a window at its
// default width of 1200 and in one 1000 wide.
struct FitCase {
    const char* name;
    QSize screen;
};

class ScanningFitTest : public ScanningScreenFixture<::testing::TestWithParam<FitCase>>
{
protected:
    void SetUp() override { openScreen(GetParam().screen, true); }

    // Publishes a progress of the widest counts whose remaining time comes out
    // as `remainingSeconds` (0: "< 1s remaining").
    void feedWide(qint64 elapsedSeconds, double remainingSeconds)
    {
        ScanProgress p;
        p.phase = ScanPhase::analyzing;
        p.filesScanned = 99'999'999;
        p.foldersScanned = 99'999'999;
        p.bytesScanned = 999'999'999'999'999;
        p.startTime = kNow.addSecs(-elapsedSeconds);
        // The estimate is worked back from the wanted remaining time. For 4000 s elapsed and 59.5
        // s left the share done is 4000 / 4059.5, so 199,999,998 items give an estimate of about
        // 202,975,000. With 0 s left the share is 1 and the estimate equals the count.
        const double share = double(elapsedSeconds) / (double(elapsedSeconds) + remainingSeconds);
        p.estimatedTotalFiles = qint64(double(p.filesScanned + p.foldersScanned) / share);
        p.currentPath = QStringLiteral("/data/") + QString(200, QLatin1Char('x'));
        scanner->publish(p);
        // The progress reaches the state through the event loop. Start time and estimate are
        // compared together, as they differ from case to case and so tell this progress from the
        // one before.
        ASSERT_TRUE(processEventsUntil([&] {
            const auto& copy = state->scanProgress();
            return copy && copy->startTime == p.startTime && copy->estimatedTotalFiles == p.estimatedTotalFiles;
        }));
        // A few more rounds of events let the widgets take over the new state and lay themselves
        // out before they are measured.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

};

TEST_P(ScanningFitTest, WideCountsAndEveryRemainingTimeStayWholeOnOneLine)
{
    struct Remaining {
        qint64 elapsed;
        double remaining;
    };
    // "< 1s remaining", "59s remaining", "59m 59s remaining", "719m 59s remaining"
    const Remaining cases[] = {{42, 0}, {4000, 59.5}, {600, 3599.5}, {36000, 43199.5}};
    // If the view's minimum were wider than the screen, it could not be squeezed into the given
    // width at all.
    EXPECT_LE(view->minimumSizeHint().width(), GetParam().screen.width());
    for (const Remaining& c : cases) {
        feedWide(c.elapsed, c.remaining);
        // The expected text is taken from the progress itself at the fixture's fixed time, so this
        // test is about room on the screen and not about the wording.
        const auto expected = state->scanProgress()->estimatedTimeRemaining(kNow);
        ASSERT_TRUE(expected);
        SCOPED_TRACE(expected->toStdString());

        for (const char* counter : {"filesCounter", "foldersCounter"}) {
            auto* box = view->findChild<ScanCounterBox*>(QString::fromLatin1(counter));
            ASSERT_TRUE(box);
            EXPECT_EQ(box->displayedValueText(), QStringLiteral("99,999,999")) << counter;
        }
        auto* remaining = view->findChild<ScanningText*>(QStringLiteral("remainingText"));
        ASSERT_TRUE(remaining);
        EXPECT_EQ(remaining->text(), *expected);
        // The text above proves that the right value arrived; this one proves that it is shown
        // whole.
        EXPECT_EQ(remaining->displayedText(), *expected);
        for (const char* name : {"elapsedText", "throughputText", "dataScannedText"}) {
            auto* t = view->findChild<ScanningText*>(QString::fromLatin1(name));
            EXPECT_EQ(t->displayedText(), t->text()) << name;
        }
        for (ScanStatBox* tile : view->findChildren<ScanStatBox*>())
            EXPECT_EQ(tile->displayedValue(), tile->value()) << tile->label().toStdString();
        // Metric cards have the room their title, value and unit ask for.
        for (ScanMetricCard* card : view->findChildren<ScanMetricCard*>())
            EXPECT_GE(card->width(), card->sizeHint().width()) << card->title().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ScanningFitTest,
                         ::testing::Values(FitCase{"defaultWindow", QSize(950, 770)},
                                           FitCase{"window1000", QSize(750, 610)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
