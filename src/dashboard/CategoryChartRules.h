#pragma once

#include "model/CategoryStats.h"
#include "model/FileCategory.h"

#include <QString>

#include <optional>
#include <vector>

// The plain rules of the category bar chart card.
struct CategoryChartRules {
    static constexpr int kLegendLimit = 8;
    static constexpr double kDimmedOpacity = 0.3;

    // The whole chart's height in points, axes included: 36 per category plus 40.
    static int chartHeight(qsizetype categoryCount);
    // The categories that get a legend item: the first eight, in the given order.
    static std::vector<CategoryStats> legendItems(const std::vector<CategoryStats>& categories);
    // "37.5%": the category's share of `totalSize`; "0.0%" when the total is below 1.
    static QString shareText(qint64 categorySize, qint64 totalSize);
    // 1 with no selection or for the selected category, else 0.3.
    static double barOpacity(FileCategory category, const std::optional<FileCategory>& selected);
    // The selection after pressing `category`'s legend item.
    static std::optional<FileCategory> toggled(const std::optional<FileCategory>& selected, FileCategory category);
};
