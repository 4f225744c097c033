#pragma once

#include "model/FileCategory.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

// One scanned file or folder.
struct FileInfo {
    QUuid id = QUuid::createUuid();
    QString path{};
    QString name{};
    qint64 size = 0;
    QString fileExtension{};
    FileCategory category = FileCategory::other;
    qint64 depth = 0;
    QDateTime modificationDate{};
    bool isDirectory = false;

    friend bool operator==(const FileInfo&, const FileInfo&) = default;

    // The natural order of files: by size alone, smaller first. Files of equal
    // size are equivalent (neither precedes the other).
    static bool sizeOrder(const FileInfo& a, const FileInfo& b) { return a.size < b.size; }
};

size_t qHash(const FileInfo& f, size_t seed = 0);
