#pragma once

#include "model/AnalysisResult.h"

#include <QString>

// The figures of the comparison sheet: which of two scans is the older
// ("Before") and which the newer ("After"), and the change of size, files,
// folders and depth from the older to the newer. A difference of stored
// values that leaves the 64-bit range (a hand-edited file) stops at its limit.
class ScanComparison
{
public:
    // How a difference is written: a byte count, a grouped count, a plain number.
    enum class Format { bytes, count, plain };

    // The indicator of one difference: the symbol before the text (none for
    // no change), the text, and the name of its colour ("red", "green",
    // "secondary").
    struct Change {
        QString symbol;
        QString text;
        QString colorName;
    };

    ScanComparison(const AnalysisResult& scan1, const AnalysisResult& scan2);

    // scan1 when it is strictly the earlier, else scan2 (also for equal dates).
    const AnalysisResult& olderScan() const;
    const AnalysisResult& newerScan() const;

    // Newer minus older.
    qint64 sizeDifference() const;
    qint64 fileCountDifference() const;
    qint64 folderCountDifference() const;
    qint64 maxDepthDifference() const;

    // Growth: "arrow.up", "+" and the text, red. Shrinkage: "arrow.down" and
    // the text with its own minus sign, green. No change: "—", secondary.
    static Change change(qint64 difference, Format format);

private:
    bool scan1IsOlder() const;

    const AnalysisResult& m_scan1;
    const AnalysisResult& m_scan2;
};
