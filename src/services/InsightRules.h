#pragma once

#include "model/DepthStats.h"
#include "model/ExtensionStats.h"
#include "model/PatternInsight.h"

#include <QString>

#include <map>
#include <vector>

// The three fixed rules that look for tell-tale patterns in a scan's
// statistics: many JavaScript/JSON files, deeply nested files, large cache,
// temporary and log files. Pure: reads only its arguments.
class InsightRules
{
public:
    // The insights of the rules that fire, in rule order; each with a new id
    // and no paths. Sums saturate at the 64-bit limit.
    static std::vector<PatternInsight> detectPatterns(const std::map<QString, ExtensionStats>& extensionStats,
                                                      const std::map<qint64, DepthStats>& depthDistribution,
                                                      qint64 totalSize);
};
