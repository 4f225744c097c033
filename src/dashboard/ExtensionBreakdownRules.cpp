/*
 * Decides how many extension rows show, sums up those left out and sizes a row's bar. shownCount
 * and hiddenLine must cut at the same kCollapsedRows, so that shown and hidden rows add up to the
 * whole list.
 */
#include "dashboard/ExtensionBreakdownRules.h"

#include "model/Formatting.h"

#include <algorithm>
#include <cmath>

qsizetype ExtensionBreakdownRules::shownCount(qsizetype extensionCount, bool showAll)
{
    const qsizetype n = std::max<qsizetype>(extensionCount, 0);
    return showAll ? n : std::min(n, kCollapsedRows);
}

std::optional<ExtensionBreakdownRules::HiddenLine>
ExtensionBreakdownRules::hiddenLine(const std::vector<ExtensionStats>& extensions, bool showAll)
{
    const qsizetype n = qsizetype(extensions.size());
    if (showAll || n <= kCollapsedRows)
        return std::nullopt;
    HiddenLine line;
    line.count = n - kCollapsedRows;
    for (qsizetype i = kCollapsedRows; i < n; ++i)
        line.bytes = saturatingAdd(line.bytes, extensions[size_t(i)].totalSize);
    return line;
}

QString ExtensionBreakdownRules::hiddenText(qsizetype count)
{
    return QStringLiteral("+ ") + QString::number(count) + QStringLiteral(" more extensions");
}

double ExtensionBreakdownRules::fillWidth(double width, qint64 extensionSize, qint64 totalSize)
{
    // The bar is never narrower than kMinimumFill, so the final cap cannot undercut that minimum.
    // With width 200, 150 of 200 bytes gives 200 * 0.75 = 150, if that reaches the minimum; a
    // total below 1 gives the minimum.
    const double bar = std::isfinite(width) ? std::max(width, kMinimumFill) : kMinimumFill;
    const double fraction = totalSize >= 1 ? double(extensionSize) / double(totalSize) : 0.0;
    const double fill = bar * fraction;
    if (!std::isfinite(fill) || fill < kMinimumFill)
        return kMinimumFill;
    return std::min(fill, bar);
}
