#pragma once

#include <QString>

#include <functional>

// What a screen can do with a stored file: show it in the file manager, open
// it with its application, put its path on the clipboard. Behind an interface
// so that tests record the requests instead of carrying them out.
//
// Paths are the program's text of a file's bytes (FileNameCodec); reveal and
// open hand the very bytes to the desktop. When a request cannot be carried
// out (no file manager, no application for the file, a path that is not
// absolute), `failed` is called on the GUI thread, at once or once the
// desktop has answered; it is never called for a request that went through.
class FileActions
{
public:
    using Failed = std::function<void()>;

    virtual ~FileActions() = default;
    // Shows the file selected in its folder; returns at once.
    virtual void reveal(const QString& path, Failed failed) = 0;
    // Opens the file with the application the desktop assigns to it.
    virtual void open(const QString& path, Failed failed) = 0;
    // Replaces the clipboard's text with exactly `text`.
    virtual void copyPath(const QString& text) = 0;
};
