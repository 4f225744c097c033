#include "dashboard/DepthChartRules.h"

#include "model/Formatting.h"
#include "ui/BarChart.h"

DepthChartRules::Summary DepthChartRules::summary(const std::vector<Pair>& pairs)
{
    Summary s;
    s.levels = qsizetype(pairs.size());
    qint64 peakCount = 0;
    bool first = true;
    for (const Pair& p : pairs) {
        if (first || p.second.fileCount > peakCount) {
            peakCount = p.second.fileCount;
            s.peakDepth = p.first;
            first = false;
        }
        s.totalFiles = saturatingAdd(s.totalFiles, p.second.fileCount);
    }
    return s;
}

QString DepthChartRules::levelText(qint64 depth) { return QStringLiteral("Level ") + QString::number(depth); }

std::optional<qint64> DepthChartRules::hoveredDepth(const std::vector<Pair>& pairs, double x, double width,
                                                   const std::optional<qint64>& current)
{
    const std::optional<int> slice = BarChart::sliceIndex(x, width, int(std::min<size_t>(pairs.size(), INT_MAX)));
    if (!slice)
        return current;
    return pairs[size_t(*slice)].first;
}

double DepthChartRules::barOpacity(qint64 depth, const std::optional<qint64>& selected)
{
    return !selected || *selected == depth ? 1.0 : kDimmedOpacity;
}

std::optional<DepthChartRules::Pair> DepthChartRules::detail(const std::vector<Pair>& pairs,
                                                             const std::optional<qint64>& selected)
{
    if (!selected)
        return std::nullopt;
    for (const Pair& p : pairs) {
        if (p.first == *selected)
            return p;
    }
    return std::nullopt;
}
