#pragma once

#include "model/FolderPath.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// One node of the folder tree. Equal and hashed by path alone. A node's path
// shares its parent's (FolderPath), so a deep tree costs no more than a wide one.
struct FolderInfo {
    enum class FolderColor { blue, green, teal, orange, pink, purple, red, yellow, brown, indigo, mint, cyan };

    QUuid id = QUuid::createUuid();
    FolderPath path{};
    QString name{};
    qint64 totalSize = 0;
    qint64 fileCount = 0;
    std::vector<FolderInfo> childFolders{};
    qint64 depth = 0;
    FolderColor color = FolderColor::blue;

    // Copying and destroying walk the tree with a stack of their own instead
    // of recursing once per level, so that any depth fits any thread's stack.
    FolderInfo() = default;
    // A node with the given identifier instead of a new random one: for a
    // record read back from storage, or one of many made with ids drawn faster.
    explicit FolderInfo(const QUuid& givenId) : id(givenId) {}
    FolderInfo(const FolderInfo& other);
    FolderInfo(FolderInfo&& other) noexcept = default;
    FolderInfo& operator=(const FolderInfo& other);
    FolderInfo& operator=(FolderInfo&& other) noexcept = default;
    ~FolderInfo();

    // The folder itself, then each child's own list in turn (depth-first pre-order).
    std::vector<FolderInfo> allFolders() const;
    // Bytes of the files directly in this folder: totalSize minus the children's totals.
    qint64 directFilesSize() const;

    friend bool operator==(const FolderInfo& a, const FolderInfo& b) { return a.path == b.path; }

private:
    struct FieldsOnly {};
    // Every field of `other` but its children.
    FolderInfo(const FolderInfo& other, FieldsOnly);
};

inline constexpr int kFolderColorCount = 12;
const std::array<FolderInfo::FolderColor, kFolderColorCount>& allFolderColors();
// The stored form, which is also the name of the colour it maps to ("teal").
QString rawValue(FolderInfo::FolderColor color);
inline QString colorName(FolderInfo::FolderColor color) { return rawValue(color); }
std::optional<FolderInfo::FolderColor> folderColorFromRawValue(QStringView text);
// The colour at position index modulo 12.
FolderInfo::FolderColor folderColorAt(qint64 index);

inline size_t qHash(const FolderInfo& f, size_t seed = 0) { return ::qHash(f.path, seed); }
inline size_t qHash(FolderInfo::FolderColor c, size_t seed = 0) noexcept { return ::qHash(int(c), seed); }

template <>
struct std::hash<FolderInfo> {
    size_t operator()(const FolderInfo& f) const { return ::qHash(f.path); }
};
