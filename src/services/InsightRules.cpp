/*
 * Derives insights from totals already gathered per extension and per depth, without looking at
 * single files. Each rule sums a count and a size, compares them with fixed strict limits and, if
 * it fires, appends one insight built by makeInsight. The rules are independent, so the result may
 * hold none or several.
 */
#include "services/InsightRules.h"

#include "model/Formatting.h"

namespace {

// Sets five fields; whatever else a PatternInsight holds keeps its default.
PatternInsight makeInsight(PatternInsight::InsightType type, const QString& title, const QString& description,
                           qint64 size, qint64 count)
{
    PatternInsight insight;
    insight.type = type;
    insight.title = title;
    insight.description = description;
    insight.affectedSize = size;
    insight.affectedCount = count;
    return insight;
}

}  // namespace

std::vector<PatternInsight> InsightRules::detectPatterns(const std::map<QString, ExtensionStats>& extensionStats,
                                                         const std::map<qint64, DepthStats>& depthDistribution,
                                                         qint64 totalSize)
{
    std::vector<PatternInsight> insights;

    // Possible node modules: more than 1000 js + json files holding more than a tenth of all bytes.
    const auto js = extensionStats.find(QStringLiteral("js"));
    const auto json = extensionStats.find(QStringLiteral("json"));
    // Both extensions must be present: 5000 js files without a json entry yield nothing.
    if (js != extensionStats.end() && json != extensionStats.end()) {
        const qint64 count = saturatingAdd(js->second.fileCount, json->second.fileCount);
        const qint64 size = saturatingAdd(js->second.totalSize, json->second.totalSize);
        // Dividing as doubles keeps the fraction that integer division would cut to 0. For
        // example, 900 js and 200 json files make 1100, and 150 MB of 1000 MB is 0.15, so the rule
        // fires; exactly 1000 files would not.
        if (count > 1000 && double(size) / double(totalSize) > 0.1) {
            insights.push_back(makeInsight(
                PatternInsight::InsightType::nodeModules, QStringLiteral("Possible Node Modules"),
                QStringLiteral("Large number of JavaScript/JSON files detected, possibly from node_modules"), size,
                count));
        }
    }

    // Deeply nested files: more than 100 files deeper than 10 levels.
    qint64 deepCount = 0;
    qint64 deepSize = 0;
    // The map is ordered by depth and upper_bound skips the key 10 itself, so the sum starts at
    // depth 11 or the next one present.
    for (auto it = depthDistribution.upper_bound(10); it != depthDistribution.end(); ++it) {
        deepCount = saturatingAdd(deepCount, it->second.fileCount);
        deepSize = saturatingAdd(deepSize, it->second.totalSize);
    }
    if (deepCount > 100) {
        insights.push_back(makeInsight(PatternInsight::InsightType::nodeModules, QStringLiteral("Deeply Nested Files"),
                                       QStringLiteral("Found %1 files at depth > 10 levels").arg(deepCount), deepSize,
                                       deepCount));
    }

    // Cache files: more than 100,000,000 bytes of cache, tmp, temp and log files.
    qint64 cacheCount = 0;
    qint64 cacheSize = 0;
    // Keys match exactly, case included, and a missing one adds nothing.
    for (const char* key : {"cache", "tmp", "temp", "log"}) {
        const auto it = extensionStats.find(QString::fromLatin1(key));
        if (it == extensionStats.end())
            continue;
        cacheCount = saturatingAdd(cacheCount, it->second.fileCount);
        cacheSize = saturatingAdd(cacheSize, it->second.totalSize);
    }
    // Size alone decides: one log file of 100,000,001 bytes is enough, while thousands of small
    // files below the limit are not reported.
    if (cacheSize > 100000000) {
        insights.push_back(makeInsight(PatternInsight::InsightType::largeCache, QStringLiteral("Cache Files Detected"),
                                       QStringLiteral("Found %1 cache/temp files totaling %2")
                                           .arg(cacheCount)
                                           .arg(formatByteCount(cacheSize)),
                                       cacheSize, cacheCount));
    }
    return insights;
}
