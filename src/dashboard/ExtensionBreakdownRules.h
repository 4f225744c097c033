#pragma once

#include "model/ExtensionStats.h"

#include <optional>
#include <vector>

// The plain rules of the extension breakdown card.
struct ExtensionBreakdownRules {
    static constexpr qsizetype kCollapsedRows = 10;
    static constexpr double kMinimumFill = 4;

    // How many rows are shown: all when expanded or when there are ten or fewer.
    static qsizetype shownCount(qsizetype extensionCount, bool showAll);

    // The closing line of a collapsed card with more than ten extensions.
    struct HiddenLine {
        qsizetype count = 0;  // extensions beyond the tenth
        qint64 bytes = 0;     // their summed total size
        friend bool operator==(const HiddenLine&, const HiddenLine&) = default;
    };
    static std::optional<HiddenLine> hiddenLine(const std::vector<ExtensionStats>& extensions, bool showAll);
    // "+ 5 more extensions"
    static QString hiddenText(qsizetype count);

    // The width of a row's fill in a bar `width` wide: the extension's share of
    // `totalSize` (0 when the total is below 1), never under 4 points and
    // never past the bar (an extension cannot hold more than the whole).
    static double fillWidth(double width, qint64 extensionSize, qint64 totalSize);
};
