#pragma once

#include "model/FileCategory.h"

#include <QString>
#include <QUuid>

// File count and total size of one lower-case extension within a result.
struct ExtensionStats {
    QUuid id = QUuid::createUuid();
    QString ext{};
    FileCategory category = FileCategory::other;
    qint64 fileCount = 0;
    qint64 totalSize = 0;

    // "No Extension" for the empty extension, else ".pdf".
    QString displayName() const;

    friend bool operator==(const ExtensionStats&, const ExtensionStats&) = default;
};

size_t qHash(const ExtensionStats& s, size_t seed = 0);
