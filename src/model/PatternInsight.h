/*
 * Describes one finding of a scan with the size, count and paths it covers, and declares the
 * conversions between its type and the stored text.
 */
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <optional>

// One detected pattern of a scan.
struct PatternInsight {
    // rawValue() uses the enumerator's number as an index, so this order must match its table of
    // names.
    enum class InsightType {
        nodeModules,
        duplicateNames,
        oldFiles,
        largeCache,
        emptyFolders,
        hiddenFiles,
    };

    QUuid id = QUuid::createUuid();
    InsightType type = InsightType::nodeModules;
    QString title{};
    QString description{};
    qint64 affectedSize = 0;
    qint64 affectedCount = 0;
    QStringList paths{};
};

const std::array<PatternInsight::InsightType, 6>& allInsightTypes();
// The stored form ("Node Modules").
QString rawValue(PatternInsight::InsightType type);
std::optional<PatternInsight::InsightType> insightTypeFromRawValue(QStringView text);

inline size_t qHash(PatternInsight::InsightType t, size_t seed = 0) noexcept { return ::qHash(int(t), seed); }
