/*
 * Checks the texts and numbers that the scanning screen derives from a scan's progress, two rates
 * and the current time. The figures are made in a single call from values passed in, so each test
 * builds a progress, calls make with a fixed time and compares the fields. Most cases are about
 * the edges: no progress, zero counts, missing or exceeded estimates, and rounding. A dash stands
 * for a figure that cannot be worked out.
 */
#include "scanning/ScanningFigures.h"

#include "model/Formatting.h"

#include <gtest/gtest.h>

namespace {

// A fixed time in UTC makes the elapsed and remaining texts independent of the clock and the time
// zone.
const QDateTime kStart = QDateTime(QDate(2026, 1, 2), QTime(10, 0, 0), Qt::UTC);

ScanProgress progress(qint64 files, qint64 folders, qint64 bytes, std::optional<qint64> estimate = std::nullopt)
{
    ScanProgress p;
    // A progress with an estimate is taken to be analyzing, and one without is still scanning. An
    // estimate of 0 counts as given here.
    p.phase = estimate ? ScanPhase::analyzing : ScanPhase::scanning;
    p.filesScanned = files;
    p.foldersScanned = folders;
    p.bytesScanned = bytes;
    p.startTime = kStart;
    p.estimatedTotalFiles = estimate;
    return p;
}

const QString kDash = QStringLiteral("\u2014");

}  // namespace

// Counts, elapsed time and rates fall back to zero, while the remaining time becomes a dash and
// the fraction is absent.
TEST(ScanningFigures, WithoutProgress)
{
    const ScanningFigures f = ScanningFigures::make(std::nullopt, 0, 0, kStart);
    EXPECT_EQ(f.files, 0);
    EXPECT_EQ(f.folders, 0);
    EXPECT_EQ(f.dataScanned, "0 bytes");
    EXPECT_EQ(f.elapsed, "0s");
    EXPECT_EQ(f.remaining, kDash);
    EXPECT_FALSE(f.progressFraction.has_value());
    EXPECT_EQ(f.itemsPerSecond, "0/s");
    EXPECT_EQ(f.throughput, "0 B");
}

TEST(ScanningFigures, RatesKeptByTheScreenShowWithoutProgress)
{
    // The rates are arguments of their own and do not depend on a progress. 41.6 items are rounded
    // to 42, and 1536 bytes are 1536 / 1024 = 1.5 KB.
    const ScanningFigures f = ScanningFigures::make(std::nullopt, 41.6, 1536, kStart);
    EXPECT_EQ(f.itemsPerSecond, "42/s");
    EXPECT_EQ(f.scanRate, "42");
    EXPECT_EQ(f.throughput, "1.5 KB");
}

TEST(ScanningFigures, DerivedFromProgress)
{
    struct Case {
        const char* what;
        ScanProgress p;
        const char* avgFileSize;  // nullptr = the dash
        const char* itemsPerFolder;
        std::optional<double> fraction;
    };
    // The fraction is files plus folders over the estimate: (40 + 10) / 100 = 0.5, while (90 + 30)
    // / 100 = 1.2 is capped at 1. An estimate of 0 gives no fraction, but 0 of 1 gives 0.0. Items
    // per folder are files over folders, so 3 / 2 = 1.5, and need at least one folder.
    const Case cases[] = {
        {"files 3, folders 2", progress(3, 2, 10'000), nullptr, "1.5", std::nullopt},
        {"no files", progress(0, 4, 0), nullptr, "0.0", std::nullopt},
        {"no folders", progress(7, 0, 700), nullptr, nullptr, std::nullopt},
        {"nothing at all", progress(0, 0, 0), nullptr, nullptr, std::nullopt},
        {"estimate of 0 is no estimate", progress(5, 5, 50, 0), nullptr, "1.0", std::nullopt},
        {"half way", progress(40, 10, 4'000, 100), nullptr, "4.0", 0.5},
        {"beyond the estimate caps at 1", progress(90, 30, 9'000, 100), nullptr, "3.0", 1.0},
        {"estimate of 1", progress(0, 0, 0, 1), nullptr, nullptr, 0.0},
    };
    for (const Case& c : cases) {
        const ScanningFigures f = ScanningFigures::make(c.p, 0, 0, kStart.addSecs(30));
        const qint64 files = c.p.filesScanned;
        // Without a file there is nothing to divide by, so the dash is expected.
        const QString avg = files >= 1 ? formatByteCount(c.p.bytesScanned / files) : kDash;
        EXPECT_EQ(f.averageFileSize, avg) << c.what;
        EXPECT_EQ(f.itemsPerFolder, c.itemsPerFolder ? QString::fromLatin1(c.itemsPerFolder) : kDash) << c.what;
        EXPECT_EQ(f.progressFraction, c.fraction) << c.what;
        EXPECT_EQ(f.items, c.p.filesScanned + c.p.foldersScanned) << c.what;
        EXPECT_EQ(f.totalItems, formatNumber(f.items)) << c.what;
        EXPECT_EQ(f.elapsed, "30s") << c.what;
    }
}

TEST(ScanningFigures, AverageFileSizeTruncates)
{
    const ScanningFigures f = ScanningFigures::make(progress(3, 2, 10'000), 0, 0, kStart);
    // 10,000 bytes in 3 files are 3333.3 each, cut to 3333.
    EXPECT_EQ(f.averageFileSize, formatByteCount(3'333));
    EXPECT_EQ(f.totalItems, formatNumber(5));
    EXPECT_EQ(f.dataScanned, formatByteCount(10'000));
}

TEST(ScanningFigures, AverageFileSizeDuringDiscoveryIsZeroBytes)
{
    // Files have been counted but no bytes yet. The average is then a true zero and not a dash.
    const ScanningFigures f = ScanningFigures::make(progress(12, 3, 0), 0, 0, kStart);
    EXPECT_EQ(f.averageFileSize, formatByteCount(0));
}

TEST(ScanningFigures, RemainingTextsWithAndWithoutAnEstimate)
{
    const QDateTime now = kStart.addSecs(10);
    const ScanningFigures none = ScanningFigures::make(progress(10, 2, 0), 0, 0, now);
    EXPECT_EQ(none.remaining, kDash);
    // The same missing estimate reads differently in the two places: a dash in one and a text in
    // the other.
    EXPECT_EQ(none.remainingStatistic, "Calculating...");

    const ScanProgress half = progress(40, 10, 0, 100);
    const ScanningFigures f = ScanningFigures::make(half, 0, 0, now);
    EXPECT_EQ(f.remaining, *half.estimatedTimeRemaining(now));
    EXPECT_EQ(f.remainingStatistic, *half.estimatedTimeRemaining(now));
    // 50 of 100 items took 10 seconds, so the other half is expected to take 10 more.
    EXPECT_EQ(f.remaining, "10s remaining");
}

TEST(ScanningFigures, CountsUseGroupingSeparators)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const ScanningFigures f = ScanningFigures::make(progress(1'234'567, 1'000, 0), 0, 0, kStart);
    EXPECT_EQ(f.totalFiles, "1,234,567");
    EXPECT_EQ(f.totalFolders, "1,000");
    EXPECT_EQ(f.totalItems, "1,235,567");
    QLocale::setDefault(saved);
}

TEST(ScanningFigures, PercentTextCutsTowardZero)
{
    struct Case {
        double fraction;
        const char* text;
    };
    // Cutting keeps 100% for a finished scan: 0.999 still shows 99%. 0.29 shows 28% because its
    // product with 100 falls just short of 29 in floating point.
    const Case cases[] = {{0, "0%"}, {0.29, "28%"}, {0.5, "50%"}, {0.999, "99%"}, {1, "100%"}, {0.0049, "0%"}};
    for (const Case& c : cases)
        EXPECT_EQ(ScanningFigures::percentText(c.fraction), QString::fromLatin1(c.text)) << c.fraction;
}
