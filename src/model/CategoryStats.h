#pragma once

#include "model/FileCategory.h"

#include <QHashFunctions>
#include <QSet>
#include <QString>
#include <QUuid>

// File count, total size and extensions of one category within a result.
struct CategoryStats {
    QUuid id = QUuid::createUuid();
    FileCategory category = FileCategory::other;
    qint64 fileCount = 0;
    qint64 totalSize = 0;
    QSet<QString> extensions{};

    friend bool operator==(const CategoryStats&, const CategoryStats&) = default;
};

size_t qHash(const CategoryStats& s, size_t seed = 0);
