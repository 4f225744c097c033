#pragma once

#include "ui/FileActions.h"

#include <QUrl>

// The desktop's file actions. Reveal asks the file manager over the session
// bus (org.freedesktop.FileManager1.ShowItems) without waiting for it; when no
// file manager answers, the containing folder is opened instead, and when
// that fails too the request has failed. Open hands the file to the desktop;
// Copy Path writes the clipboard. Each reveal and open is answered once.
class DesktopFileActions : public FileActions
{
public:
    void reveal(const QString& path, Answered answered) override;
    void open(const QString& path, Answered answered) override;
    void copyPath(const QString& text) override;

    // The file URL of an absolute path, and of its containing folder, made
    // from the path's bytes; empty for a path that is not absolute.
    static QUrl fileUrl(const QString& path);
    static QUrl folderUrl(const QString& path);
};
