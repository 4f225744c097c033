#pragma once

#include "model/CategoryStats.h"
#include "model/DepthStats.h"
#include "model/ExtensionStats.h"
#include "model/FileInfo.h"
#include "model/FolderInfo.h"
#include "model/PatternInsight.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// One finished scan, held entirely by value.
struct AnalysisResult {
    QUuid id = QUuid::createUuid();
    QDateTime scanDate{};
    QString rootPath{};
    QString rootName{};
    qint64 totalSize = 0;
    qint64 fileCount = 0;
    qint64 folderCount = 0;
    qint64 maxDepth = 0;
    double scanDuration = 0;
    std::vector<CategoryStats> categoryBreakdown{};
    std::vector<FileInfo> largestFiles{};
    std::map<qint64, DepthStats> depthDistribution{};
    std::map<QString, ExtensionStats> extensionStats{};
    std::vector<PatternInsight> insights{};
    std::optional<FolderInfo> folderTree{};

    // Extension statistics, largest total size first (stable).
    std::vector<ExtensionStats> sortedExtensions() const;
    // Depth statistics, smallest depth first.
    std::vector<std::pair<qint64, DepthStats>> sortedDepthDistribution() const;
    // "250 ms", "12.3 seconds", "2m 5s".
    QString formattedDuration() const;
};
