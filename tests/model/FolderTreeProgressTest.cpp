/*
 * Checks what the user reads while a folder tree is built: one line of detail per phase, and an
 * estimate of the seconds left. Tests build a progress record with make() and ask it for text or
 * an estimate; the current time is passed in, so results do not depend on the clock. The texts
 * contain grouped numbers, so their test runs under a fixture that fixes the default locale and
 * puts the old one back.
 */
#include "model/FolderTreeProgress.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using Phase = FolderTreeProgress::Phase;

// start may be left out by tests of the text, which does not need it; the record then holds a null
// date.
FolderTreeProgress make(Phase phase, qint64 total, qint64 processed, const QDateTime& start = {})
{
    FolderTreeProgress p;
    p.phase = phase;
    p.totalItems = total;
    p.processedItems = processed;
    p.currentFolder = QStringLiteral("/root");
    p.startTime = start;
    return p;
}

// The default locale belongs to the whole process, so without the restore in TearDown() later
// tests would see English grouping.
class EnglishLocale : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale copies the current default. The member is built before SetUp()
    // runs, so it holds the locale from before the change.
    QLocale m_saved;
};

}  // namespace

using FolderTreeProgressText = EnglishLocale;

TEST_F(FolderTreeProgressText, OneLinePerPhase)
{
    struct Case {
        Phase phase;
        qint64 total;
        qint64 processed;
        const char* text;
    };
    // While building, a total of zero or less counts as unknown and is left out: -3 and 2500 give
    // "2,500 folders". The complete line uses the processed count alone, even when that is above
    // the total, and the cancelled line shows no numbers.
    const Case cases[] = {
        {Phase::enumerating, 0, 0, "0 items found"},
        {Phase::enumerating, 0, 1234567, "1,234,567 items found"},
        {Phase::building, 1, 0, "0 / 1 folders"},
        {Phase::building, 40000, 1200, "1,200 / 40,000 folders"},
        {Phase::building, 0, 1, "1 folders"},
        {Phase::building, -3, 2500, "2,500 folders"},
        {Phase::complete, 0, 1, "1 folders processed"},
        {Phase::complete, 5000, 5001, "5,001 folders processed"},
        {Phase::cancelled, 10, 3, "Cancelled"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(make(c.phase, c.total, c.processed).detailText(), QString::fromUtf8(c.text))
            << rawValue(c.phase).toStdString() << " " << c.total << " " << c.processed;
}

TEST(FolderTreeProgressPhase, RawValuesRoundTrip)
{
    for (Phase p : {Phase::enumerating, Phase::building, Phase::complete, Phase::cancelled})
        EXPECT_EQ(folderTreePhaseFromRawValue(rawValue(p)), p);
    EXPECT_EQ(rawValue(Phase::enumerating), "Scanning folders...");
    EXPECT_EQ(rawValue(Phase::building), "Building tree...");
    // The raw value is the displayed sentence, so the name of the enumerator is refused.
    EXPECT_FALSE(folderTreePhaseFromRawValue(u"complete").has_value());
    EXPECT_FALSE(folderTreePhaseFromRawValue(u"").has_value());
}

TEST(FolderTreeProgressEstimate, OnlyOnceMoreThanFivePercentIsDone)
{
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    const QDateTime tenSecondsLater = start.addSecs(10);
    struct Case {
        qint64 total;
        qint64 processed;
        std::optional<double> remaining;
    };
    // The estimate is elapsed / fraction - elapsed. With 10 s gone, 50 of 100 gives 10 / 0.5 - 10
    // = 10 s, and 6 of 100 gives about 156.7 s. Past the total the formula turns negative (101 of
    // 100 gives about -0.1) and the result is held at 0.
    const Case cases[] = {
        {0, 0, std::nullopt},    // nothing known yet
        {100, 0, std::nullopt},  // nothing done
        {0, 5, std::nullopt},    // no total
        {100, 5, std::nullopt},  // exactly 5 % is not enough
        {100, 6, 10.0 / 0.06 - 10.0},
        {100, 50, 10.0},
        {100, 100, 0.0},
        {100, 101, 0.0},  // the root, counted last, goes past the total
        {1, 3, 0.0},
    };
    for (const Case& c : cases) {
        const auto got = make(Phase::building, c.total, c.processed, start).estimatedTimeRemaining(tenSecondsLater);
        // ASSERT keeps the two optionals in step, so that both can be dereferenced below.
        ASSERT_EQ(got.has_value(), c.remaining.has_value()) << c.total << " " << c.processed;
        if (got) {
            EXPECT_NEAR(*got, *c.remaining, 1e-9) << c.total << " " << c.processed;
        }
    }
}

TEST(FolderTreeProgressEstimate, NeverNegative)
{
    // A clock that went backwards gives a negative elapsed time; the estimate stays at 0.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    // Half done after -10 s: -10 / 0.5 + 10 = -10, which is raised to 0 and still counts as an
    // estimate.
    const auto got = make(Phase::building, 100, 50, start).estimatedTimeRemaining(start.addSecs(-10));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, 0.0);
}
