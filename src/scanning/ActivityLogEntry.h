#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// One line of the scanning screen's activity log: a path the screen saw go by.
struct ActivityLogEntry {
    QUuid id;
    // Local time of day at which the path was seen, "HH:mm:ss".
    QString timestamp;
    // The last component of the path.
    QString name;
    // Guessed from the path alone: shown as a folder when true.
    bool isFolder = false;
    // A size text for the row; the scanning screen leaves it absent.
    std::optional<QString> size;
};
