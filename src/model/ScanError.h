/*
 * Carries a failed or cancelled scan as an exception: the private constructor leaves building one
 * to the two factories, so kind, path and message agree.
 */
#pragma once

#include "model/Error.h"

// What the scanner fails with.
class ScanError : public Error
{
public:
    enum class Kind { cannotAccessDirectory, cancelled };

    static ScanError cannotAccessDirectory(const QString& path)
    {
        return ScanError(Kind::cannotAccessDirectory, path, QStringLiteral("Cannot access directory: ") + path);
    }
    static ScanError cancelled() { return ScanError(Kind::cancelled, {}, QStringLiteral("Scan was cancelled")); }

    Kind kind() const { return m_kind; }
    // Empty for a cancelled scan, so look at kind() first.
    const QString& path() const { return m_path; }

private:
    ScanError(Kind kind, QString path, QString text) : Error(std::move(text)), m_kind(kind), m_path(std::move(path)) {}
    Kind m_kind;
    QString m_path;
};
