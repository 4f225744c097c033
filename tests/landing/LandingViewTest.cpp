/*
 * Drives the landing screen through its real widgets and checks what it shows and what it changes
 * in the application state. Tests built on the shared fixture take a harness, store results in its
 * history, build a view on the harness's state, then send clicks, wheel turns or drags and read
 * back the cards, the scroll bar or the state. Results stored before the view exists test what it
 * picks up when built; one test stores and deletes afterwards to see the strip follow. Cards and
 * relative date texts are also tested on their own, without a view. A last test resizes one view
 * step by step and lets the event loop run, since the spacing depends on the height.
 */
#include "support/ShellHarness.h"

#include "landing/DropZoneBox.h"
#include "landing/LandingView.h"
#include "landing/RecentScanCard.h"
#include "ui/RelativeDate.h"
#include "model/FileNameCodec.h"
#include "model/Formatting.h"
#include "ui/ElidingLabel.h"
#include "support/WheelEvents.h"

#include <QAbstractButton>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives each test a harness of its own, so history and state start fresh. Views are locals of the
// test body and refer to the harness's state; they are destroyed before the fixture, which keeps
// that reference valid.
class LandingViewTest : public ::testing::Test
{
protected:
    // The view is shown at once because several tests check isVisible(), which is true only if the
    // parents are shown too. Tests that need a narrower strip resize it afterwards and run the
    // event loop before measuring.
    std::unique_ptr<LandingView> makeView()
    {
        auto view = std::make_unique<LandingView>(harness.state());
        view->resize(950, 800);
        view->show();
        return view;
    }

    // Five stored results, newest first, for a full strip.
    std::vector<AnalysisResult> storeFive()
    {
        std::vector<AnalysisResult> five;
        for (int i = 0; i < 5; ++i)
            five.push_back(resultAt(QStringLiteral("/data/scan%1").arg(i), 1));
        harness.addToHistory(five);
        return five;
    }

    ShellHarness harness;
};

// How many results are stored and how many cards are expected: the smaller of the stored count and
// five.
struct StripCase {
    int stored;
    int cards;
};

// Adds only the parameter interface, because the fixture already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class LandingStripTest : public LandingViewTest, public ::testing::WithParamInterface<StripCase>
{
};

TEST_P(LandingStripTest, ShowsUpToFiveNewestResults)
{
    const StripCase& c = GetParam();
    std::vector<AnalysisResult> results;
    // Each result gets its own name and size, so a card in the wrong place shows up in both texts.
    // With eight stored, the cards must be scan0 to scan4, with sizes from 1000 to 5000 bytes, and
    // scan5 to scan7 are left out.
    for (int i = 0; i < c.stored; ++i)
        results.push_back(resultAt(QStringLiteral("/data/scan%1").arg(i), 1000 * (i + 1)));
    harness.addToHistory(results);
    const auto view = makeView();

    EXPECT_EQ(view->showsRecentStrip(), c.stored > 0);
    const QList<RecentScanCard*> cards = view->recentCards();
    // Must stop the test on a mismatch, since the loop below indexes the list up to the expected
    // count.
    ASSERT_EQ(cards.size(), c.cards);
    for (int i = 0; i < c.cards; ++i) {
        EXPECT_EQ(cards[i]->nameText(), QStringLiteral("scan%1").arg(i));
        EXPECT_EQ(cards[i]->sizeText(), formatByteCount(1000 * (i + 1)));
        EXPECT_EQ(cards[i]->width(), 180);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, LandingStripTest,
                         ::testing::Values(StripCase{0, 0}, StripCase{1, 1}, StripCase{5, 5}, StripCase{8, 5}),
                         [](const auto& info) {
                             // GoogleTest needs unique names of letters, digits and underscores;
                             // both counts are in the name, as in stored8shows5, because two cases
                             // expect five cards.
                             return "stored" + std::to_string(info.param.stored) + "shows" +
                                    std::to_string(info.param.cards);
                         });

// A name with a line feed or bytes that are not text reaches the accessible
// name as the card shows it, never raw.
TEST(RecentScanCard, AccessibleNameIsTheNameAsShown)
{
    // The literal with the byte 0xff is split in two because a hex escape takes every hex digit
    // that follows: unsplit, the b of "bytes" would become part of the escape.
    const struct {
        QString name;
        QString shown;
    } cases[] = {{QStringLiteral("two\nlines"), QStringLiteral("two\\nlines")},
                 {FileNameCodec::decode(std::string("bad\xff" "bytes")), QStringLiteral("bad\\xffbytes")},
                 {QStringLiteral("plain"), QStringLiteral("plain")}};
    for (const auto& c : cases) {
        AnalysisResult r;
        r.rootPath = QStringLiteral("/data/x");
        r.rootName = c.name;
        RecentScanCard card(r);
        EXPECT_EQ(card.accessibleName(), c.shown) << c.name.toStdString();
    }
}

TEST_F(LandingViewTest, StripFollowsTheHistoryAsItChanges)
{
    // Built on an empty history on purpose, so that the card can only come from the view following
    // a later change.
    const auto view = makeView();
    EXPECT_FALSE(view->showsRecentStrip());
    const AnalysisResult first = resultAt(QStringLiteral("/data/first"), 1);
    harness.addToHistory({first});
    // The finished scan showed the dashboard; this screen still follows the list.
    ASSERT_EQ(view->recentCards().size(), 1);
    // A child added to a parent already on screen stays hidden until it is shown itself, so the
    // card's presence in the list is not enough.
    EXPECT_TRUE(view->recentCards()[0]->isVisible());
    EXPECT_TRUE(view->showsRecentStrip());
    harness.state().deleteResult(first);
    EXPECT_TRUE(view->recentCards().isEmpty());
    EXPECT_FALSE(view->showsRecentStrip());
}

struct RelativeCase {
    // Negative for a date in the future, which reads "in ..." instead of "... ago".
    qint64 secondsAgo;
    const char* text;
};

class RelativeDateTest : public ::testing::TestWithParam<RelativeCase>
{
};

TEST_P(RelativeDateTest, UsesTheLargestWholeUnit)
{
    // A fixed reference time makes each expected text depend on the offset alone, not on when the
    // test runs.
    const QDateTime now(QDate(2026, 12, 18), QTime(12, 0), Qt::UTC);
    const RelativeCase& c = GetParam();
    EXPECT_EQ(relativeDateText(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text)) << c.secondsAgo;
}

constexpr qint64 kMin = 60, kHour = 3600, kDay = 86400;

// The offsets lie on or near the unit changes and show that units are cut off, not rounded: 59 *
// 60 + 59 = 3599 seconds is still 59 minutes, and 29 days are 4 weeks, while 31 days already count
// as a month.
INSTANTIATE_TEST_SUITE_P(
    Offsets, RelativeDateTest,
    ::testing::Values(RelativeCase{0, "0 sec. ago"}, RelativeCase{59, "59 sec. ago"}, RelativeCase{kMin, "1 min. ago"},
                      RelativeCase{59 * kMin + 59, "59 min. ago"}, RelativeCase{kHour, "1 hr. ago"},
                      RelativeCase{23 * kHour, "23 hr. ago"}, RelativeCase{kDay, "1 day ago"},
                      RelativeCase{6 * kDay, "6 days ago"}, RelativeCase{7 * kDay, "1 wk. ago"},
                      RelativeCase{29 * kDay, "4 wk. ago"}, RelativeCase{31 * kDay, "1 mo. ago"},
                      RelativeCase{200 * kDay, "6 mo. ago"}, RelativeCase{366 * kDay, "1 yr. ago"},
                      RelativeCase{3 * 366 * kDay, "3 yr. ago"}, RelativeCase{-5 * kMin, "in 5 min."},
                      RelativeCase{-2 * kDay, "in 2 days"}),
    [](const auto& info) {
        // A minus sign is not allowed in a test name, so -300 becomes in300seconds.
        const qint64 s = info.param.secondsAgo;
        return s >= 0 ? std::to_string(s) + "secondsAgo" : "in" + std::to_string(-s) + "seconds";
    });

TEST(RelativeDate, InvalidDateGivesNothing)
{
    EXPECT_TRUE(relativeDateText(QDateTime(), QDateTime::currentDateTimeUtc()).isEmpty());
}

TEST_F(LandingViewTest, CardShowsItsRelativeDate)
{
    // The card is given no reference time, so the test counts back from the real clock. Whole
    // hours are counted, so the text stays the same until nearly another hour has passed.
    const QDateTime twoHoursAgo = QDateTime::currentDateTimeUtc().addSecs(-2 * kHour);
    harness.addToHistory({resultAt(QStringLiteral("/data/x"), 5, twoHoursAgo)});
    const auto view = makeView();
    ASSERT_EQ(view->recentCards().size(), 1);
    EXPECT_EQ(view->recentCards()[0]->dateText(), QStringLiteral("2 hr. ago"));
}

TEST_F(LandingViewTest, ClickingACardOpensItsResult)
{
    const AnalysisResult a = resultAt(QStringLiteral("/data/a"), 1);
    const AnalysisResult b = resultAt(QStringLiteral("/data/b"), 2);
    harness.addToHistory({a, b});
    const auto view = makeView();
    // The second card is clicked, so a click that simply opened the newest result would fail the
    // id check.
    QTest::mouseClick(view->recentCards()[1], Qt::LeftButton);
    ASSERT_TRUE(harness.state().currentResult());
    EXPECT_EQ(harness.state().currentResult()->id, b.id);
    EXPECT_EQ(harness.state().currentView(), AppView::dashboard);
}

TEST_F(LandingViewTest, ALongNameStaysOnOneLine)
{
    AnalysisResult r = resultAt(QStringLiteral("/data/x"), 1);
    // Two hundred letters are far wider than a card of 180 points; the name must be elided and
    // stay lower than two lines, not wrap.
    r.rootName = QString(200, QLatin1Char('w'));
    harness.addToHistory({r});
    const auto view = makeView();
    auto* name = view->recentCards()[0]->findChild<ElidingLabel*>(QStringLiteral("recentCardName"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->isElided());
    EXPECT_LT(name->height(), 2 * name->fontMetrics().height());
}

TEST_F(LandingViewTest, AMouseWheelScrollsTheCardsSideways)
{
    storeFive();
    const auto view = makeView();
    view->resize(500, 800);
    QCoreApplication::processEvents();
    auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("recentCardScroll"));
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->horizontalScrollBar();
    // Without a scroll range the bar could not move, and the check after the wheel event would say
    // nothing about the wheel.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    const QPointF at = scroll->viewport()->rect().center();
    // One notch down as an ordinary mouse sends it: an angle of -120 on the vertical axis, no
    // pixel distance and no scroll phase. The sideways movement therefore has to come from the
    // vertical turn.
    QWheelEvent down(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scroll->viewport(), &down);
    EXPECT_GT(bar->value(), 0);
}

// In a 790-point window the strip shows two and a half of its five cards. A
// wheel turned up, down or sideways and a touchpad swipe, over a card, over
// the gap between two cards or over the padding below them, scroll the
// cards sideways, so that the last card comes whole into view and opens its
// result.
TEST_F(LandingViewTest, TheWheelBringsEveryCardIntoViewInANarrowWindow)
{
    const std::vector<AnalysisResult> five = storeFive();
    const auto view = makeView();
    view->resize(790 - 250, 680);  // beside the sidebar
    QCoreApplication::processEvents();
    auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("recentCardScroll"));
    ASSERT_TRUE(scroll);
    QWidget* viewport = scroll->viewport();
    QScrollBar* bar = scroll->horizontalScrollBar();
    const QList<RecentScanCard*> cards = view->recentCards();
    ASSERT_EQ(cards.size(), 5);
    // Gives a widget's place in viewport coordinates, which changes as the row scrolls, so it must
    // be computed anew after each movement of the bar.
    const auto inViewport = [&](const QWidget* w) { return QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()); };
    const auto showsWhole = [&](const QWidget* w) { return viewport->rect().contains(inViewport(w)); };
    ASSERT_TRUE(showsWhole(cards[0]));
    ASSERT_FALSE(showsWhole(cards[2]));  // cut at the edge
    EXPECT_FALSE(bar->isVisible());

    enum class Over { card, gap, padding };
    struct Case {
        const char* name;
        Over over;
        std::function<void(const QPoint&)> turn;
        int moved;  // points towards the end
    };
    const auto down = [&](const QPoint& at) { wheel::notch(viewport, at, 0, -1); };
    // A notch moves the row 60 points, so two make 120. A swipe moves it by the sum of its steps
    // along the main direction: 20 + 15 = 35 to the left, with the one point of vertical drift not
    // counted, and 10 + 25 + 5 = 40 upwards.
    const Case cases[] = {
        {"a wheel turned down over a card", Over::card, down, 60},
        {"a wheel turned down over a gap", Over::gap, down, 60},
        {"a wheel turned down over the padding", Over::padding, down, 60},
        {"two notches down over a card", Over::card, [&](const QPoint& at) { down(at); down(at); }, 120},
        {"a wheel turned right over a card", Over::card, [&](const QPoint& at) { wheel::notch(viewport, at, -1, 0); },
         60},
        {"a swipe to the left over a card", Over::card,
         [&](const QPoint& at) { wheel::swipe(viewport, at, {{-20, 0}, {-15, 1}}); }, 35},
        {"a swipe upwards over a gap", Over::gap,
         [&](const QPoint& at) { wheel::swipe(viewport, at, {{0, -10}, {0, -25}, {0, -5}}); }, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the start before the first card is measured, because the previous case has moved
        // it and the expected values count from zero.
        bar->setValue(0);
        const QRect first = inViewport(cards[0]);
        QPoint at = first.center();
        // QRect's right() and bottom() are the last column and row inside the card, so the added
        // points land beyond its edge.
        if (c.over == Over::gap)
            at = QPoint(first.right() + 6, first.center().y());
        else if (c.over == Over::padding)
            at = QPoint(first.center().x(), first.bottom() + 8);
        ASSERT_LT(at.y(), viewport->height());
        c.turn(at);
        EXPECT_EQ(bar->value(), c.moved);
    }

    // At the start a turn up leaves the row as it is; down to the end, notch
    // by notch.
    bar->setValue(0);
    const QPoint middle = viewport->rect().center();
    wheel::notch(viewport, middle, 0, 1);
    EXPECT_EQ(bar->value(), 0);
    // The limit of 100 turns ends the loop even if the bar stops short of its end, so that this
    // fails the check below instead of hanging.
    for (int i = 0; i < 100 && bar->value() < bar->maximum(); ++i)
        wheel::notch(viewport, middle, 0, -1);
    EXPECT_EQ(bar->value(), bar->maximum());
    // QTest hands the click to the card directly, so the click alone would not prove that the user
    // can reach it.
    ASSERT_TRUE(showsWhole(cards[4]));
    QTest::mouseClick(cards[4], Qt::LeftButton);
    ASSERT_TRUE(harness.state().currentResult());
    EXPECT_EQ(harness.state().currentResult()->id, five[4].id);
}

// A swipe goes whole to the row or to the page, as its first move decides:
// begun towards an end the row lies at, it stays the page's when it turns.
TEST_F(LandingViewTest, ASwipeTheRowCannotBeginStaysThePages)
{
    storeFive();
    const auto view = makeView();
    view->resize(790 - 250, 680);
    QCoreApplication::processEvents();
    auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("recentCardScroll"));
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->horizontalScrollBar();
    // The row must lie at its start, as only there can it not follow the first move of the next
    // swipe. Were the moves taken one by one, that swipe would end at 60, not 0.
    ASSERT_EQ(bar->value(), 0);
    // Towards the start first, which the row cannot follow, then back.
    wheel::swipe(scroll->viewport(), scroll->viewport()->rect().center(), {{0, 20}, {0, -30}, {0, -30}});
    EXPECT_EQ(bar->value(), 0);
    // Begun towards the end, the whole swipe is the row's, the turn back too.
    wheel::swipe(scroll->viewport(), scroll->viewport()->rect().center(), {{0, -30}, {0, -30}, {0, 20}});
    // 30 + 30 - 20 = 40: the turn back counts against the way already scrolled.
    EXPECT_EQ(bar->value(), 40);
}

TEST_F(LandingViewTest, ButtonsSetTheirFields)
{
    // With a result stored the strip is shown before its button is looked up and clicked.
    harness.addToHistory({resultAt(QStringLiteral("/data/a"), 1)});
    const auto view = makeView();
    auto* select = view->findChild<QAbstractButton*>(QStringLiteral("selectFolderButton"));
    ASSERT_TRUE(select);
    EXPECT_EQ(select->text(), QStringLiteral("Select Folder"));
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_TRUE(harness.state().showFolderPicker());

    auto* viewAll = view->findChild<QPushButton*>(QStringLiteral("viewAllButton"));
    ASSERT_TRUE(viewAll);
    QTest::mouseClick(viewAll, Qt::LeftButton);
    EXPECT_EQ(harness.state().currentView(), AppView::history);
}

TEST_F(LandingViewTest, ADragAnywhereLightsTheDropZone)
{
    const auto view = makeView();
    EXPECT_EQ(view->dropZone()->size(), QSize(400, 180));
    // The drag event keeps only a pointer to this data, so it has to outlive the event.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(harness.folder(QStringLiteral("f")))});
    // Far from the zone, in the top-left corner of the screen.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(view->isTargeted());
    EXPECT_TRUE(view->dropZone()->isTargeted());
    // Read right after the event, with no pass of the event loop, so the light has to be at its
    // full value at once rather than fade in.
    EXPECT_EQ(view->dropZone()->litAmount(), 1.0);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_FALSE(view->dropZone()->isTargeted());
    EXPECT_EQ(view->dropZone()->litAmount(), 0.0);
}

TEST_F(LandingViewTest, DroppedFileIsAcceptedAndIgnored)
{
    const auto view = makeView();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(harness.file(QStringLiteral("a.txt")))});
    EXPECT_TRUE(dragAndDrop(view.get(), &mime));
    // Lets work queued by the drop run first, so that a scan started late would be noticed too.
    QCoreApplication::processEvents();
    EXPECT_FALSE(harness.state().currentScanTask());
    EXPECT_EQ(harness.state().currentView(), AppView::landing);
}

}  // namespace

namespace {

// Shown shorter than the screen with its full spacing, the main block closes
// up so that the screen with its recent strip is shown whole where it can
// be; with room enough it keeps its full spacing.
TEST(LandingViewRoom, ClosesUpWhereTheRoomIsShort)
{
    // Declared before the view, so that the state the view refers to is destroyed after it.
    ShellHarness harness;
    harness.addToHistory({resultAt(QStringLiteral("/data/a"), 10), resultAt(QStringLiteral("/data/b"), 20)});
    auto owned = std::make_unique<LandingView>(harness.state());
    LandingView* view = owned.get();
    LandingView& area = *view;
    struct Step {
        int height;
        bool compact;
    };
    // The same view goes down, up and down again, which shows that closing up is undone when the
    // room returns and does not depend on the first size.
    for (const Step& s : {Step{800, false}, Step{615, true}, Step{800, false}, Step{700, true}}) {
        area.resize(750, s.height);
        area.show();
        // A change of spacing can post further layout requests, so one pass of the event loop may
        // not be enough for the sizes to settle.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(view->isCompact(), s.compact) << s.height;
        if (s.compact && s.height >= 615) {
            // When closed up, the content's minimum height must fit the viewport, so nothing has
            // to be scrolled vertically.
            EXPECT_LE(view->scrollArea()->widget()->minimumSizeHint().height(),
                      view->scrollArea()->viewport()->height())
                << s.height;
        }
    }
}

}  // namespace
