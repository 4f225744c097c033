#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Replaces a file only whole: the data goes to a temporary file beside the
// target ("<name>.XXXXXX", six letters or digits), every write, the sync and
// the close are checked, and only then is the temporary file renamed over the
// target. On any failure the temporary file is removed and the target is left
// as it was (or absent), and a FileSystemError names the file and the cause
// in the system's words ("Cannot write /x/report.json: No space left on
// device").
//
// Nothing is buffered, so no failure can hide in a flush at the end.
class WholeFileWriter
{
public:
    enum class Links {
        // A symbolic link at the path is replaced by the new file itself:
        // nothing outside the target's folder is ever written.
        replace,
        // A symbolic link at the path is followed and its target replaced, as
        // an editor saves; the target must be a regular file when it exists.
        follow,
    };

    struct Options {
        Links links = Links::replace;
        // The new file's mode. Without one: that of the file it replaces, or
        // 0666 less the umask for a new file.
        std::optional<unsigned> mode = std::nullopt;
    };

    // The suffix a temporary file carries after the target's name: "." and six
    // characters of [A-Za-z0-9].
    static constexpr int kTemporarySuffixLength = 7;
    static bool isTemporarySuffix(QByteArrayView suffix);

    // Throws FileSystemError.
    static void write(const QString& path, QByteArrayView data, const Options& options);
};
