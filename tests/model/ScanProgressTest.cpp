/*
 * Pins the texts a scan shows: the raw text of each phase, the elapsed time and the estimate of
 * what remains. Both time functions take the current moment as an argument, so a case is a fixed
 * start plus an offset and no clock is read. The elapsed time needs only the start, while the
 * estimate also needs the counts and a total.
 */
#include "model/ScanProgress.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace {
const QDateTime kStart(QDate(2025, 3, 1), QTime(12, 0, 0), QTimeZone::utc());

// The cast cuts to whole milliseconds; a negative offset gives a moment before the start.
QDateTime after(double seconds) { return kStart.addMSecs(qint64(seconds * 1000)); }
}  // namespace

TEST(ScanPhase, RawTexts)
{
    const char* texts[] = {"Initializing...", "Discovering files...", "Analyzing files...", "Categorizing...",
                           "Finalizing...",   "Complete",             "Cancelled",          "Error"};
    const ScanPhase phases[] = {ScanPhase::initializing, ScanPhase::scanning,   ScanPhase::analyzing,
                                ScanPhase::categorizing, ScanPhase::finalizing, ScanPhase::complete,
                                ScanPhase::cancelled,    ScanPhase::error};
    // The two arrays run in parallel, in the order of allScanPhases(); a new phase needs an entry
    // in both and a higher bound.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(allScanPhases()[i], phases[i]);
        EXPECT_EQ(rawValue(phases[i]), QLatin1StringView(texts[i]));
    }
}

TEST(ScanProgress, ElapsedTime)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Below a minute seconds round, ties to even (2.5 gives 2, 3.5 gives 4), so 59.7 reads "60s".
    // From a minute on they are cut: 61.9 is "1m 1s". Minutes never roll into hours.
    const Case cases[] = {
        {0, "< 1s"},    {0.4, "< 1s"},     {0.999, "< 1s"},   {1, "1s"},         {2.5, "2s"},  {3.5, "4s"},  {42.3, "42s"},
        {59.4, "59s"},  {59.7, "60s"},     {60, "1m 0s"},     {61.9, "1m 1s"},   {3600, "60m 0s"},
        {3725, "62m 5s"}, {-30, "< 1s"},  // a clock that went back
    };
    ScanProgress p;
    p.startTime = kStart;
    for (const Case& c : cases)
        EXPECT_EQ(p.formattedElapsedTime(after(c.seconds)), QLatin1StringView(c.text)) << c.seconds;
}

TEST(ScanProgress, RemainingTime)
{
    struct Case {
        std::optional<qint64> total;
        qint64 files;
        qint64 folders;
        double elapsed;
        const char* text;  // nullptr: no estimate
    };
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // With p = (files + folders) / total, the rest is elapsed / p - elapsed: 49.6 s at p = 0.8
    // leaves 62 - 49.6 = 12.4 s. In the kMax row, adding the counts as qint64 would overflow.
    const Case cases[] = {
        {std::nullopt, 50, 0, 10, nullptr},
        {0, 50, 0, 10, nullptr},
        {-5, 50, 0, 10, nullptr},
        {100, 1, 0, 10, nullptr},         // p = 0.01: too little done
        {100, 0, 0, 10, nullptr},
        {100, 1, 1, 10, "8m 10s remaining"},  // p = 0.02: r = 490 s
        {100, 50, 0, 10, "10s remaining"},
        {100, 40, 10, 10, "10s remaining"},
        {100, 100, 0, 10, "< 1s remaining"},
        {100, 500, 0, 100000, "< 1s remaining"},  // p above 1 counts as 1
        {100, 50, 0, 0.4, "< 1s remaining"},
        {100, 80, 0, 49.6, "12s remaining"},       // r = 12.4
        {100, 50, 0, 2.5, "2s remaining"},         // r = 2.5: printf's tie to even
        {100, 50, 0, -10, "< 1s remaining"},       // a clock that went back
        {kMax, kMax, kMax, 10, "< 1s remaining"},
        {100, -7, 0, 10, nullptr},                 // negative counts from nowhere
    };
    for (const Case& c : cases) {
        ScanProgress p;
        p.startTime = kStart;
        p.estimatedTotalFiles = c.total;
        p.filesScanned = c.files;
        p.foldersScanned = c.folders;
        const std::optional<QString> text = p.estimatedTimeRemaining(after(c.elapsed));
        if (!c.text)
            EXPECT_FALSE(text) << c.files << " of " << c.total.value_or(-1);
        else
            EXPECT_EQ(text.value_or(QStringLiteral("(none)")), QLatin1StringView(c.text))
                << c.files << " of " << c.total.value_or(-1);
    }
}
