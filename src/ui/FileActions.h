#pragma once

#include <QString>

#include <functional>

// What a screen can do with a stored file: show it in the file manager, open
// it with its application, put its path on the clipboard. Behind an interface
// so that tests record the requests instead of carrying them out.
//
// Paths are the program's text of a file's bytes (FileNameCodec); reveal and
// open hand the very bytes to the desktop. Every reveal and open is answered
// exactly once through `answered`, on the GUI thread, at once or once the
// desktop has answered: true when the request went through, false when it
// could not be carried out (no file manager, no application for the file, a
// path that is not absolute). So the caller of several requests knows when
// the last of them is settled.
class FileActions
{
public:
    using Answered = std::function<void(bool carriedOut)>;

    virtual ~FileActions() = default;
    // Shows the file selected in its folder; returns at once.
    virtual void reveal(const QString& path, Answered answered) = 0;
    // Opens the file with the application the desktop assigns to it.
    virtual void open(const QString& path, Answered answered) = 0;
    // Replaces the clipboard's text with exactly `text`.
    virtual void copyPath(const QString& text) = 0;
};
