/*
 * Derives display state from successive scan readings by comparing each with values kept from the
 * previous call. Rates and log entries depend on those values, so readings must arrive in order;
 * updateSpeed() and observePath() keep separate baselines. The static helpers use only their
 * arguments, and two of them supply the entry names and the stored angle.
 */
#include "scanning/ScanningViewState.h"

#include "model/Formatting.h"

ScanningViewState::ScanningViewState(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

void ScanningViewState::updateSpeed(const std::optional<ScanProgress>& progress)
{
    if (!progress)
        return;
    const qint64 files = progress->filesScanned;
    const qint64 bytes = progress->bytesScanned;
    const qint64 fileGain = saturatingSub(files, m_previousFilesScanned);
    const qint64 byteGain = saturatingSub(bytes, m_previousBytesScanned);
    // The gain is not divided by elapsed time, so it is a rate only with ticks one second apart.
    // From 1000 to 1250 files gives 250; a count that falls gives 0 and becomes the new baseline.
    m_filesPerSecond = fileGain > 0 ? double(fileGain) : 0.0;
    m_bytesPerSecond = byteGain > 0 ? byteGain : 0;
    m_previousFilesScanned = files;
    m_previousBytesScanned = bytes;
}

void ScanningViewState::observePath(const std::optional<ScanProgress>& progress)
{
    std::optional<QString> path;
    if (progress)
        path = progress->currentPath;
    if (!m_pathSeen) {
        m_pathSeen = true;
        m_lastPath = std::move(path);
        return;
    }
    if (path == m_lastPath)
        return;
    // Absent and empty paths are remembered too, so a path that returns after one is logged again.
    m_lastPath = path;
    if (path && !path->isEmpty())
        addActivityEntry(*path);
}

void ScanningViewState::addActivityEntry(const QString& path)
{
    ActivityLogEntry entry;
    entry.id = QUuid::createUuid();
    entry.name = lastPathComponent(path);
    // Judged from the text alone: "/usr/bin" counts as a folder, "/a/b.txt" does not.
    entry.isFolder = path.endsWith(QLatin1Char('/')) || !entry.name.contains(QLatin1Char('.'));
    entry.timestamp = m_clock().toLocalTime().time().toString(QStringLiteral("HH:mm:ss"));
    m_activityLog.push_front(std::move(entry));
    while (m_activityLog.size() > size_t(kMaxLogEntries))
        m_activityLog.pop_back();
}

void ScanningViewState::advanceRotation(qint64 msSinceAppear) { m_rotationAngle = rotationAngleAt(msSinceAppear); }

QString ScanningViewState::formatBytesShort(qint64 bytes)
{
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = kKiB * 1024;
    constexpr qint64 kGiB = kMiB * 1024;
    if (bytes < kKiB)
        return QString::number(bytes) + QStringLiteral(" B");
    const double v = double(bytes);
    // The unit is chosen before rounding, so 1048575 bytes prints as "1024.0 KB".
    if (bytes < kMiB)
        return formatC("%.1f KB", v / 1024.0);
    if (bytes < kGiB)
        return formatC("%.1f MB", v / 1024.0 / 1024.0);
    return formatC("%.2f GB", v / 1024.0 / 1024.0 / 1024.0);
}

QStringList ScanningViewState::pathComponents(const QString& path)
{
    QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    constexpr qsizetype kMax = 6;
    if (pieces.size() > kMax)
        pieces = pieces.mid(pieces.size() - kMax);
    return pieces;
}

QString ScanningViewState::lastPathComponent(const QString& path)
{
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    if (end == 0)
        return path.isEmpty() ? QString() : QStringLiteral("/");
    // For "/a/b//" end is 4 and slash is 2, leaving "b". Without a slash the index is -1 and the
    // text starts at 0.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), end - 1);
    return path.mid(slash + 1, end - slash - 1);
}

double ScanningViewState::rotationAngleAt(qint64 msSinceAppear)
{
    if (msSinceAppear <= 0)
        return 0;
    // 2500 ms leaves 500 of 2000, so 90 degrees.
    return double(msSinceAppear % kRotationPeriodMs) * 360.0 / double(kRotationPeriodMs);
}
