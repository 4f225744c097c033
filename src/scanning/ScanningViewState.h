#pragma once

#include "scanning/ActivityLogEntry.h"
#include "model/ScanProgress.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// What the scanning screen keeps besides the progress itself: the per-second
// rates, the activity log of recently seen paths and the scanner ring's angle.
// A plain object with an injected clock; the screen calls updateSpeed() from
// its one-second timer and observePath() on every redraw.
class ScanningViewState
{
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kMaxLogEntries = 100;
    // One turn of the scanner ring, in milliseconds.
    static constexpr qint64 kRotationPeriodMs = 2000;

    // `clock` gives the time stamped on log entries; the system clock when empty.
    explicit ScanningViewState(Clock clock = {});

    // One timer tick: the gains since the previous tick that saw progress
    // become the rates (never negative). Without progress nothing changes.
    void updateSpeed(const std::optional<ScanProgress>& progress);

    // One redraw: a current path different from the one seen at the previous
    // redraw adds an entry, unless it is absent or empty. The first call only
    // takes the starting value.
    void observePath(const std::optional<ScanProgress>& progress);

    // Adds an entry for `path` at the head of the log, dropping the oldest
    // beyond kMaxLogEntries.
    void addActivityEntry(const QString& path);

    // The ring's angle in degrees after `msSinceAppear` of constant turning.
    void advanceRotation(qint64 msSinceAppear);

    double filesPerSecond() const { return m_filesPerSecond; }
    qint64 bytesPerSecond() const { return m_bytesPerSecond; }
    qint64 previousFilesScanned() const { return m_previousFilesScanned; }
    qint64 previousBytesScanned() const { return m_previousBytesScanned; }
    // Newest first.
    const std::deque<ActivityLogEntry>& activityLog() const { return m_activityLog; }
    double rotationAngle() const { return m_rotationAngle; }

    // Throughput text in binary units: "1023 B", "1.5 KB", "1024.0 KB", "1.00 GB".
    static QString formatBytesShort(qint64 bytes);
    // The breadcrumb of a path: its non-empty pieces, the last six at most.
    static QStringList pathComponents(const QString& path);
    // The text after the last "/" once trailing ones are dropped; "/" for a
    // path of slashes only, empty for an empty path.
    static QString lastPathComponent(const QString& path);
    // The ring's angle in degrees, turning 360 every kRotationPeriodMs from 0.
    static double rotationAngleAt(qint64 msSinceAppear);

private:
    Clock m_clock;
    double m_filesPerSecond = 0;
    qint64 m_bytesPerSecond = 0;
    qint64 m_previousFilesScanned = 0;
    qint64 m_previousBytesScanned = 0;
    std::deque<ActivityLogEntry> m_activityLog;
    double m_rotationAngle = 0;
    bool m_pathSeen = false;
    std::optional<QString> m_lastPath;
};
