/*
 * Builds the texts of the error shown to the user. The kind picks a prefix and a piece of advice,
 * and the stored underlying description supplies the detail. Both switches have a case for each
 * Kind, so a new kind needs an entry in both; a value without one would give the bare description
 * and an empty suggestion.
 */
#include "model/AppError.h"

namespace {
// The paths an alert names of a reveal that failed for several files.
constexpr qsizetype kNamedPaths = 3;
}  // namespace

// One path is named without a count. Four paths give "4 files: /a, /b, /c and 1 more", two give "2
// files: /a, /b", and an empty list gives "0 files" with no colon after it.
AppError AppError::revealFailed(const QStringList& paths)
{
    const QString lead = QStringLiteral("no file manager could show ");
    if (paths.size() == 1)
        return {Kind::revealFailed, lead + paths.front()};
    QString text = lead + QString::number(paths.size()) + QStringLiteral(" files");
    if (!paths.isEmpty())
        text += QStringLiteral(": ") + paths.mid(0, kNamedPaths).join(QStringLiteral(", "));
    if (paths.size() > kNamedPaths)
        text += QStringLiteral(" and ") + QString::number(paths.size() - kNamedPaths) + QStringLiteral(" more");
    return {Kind::revealFailed, text};
}

// The result also serves as id(), so changing a prefix changes the identity of the errors of that
// kind.
QString AppError::errorDescription() const
{
    switch (m_kind) {
    case Kind::scanFailed:
        return QStringLiteral("Scan failed: ") + m_underlying;
    case Kind::saveFailed:
        return QStringLiteral("Failed to save: ") + m_underlying;
    case Kind::loadFailed:
        return QStringLiteral("Failed to load: ") + m_underlying;
    case Kind::exportFailed:
        return QStringLiteral("Export failed: ") + m_underlying;
    case Kind::revealFailed:
        return QStringLiteral("Reveal in File Manager failed: ") + m_underlying;
    case Kind::openFailed:
        return QStringLiteral("Open failed: ") + m_underlying;
    }
    return m_underlying;
}

QString AppError::recoverySuggestion() const
{
    switch (m_kind) {
    case Kind::scanFailed:
        return QStringLiteral("Try selecting a different folder or check if you have permission to access it.");
    case Kind::saveFailed:
    case Kind::loadFailed:
        return QStringLiteral("Check if you have enough disk space and try again.");
    case Kind::exportFailed:
        return QStringLiteral("Check if you have write permission to the selected location.");
    case Kind::revealFailed:
        return QStringLiteral("Check that the file still exists and that a file manager is installed.");
    case Kind::openFailed:
        return QStringLiteral("Check that the file still exists and that an application is set to open it.");
    }
    return {};
}
