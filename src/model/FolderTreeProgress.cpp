/*
 * Derives the time left and a status line from one progress snapshot, and maps phases to their
 * titles and back.
 */
#include "model/FolderTreeProgress.h"

#include "model/Formatting.h"

#include <algorithm>

std::optional<double> FolderTreeProgress::estimatedTimeRemaining(const QDateTime& now) const
{
    // Keeps both the division by the total and the later division by the fraction away from zero.
    if (processedItems < 1 || totalItems < 1)
        return std::nullopt;
    const double fraction = double(processedItems) / double(totalItems);
    if (fraction < 1 && fraction <= 0.05)
        return std::nullopt;
    const double elapsed = double(startTime.msecsTo(now)) / 1000.0;
    const double f = std::min(fraction, 1.0);
    // Assumes a steady pace: 25 of 100 items in 10 s gives 10 / 0.25 - 10 = 30 s.
    const double estimate = elapsed / f - elapsed;
    // A `now` earlier than startTime makes the estimate negative; it is reported as 0.
    return estimate >= 0 ? estimate : 0.0;
}

QString FolderTreeProgress::detailText() const
{
    switch (phase) {
    case Phase::enumerating:
        return formatNumber(processedItems) + QStringLiteral(" items found");
    case Phase::building:
        // Without a known total, only the running count is shown.
        if (totalItems >= 1)
            return formatNumber(processedItems) + QStringLiteral(" / ") + formatNumber(totalItems) +
                   QStringLiteral(" folders");
        return formatNumber(processedItems) + QStringLiteral(" folders");
    case Phase::complete:
        return formatNumber(processedItems) + QStringLiteral(" folders processed");
    case Phase::cancelled:
        return QStringLiteral("Cancelled");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

QString rawValue(FolderTreeProgress::Phase phase)
{
    switch (phase) {
    case FolderTreeProgress::Phase::enumerating:
        return QStringLiteral("Scanning folders...");
    case FolderTreeProgress::Phase::building:
        return QStringLiteral("Building tree...");
    case FolderTreeProgress::Phase::complete:
        return QStringLiteral("Complete");
    case FolderTreeProgress::Phase::cancelled:
        return QStringLiteral("Cancelled");
    }
    return {};
}

// Matches the exact, case-sensitive titles of rawValue, so rewording a title also changes what is
// accepted here.
std::optional<FolderTreeProgress::Phase> folderTreePhaseFromRawValue(QStringView text)
{
    using P = FolderTreeProgress::Phase;
    // The phases are listed by hand; a new one must be added here to be found.
    for (P p : {P::enumerating, P::building, P::complete, P::cancelled}) {
        if (text == rawValue(p))
            return p;
    }
    return std::nullopt;
}
