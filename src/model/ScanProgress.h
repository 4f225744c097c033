#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

// The phase a scan is in; its raw text is also its title on screen.
enum class ScanPhase { initializing, scanning, analyzing, categorizing, finalizing, complete, cancelled, error };

const std::array<ScanPhase, 8>& allScanPhases();
QString rawValue(ScanPhase phase);

inline size_t qHash(ScanPhase p, size_t seed = 0) noexcept { return ::qHash(int(p), seed); }

// A snapshot of a running scan, published by the scanner and copied by the screens.
struct ScanProgress {
    ScanPhase phase = ScanPhase::initializing;
    qint64 filesScanned = 0;
    qint64 foldersScanned = 0;
    QString currentPath;
    qint64 bytesScanned = 0;
    QDateTime startTime;
    std::optional<qint64> estimatedTotalFiles;

    // "< 1s", "42s", "1m 1s", measured from startTime to `now`.
    QString formattedElapsedTime(const QDateTime& now) const;
    QString formattedElapsedTime() const { return formattedElapsedTime(QDateTime::currentDateTimeUtc()); }

    // "12s remaining", "2m 5s remaining", or nothing when there is too little to go on.
    std::optional<QString> estimatedTimeRemaining(const QDateTime& now) const;
    std::optional<QString> estimatedTimeRemaining() const
    {
        return estimatedTimeRemaining(QDateTime::currentDateTimeUtc());
    }
};
