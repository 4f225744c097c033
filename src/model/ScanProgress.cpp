/*
 * Turns a scan's phase, counts and start time into short texts for display. Both time texts
 * measure from startTime and take the same steps: below 1 second, below 60 as rounded seconds,
 * then minutes and seconds from the truncated value.
 */
#include "model/ScanProgress.h"

#include "model/Formatting.h"

#include <cmath>

const std::array<ScanPhase, 8>& allScanPhases()
{
    using P = ScanPhase;
    static const std::array<P, 8> all = {P::initializing, P::scanning, P::analyzing, P::categorizing,
                                         P::finalizing,   P::complete, P::cancelled, P::error};
    return all;
}

QString rawValue(ScanPhase phase)
{
    static const char* const names[8] = {"Initializing...", "Discovering files...", "Analyzing files...",
                                         "Categorizing...", "Finalizing...",        "Complete",
                                         "Cancelled",       "Error"};
    // The enumerator is the index, so the names must keep the order of ScanPhase.
    return QString::fromLatin1(names[int(phase)]);
}

namespace {
double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    // An unset start time counts as 0 seconds, which reads "< 1s".
    if (!from.isValid() || !to.isValid())
        return 0;
    return double(from.msecsTo(to)) / 1000.0;
}
}  // namespace

QString ScanProgress::formattedElapsedTime(const QDateTime& now) const
{
    const double e = secondsBetween(startTime, now);
    if (e < 1)
        return QStringLiteral("< 1s");
    if (e < 60)
        return formatC("%.0fs", e);
    return formatMinutesSeconds(truncateToInt64(e));
}

std::optional<QString> ScanProgress::estimatedTimeRemaining(const QDateTime& now) const
{
    if (!estimatedTotalFiles || *estimatedTotalFiles < 1)
        return std::nullopt;
    double p = (double(filesScanned) + double(foldersScanned)) / double(*estimatedTotalFiles);
    if (p >= 1)
        p = 1;
    else if (p <= 0.01 || std::isnan(p))
        return std::nullopt;
    // Assumes a steady pace: 30 s at p = 0.25 means 120 s in total, so 90 s are left.
    const double e = secondsBetween(startTime, now);
    double r = e / p - e;
    // Also catches NaN, which a plain r < 0 would let through.
    if (!(r >= 0))
        r = 0;
    if (r < 1)
        return QStringLiteral("< 1s remaining");
    if (r < 60)
        return formatC("%.0fs remaining", r);
    return formatMinutesSeconds(truncateToInt64(r)) + QStringLiteral(" remaining");
}
