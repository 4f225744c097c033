#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The live progress of a folder-tree build, replaced whole at every publication.
struct FolderTreeProgress {
    enum class Phase { enumerating, building, complete, cancelled };

    Phase phase = Phase::enumerating;
    qint64 totalItems = 0;
    qint64 processedItems = 0;
    QString currentFolder;
    QDateTime startTime;

    // Seconds still to go, once more than 5 % is done.
    std::optional<double> estimatedTimeRemaining(const QDateTime& now) const;
    std::optional<double> estimatedTimeRemaining() const
    {
        return estimatedTimeRemaining(QDateTime::currentDateTimeUtc());
    }
    // One status line per phase ("1,234 items found", "12 / 40 folders", ...).
    QString detailText() const;
};

// The stage title ("Scanning folders...").
QString rawValue(FolderTreeProgress::Phase phase);
std::optional<FolderTreeProgress::Phase> folderTreePhaseFromRawValue(QStringView text);
