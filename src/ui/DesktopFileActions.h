#pragma once

#include "ui/FileActions.h"

#include <QUrl>

// The desktop's file actions. Reveal asks the file manager over the session
// bus (org.freedesktop.FileManager1.ShowItems) without waiting for it; when no
// file manager answers, the containing folder is opened instead. Open hands
// the file to the desktop; Copy Path writes the clipboard.
class DesktopFileActions : public FileActions
{
public:
    void reveal(const QString& path) override;
    void open(const QString& path) override;
    void copyPath(const QString& path) override;

    // The file URL of an absolute path, and of its containing folder; empty
    // for a path that is not absolute.
    static QUrl fileUrl(const QString& path);
    static QUrl folderUrl(const QString& path);
};
