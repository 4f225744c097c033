/*
 * Checks how a summary card counts its drawn digits from an old value to a new one, both for a
 * single card and for the cards inside their view. Counting needs animations switched on and a
 * card that is already on screen with a value, so the tests set a first value, show the widget,
 * wait for it to be exposed and only then set the second. The counting itself is not timed: the
 * tests take the card's transition and set its clock by hand, then compare the digits drawn with
 * the value the card reports.
 */
#include "dashboard/SummaryCard.h"

#include "dashboard/SummaryCardsView.h"
#include "model/Formatting.h"
#include "ui/AnimationSwitch.h"

#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

// Animations on while it lives; the tests run with them off.
struct AnimationsOn {
    AnimationsOn() { AnimationSwitch::setEnabled(true); }
    // Sets the switch to off rather than back to its earlier state, so two of these must not
    // overlap. It also runs when a failed ASSERT leaves the test early, so the next test starts
    // with animations off.
    ~AnimationsOn() { AnimationSwitch::setEnabled(false); }
};

QString grouped(qint64 n) { return formatNumber(n); }

// Drops everything but digits, so "48,210" reads as 48210 whatever the group separator is. A minus
// sign or a decimal point would be lost too, so this fits only whole numbers from 0 up.
qint64 digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits.toLongLong();
}

struct Tile {
    SummaryCard card{QStringLiteral("Files"), {}, std::nullopt, QStringLiteral("doc.fill"), QStringLiteral("green")};
    Tile(qint64 first)
    {
        // Set before the card is shown, so that a later setValue has an old number to count from.
        card.setValue(first, grouped);
        card.resize(240, 120);
        card.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&card));
    }
    // The numbers shown as the transition's clock runs from its start to its end.
    std::vector<qint64> countThrough()
    {
        QVariantAnimation* t = card.valueTransition();
        EXPECT_TRUE(t && t->state() == QAbstractAnimation::Running);
        // The empty list makes the caller's checks on the size or the last text fail instead of
        // using a null pointer.
        if (!t)
            return {};
        // Paused so that real time cannot move the clock between two steps.
        t->pause();
        std::vector<qint64> shown;
        for (int ms = 0; ms <= t->duration(); ms += 10) {
            t->setCurrentTime(ms);
            shown.push_back(digitsOf(card.shownValue()));
        }
        // Steps of 10 ms miss the end when the duration is not a multiple of 10, so the end is set
        // explicitly. If it is a multiple, the last number simply appears twice.
        t->setCurrentTime(t->duration());
        shown.push_back(digitsOf(card.shownValue()));
        return shown;
    }
};

TEST(SummaryCard, ANewValueOnScreenCountsToItInOneDirection)
{
    AnimationsOn on;
    // One case counts up, one counts down and one starts from 0.
    const struct {
        qint64 from, to;
    } cases[] = {{1'000, 48'210}, {48'210, 7}, {0, 1'234'567}};
    for (const auto& c : cases) {
        Tile tile(c.from);
        tile.card.setValue(c.to, grouped);
        // The value is the new one at once; the digits drawn set off from the old.
        EXPECT_EQ(tile.card.value(), grouped(c.to));
        EXPECT_EQ(tile.card.shownValue(), grouped(c.from));
        const std::vector<qint64> shown = tile.countThrough();
        ASSERT_GE(shown.size(), 3u);
        // Staying in range and in order is also true of a jump straight from old to new; this flag
        // demands at least one number strictly between them.
        bool between = false;
        for (size_t i = 1; i < shown.size(); ++i) {
            if (c.to > c.from)
                EXPECT_GE(shown[i], shown[i - 1]) << c.from << " to " << c.to << " at " << i;
            else
                EXPECT_LE(shown[i], shown[i - 1]) << c.from << " to " << c.to << " at " << i;
            EXPECT_GE(shown[i], std::min(c.from, c.to));
            EXPECT_LE(shown[i], std::max(c.from, c.to));
            between = between || (shown[i] != c.from && shown[i] != c.to);
        }
        EXPECT_TRUE(between) << "counts through the numbers between";
        EXPECT_EQ(tile.card.shownValue(), grouped(c.to));
    }
}

TEST(SummaryCard, ANewValueMidWayCountsOnFromTheNumberShown)
{
    AnimationsOn on;
    Tile tile(0);
    tile.card.setValue(1'000, grouped);
    QVariantAnimation* t = tile.card.valueTransition();
    ASSERT_TRUE(t);
    t->pause();
    t->setCurrentTime(t->duration() / 2);
    const qint64 midway = digitsOf(tile.card.shownValue());
    // Strictly between the two ends, so that the check after the next setValue cannot pass by
    // starting from 0 or from 1'000.
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 1'000);
    tile.card.setValue(10, grouped);
    EXPECT_EQ(tile.card.shownValue(), grouped(midway));
    // Fetches the transition from the card again and expects it to be running, although the test
    // paused the one before.
    const std::vector<qint64> shown = tile.countThrough();
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i], shown[i - 1]);
    EXPECT_EQ(tile.card.shownValue(), grouped(10));
}

TEST(SummaryCard, AValueShowsAtOnceWithAnimationsOffOrOffScreen)
{
    {
        Tile tile(5);  // animations are off in tests
        tile.card.setValue(900, grouped);
        EXPECT_EQ(tile.card.shownValue(), grouped(900));
        EXPECT_EQ(tile.card.appearProgress(), 1.0);
    }
    AnimationsOn on;
    // Never shown, so its values must change at once even though animations are on.
    SummaryCard hidden(QStringLiteral("Files"), {}, std::nullopt, QStringLiteral("doc.fill"), QStringLiteral("green"));
    hidden.setValue(5, grouped);
    hidden.setValue(900, grouped);
    EXPECT_EQ(hidden.shownValue(), grouped(900));
    // Either no transition at all or one that is not running is accepted.
    EXPECT_FALSE(hidden.valueTransition() && hidden.valueTransition()->state() == QAbstractAnimation::Running);
}

TEST(SummaryCard, TheTilesOfANewResultCountToItsFigures)
{
    AnimationsOn on;
    SummaryCardsView view;
    AnalysisResult first;
    // Each figure differs from the one in the second result, so all four cards have something to
    // count.
    first.totalSize = 2'000'000;
    first.fileCount = 120;
    first.folderCount = 12;
    first.maxDepth = 3;
    view.setResult(first);
    view.resize(1000, 140);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    AnalysisResult second = first;
    second.totalSize = 9'500'000'000;
    second.fileCount = 98'765;
    second.folderCount = 4'321;
    second.maxDepth = 12345;
    view.setResult(second);
    // In the order of the cards. The depth is expected as plain digits, with no separator even at
    // five digits.
    const QStringList ends{formatByteCount(second.totalSize), formatNumber(second.fileCount),
                           formatNumber(second.folderCount), QStringLiteral("12345")};
    for (int i = 0; i < 4; ++i) {
        SummaryCard* card = view.cards()[size_t(i)];
        EXPECT_EQ(card->value(), ends.at(i));
        ASSERT_TRUE(card->valueTransition()) << i;
        EXPECT_EQ(card->valueTransition()->state(), QAbstractAnimation::Running) << i;
        // Jumps to the end of the count without waiting for it.
        card->valueTransition()->setCurrentTime(card->valueTransition()->duration());
        EXPECT_EQ(card->shownValue(), ends.at(i));
    }
}

}  // namespace
