#pragma once

#include "model/AnalysisResult.h"
#include "model/ScanProgress.h"

#include <optional>

// What the application needs of a scanner: one scan, a cancel that never
// waits, and the latest published progress. FileSystemScanner is the real one;
// tests put a scripted one in its place.
class Scanner
{
public:
    virtual ~Scanner() = default;

    // Scans the folder at `path` (absolute) and returns its result. Runs on a
    // worker thread. Throws ScanError.
    virtual AnalysisResult scan(const QString& path) = 0;
    // Asks the scan to stop. Callable from any thread, before, during or after the scan.
    virtual void cancel() = 0;
    // The latest published progress, or nothing before the first one. Any thread.
    virtual std::optional<ScanProgress> currentProgress() const = 0;
};
