#pragma once

#include <QString>

// What a screen can do with a stored file: show it in the file manager, open
// it with its application, put its path on the clipboard. Behind an interface
// so that tests record the requests instead of carrying them out. Reveal and
// open act on absolute paths only; anything else is ignored.
class FileActions
{
public:
    virtual ~FileActions() = default;
    // Shows the file selected in its folder; returns at once.
    virtual void reveal(const QString& path) = 0;
    // Opens the file with the application the desktop assigns to it.
    virtual void open(const QString& path) = 0;
    // Replaces the clipboard's text with exactly `path`.
    virtual void copyPath(const QString& path) = 0;
};
