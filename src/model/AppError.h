#pragma once

#include "model/Error.h"

#include <QString>
#include <QStringList>

// The one error the user is shown: what failed, with the underlying error's description.
class AppError
{
public:
    enum class Kind { scanFailed, saveFailed, loadFailed, exportFailed, revealFailed, openFailed };

    AppError(Kind kind, QString underlyingDescription)
        : m_kind(kind), m_underlying(std::move(underlyingDescription))
    {
    }
    AppError(Kind kind, const Error& underlying) : AppError(kind, underlying.description()) {}

    static AppError scanFailed(const Error& e) { return {Kind::scanFailed, e}; }
    static AppError saveFailed(const Error& e) { return {Kind::saveFailed, e}; }
    static AppError loadFailed(const Error& e) { return {Kind::loadFailed, e}; }
    static AppError exportFailed(const Error& e) { return {Kind::exportFailed, e}; }
    // A file action the desktop could not carry out, with the file's path.
    // One reveal of several files that failed for more than one of them
    // names the count and the first few paths: "no file manager could show
    // 5 files: /a, /b, /c and 2 more".
    static AppError revealFailed(const QStringList& paths);
    static AppError revealFailed(const QString& path) { return revealFailed(QStringList{path}); }
    static AppError openFailed(const QString& path)
    {
        return {Kind::openFailed, QStringLiteral("no application could open ") + path};
    }

    Kind kind() const { return m_kind; }
    const QString& underlyingDescription() const { return m_underlying; }

    // "Scan failed: Cannot access directory: /x"
    QString errorDescription() const;
    QString recoverySuggestion() const;
    // The identity of the error: its description.
    QString id() const { return errorDescription(); }

    friend bool operator==(const AppError& a, const AppError& b)
    {
        return a.m_kind == b.m_kind && a.m_underlying == b.m_underlying;
    }

private:
    Kind m_kind;
    QString m_underlying;
};
