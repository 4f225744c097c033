#pragma once

#include <QtGlobal>

#include <cstddef>

// Files, folders and bytes at one depth below the scanned folder.
struct DepthStats {
    qint64 fileCount = 0;
    qint64 folderCount = 0;
    qint64 totalSize = 0;

    friend bool operator==(const DepthStats&, const DepthStats&) = default;
};

size_t qHash(const DepthStats& s, size_t seed = 0);
