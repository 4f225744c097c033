#pragma once

#include "model/ScanProgress.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Every figure the scanning screen shows, derived afresh from one progress
// (or none yet) and the screen's two rates.
struct ScanningFigures {
    qint64 files = 0;
    qint64 folders = 0;
    qint64 items = 0;
    QString dataScanned;       // byte text of the bytes scanned
    QString elapsed;           // "0s" before the first progress
    QString remaining;         // scanner panel: the estimate, or "—"
    QString remainingStatistic;  // statistics tile: the estimate, or "Calculating..."
    // (files + folders) / estimated total, capped at 1; absent without an estimate of at least 1.
    std::optional<double> progressFraction;

    QString itemsPerSecond;  // "%.0f/s" of the file rate
    QString scanRate;        // "%.0f" of the file rate
    QString throughput;      // short binary text of the byte rate
    QString averageFileSize;  // byte text of bytes / files, or "—"
    QString itemsPerFolder;   // "%.1f" of files / folders, or "—"
    QString totalFiles;
    QString totalFolders;
    QString totalItems;

    static ScanningFigures make(const std::optional<ScanProgress>& progress, double filesPerSecond,
                                qint64 bytesPerSecond, const QDateTime& now);

    // The progress bar's text: the whole percent, cut toward zero ("28%" for 0.29).
    static QString percentText(double fraction);
};
