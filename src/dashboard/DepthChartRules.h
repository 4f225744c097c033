#pragma once

#include "model/DepthStats.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The plain rules of the depth chart card.
struct DepthChartRules {
    using Pair = std::pair<qint64, DepthStats>;

    static constexpr int kChartHeight = 200;
    static constexpr double kDimmedOpacity = 0.4;

    struct Summary {
        qsizetype levels = 0;  // the number of pairs
        qint64 peakDepth = 0;  // the first depth with the most files; 0 with none
        qint64 totalFiles = 0;
        friend bool operator==(const Summary&, const Summary&) = default;
    };
    static Summary summary(const std::vector<Pair>& pairs);

    // "Level 3"
    static QString levelText(qint64 depth);
    // 1 with no selection or for the selected depth, else 0.4.
    static double barOpacity(qint64 depth, const std::optional<qint64>& selected);
    // The pair whose figures the detail panel shows: the first with the selected depth.
    static std::optional<Pair> detail(const std::vector<Pair>& pairs, const std::optional<qint64>& selected);
};
