/*
 * Turns a list of depth and stats pairs into summary figures, a bar's opacity and the pair for the
 * detail panel, from its arguments alone, with no state kept between calls.
 */
#include "dashboard/DepthChartRules.h"

#include "model/Formatting.h"

DepthChartRules::Summary DepthChartRules::summary(const std::vector<Pair>& pairs)
{
    Summary s;
    s.levels = qsizetype(pairs.size());
    qint64 peakCount = 0;
    bool first = true;
    for (const Pair& p : pairs) {
        // The first pair counts whatever its value; later ones must be strictly larger. Counts 5,
        // 9, 9 at depths 0, 1, 2 give a peak depth of 1.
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
