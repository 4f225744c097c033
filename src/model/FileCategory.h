#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The twelve categories every scanned file falls into, in their fixed order.
enum class FileCategory {
    images,
    videos,
    audio,
    documents,
    code,
    archives,
    applications,
    system,
    data,
    fonts,
    design,
    other,
};

inline constexpr int kFileCategoryCount = 12;

// All categories in their fixed order, images first, other last.
const std::array<FileCategory, kFileCategoryCount>& allFileCategories();

// The display name, which is also the stored form ("3D & Design").
QString rawValue(FileCategory category);
// The category's identifier: its raw text.
inline QString id(FileCategory category) { return rawValue(category); }
// The symbol name of the category ("photo.stack").
QString icon(FileCategory category);
// The named colour of the category ("pink"; "secondary" for other).
QString colorName(FileCategory category);
// The category whose raw text equals `text` exactly, or nothing.
std::optional<FileCategory> fileCategoryFromRawValue(QStringView text);

// The read-only table from lower-case extension (no dot) to category; 461 keys,
// none of them mapping to other. Built once, safely across threads.
const QHash<QString, FileCategory>& extensionMap();

// The category for a lookup key: the table's answer, or other.
FileCategory categoryForKey(QStringView key);

inline size_t qHash(FileCategory c, size_t seed = 0) noexcept { return ::qHash(int(c), seed); }
