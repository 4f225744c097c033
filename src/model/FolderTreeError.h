#pragma once

#include "model/Error.h"

// What the folder-tree builder fails with.
class FolderTreeError : public Error
{
public:
    enum class Kind { accessDenied, cancelled, failed };

    static FolderTreeError accessDenied(const QString& path)
    {
        return FolderTreeError(Kind::accessDenied, path, QStringLiteral("Cannot access: ") + path);
    }
    static FolderTreeError cancelled()
    {
        return FolderTreeError(Kind::cancelled, {}, QStringLiteral("Folder tree building was cancelled"));
    }
    // The build could not go on (no thread, no descriptor, no memory to be
    // had): `reason` in the system's words, "Too many open files".
    static FolderTreeError failed(const QString& path, const QString& reason)
    {
        return FolderTreeError(Kind::failed, path, reason);
    }

    Kind kind() const { return m_kind; }
    const QString& path() const { return m_path; }

private:
    FolderTreeError(Kind kind, QString path, QString text)
        : Error(std::move(text)), m_kind(kind), m_path(std::move(path))
    {
    }
    Kind m_kind;
    QString m_path;
};
