/*
 * Works out sizes, texts and selection changes for the chart from the arguments alone, without any
 * state.
 */
#include "dashboard/CategoryChartRules.h"

#include "model/Formatting.h"

#include <algorithm>

int CategoryChartRules::chartHeight(qsizetype categoryCount)
{
    // The bounds keep the product within int: the upper one gives 36,000,040. Three categories
    // give 3 * 36 + 40 = 148.
    const qsizetype n = std::clamp<qsizetype>(categoryCount, 0, 1'000'000);
    return int(n * 36 + 40);
}

std::vector<CategoryStats> CategoryChartRules::legendItems(const std::vector<CategoryStats>& categories)
{
    const size_t n = std::min<size_t>(categories.size(), kLegendLimit);
    return {categories.begin(), categories.begin() + qsizetype(n)};
}

QString CategoryChartRules::shareText(qint64 categorySize, qint64 totalSize)
{
    // The test also avoids a division by zero. 3 of 8 bytes give 37.5.
    const double share = totalSize >= 1 ? double(categorySize) / double(totalSize) * 100.0 : 0.0;
    return formatC("%.1f%%", share);
}

double CategoryChartRules::barOpacity(FileCategory category, const std::optional<FileCategory>& selected)
{
    return !selected || *selected == category ? 1.0 : kDimmedOpacity;
}

std::optional<FileCategory> CategoryChartRules::toggled(const std::optional<FileCategory>& selected,
                                                        FileCategory category)
{
    // An empty selection equals no category, so the first press selects, a second on the same one
    // clears, and another category replaces it.
    if (selected == category)
        return std::nullopt;
    return category;
}
