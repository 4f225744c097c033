/*
 * Orders two scans by date and gives the newer's figures minus the older's, which change turns
 * into a symbol, a text and a colour name. The scans are held by reference, so both must outlive
 * this object.
 */
#include "history/ScanComparison.h"

#include "model/Formatting.h"
#include "ui/Symbols.h"

ScanComparison::ScanComparison(const AnalysisResult& scan1, const AnalysisResult& scan2) : m_scan1(scan1), m_scan2(scan2)
{
}

bool ScanComparison::scan1IsOlder() const { return m_scan1.scanDate < m_scan2.scanDate; }

// This and newerScan use the same test with opposite results, so for equal dates scan2 is the
// older and scan1 the newer.
const AnalysisResult& ScanComparison::olderScan() const { return scan1IsOlder() ? m_scan1 : m_scan2; }

const AnalysisResult& ScanComparison::newerScan() const { return scan1IsOlder() ? m_scan2 : m_scan1; }

qint64 ScanComparison::sizeDifference() const { return saturatingSub(newerScan().totalSize, olderScan().totalSize); }

qint64 ScanComparison::fileCountDifference() const
{
    return saturatingSub(newerScan().fileCount, olderScan().fileCount);
}

qint64 ScanComparison::folderCountDifference() const
{
    return saturatingSub(newerScan().folderCount, olderScan().folderCount);
}

qint64 ScanComparison::maxDepthDifference() const { return saturatingSub(newerScan().maxDepth, olderScan().maxDepth); }

ScanComparison::Change ScanComparison::change(qint64 difference, Format format)
{
    // Zero is handled before the format matters.
    if (difference == 0)
        return {QString(), QStringLiteral("\u2014"), QStringLiteral("secondary")};
    QString text;
    switch (format) {
    case Format::bytes: text = formatByteCount(difference); break;
    case Format::count: text = formatNumber(difference); break;
    case Format::plain: text = QString::number(difference); break;
    }
    // Only growth needs a sign added: in plain format 5 becomes "+5", while -5 already reads "-5".
    if (difference > 0)
        return {Symbols::name("arrow.up"), QStringLiteral("+") + text, QStringLiteral("red")};
    return {Symbols::name("arrow.down"), text, QStringLiteral("green")};
}
