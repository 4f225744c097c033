/*
 * Turns one progress snapshot and two rates into display-ready texts without keeping any state
 * between calls. The rate texts are filled first because they do not depend on progress; then
 * either the placeholder branch returns early or the counts, estimates and averages are derived.
 */
#include "scanning/ScanningFigures.h"

#include "scanning/ScanningViewState.h"
#include "model/Formatting.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kDash = QStringLiteral("\u2014");
}

ScanningFigures ScanningFigures::make(const std::optional<ScanProgress>& progress, double filesPerSecond,
                                      qint64 bytesPerSecond, const QDateTime& now)
{
    ScanningFigures f;
    f.itemsPerSecond = formatC("%.0f/s", filesPerSecond);
    f.scanRate = formatC("%.0f", filesPerSecond);
    f.throughput = ScanningViewState::formatBytesShort(bytesPerSecond);
    // The numeric counts keep their default of 0 and progressFraction stays absent, so a caller
    // can tell no estimate from 0 percent.
    if (!progress) {
        f.dataScanned = formatByteCount(0);
        f.elapsed = QStringLiteral("0s");
        f.remaining = kDash;
        f.remainingStatistic = QStringLiteral("Calculating...");
        f.averageFileSize = kDash;
        f.itemsPerFolder = kDash;
        f.totalFiles = f.totalFolders = f.totalItems = formatNumber(0);
        return f;
    }
    const ScanProgress& p = *progress;
    f.files = p.filesScanned;
    f.folders = p.foldersScanned;
    f.items = saturatingAdd(f.files, f.folders);
    f.dataScanned = formatByteCount(p.bytesScanned);
    f.elapsed = p.formattedElapsedTime(now);
    const std::optional<QString> estimate = p.estimatedTimeRemaining(now);
    f.remaining = estimate.value_or(kDash);
    f.remainingStatistic = estimate.value_or(QStringLiteral("Calculating..."));
    if (p.estimatedTotalFiles && *p.estimatedTotalFiles >= 1) {
        // Requiring an estimate of at least 1 rules out division by zero. With an estimate of 50,
        // 30 files and 10 folders give 0.8, while 60 entries in total are held at 1.
        const double fraction =
            (double(f.files) + double(f.folders)) / double(*p.estimatedTotalFiles);
        f.progressFraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    }
    // This is integer division, so 10 bytes over 4 files is shown as 2 bytes.
    f.averageFileSize = f.files >= 1 ? formatByteCount(p.bytesScanned / f.files) : kDash;
    f.itemsPerFolder = f.folders >= 1 ? formatC("%.1f", double(f.files) / double(f.folders)) : kDash;
    f.totalFiles = formatNumber(f.files);
    f.totalFolders = formatNumber(f.folders);
    f.totalItems = formatNumber(f.items);
    return f;
}

QString ScanningFigures::percentText(double fraction)
{
    const double percent = fraction * 100.0;
    // In floating point 0.29 * 100 falls just below 29, hence 28. A NaN or infinite value becomes
    // 0 before the integer conversion.
    const qint64 whole = std::isfinite(percent) ? truncateToInt64(std::trunc(percent)) : 0;
    return QString::number(whole) + QLatin1Char('%');
}
