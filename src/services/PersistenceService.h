#pragma once

#include "model/AnalysisResult.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <map>
#include <mutex>
#include <optional>
#include <vector>

// The encoder every JSON writer uses: pretty-printed, keys sorted, ISO 8601 dates.
class JsonEncoder
{
public:
    // Throws Error when a value cannot be written (a duration that is not finite).
    QByteArray encode(const AnalysisResult& result) const;
    QByteArray encode(const FolderInfo& folder) const;
};

// The history store: one JSON file per result in the history folder, and the
// two export forms of a result. Used from the GUI thread, except that a
// save may run on a worker while the GUI thread loads or removes other
// results: one call at a time for any one result.
//
// The history folder, and every parent folder the store creates for it, is
// made with mode 0700 and each result file with mode 0600: a result names the
// largest files of a scan. (Exports are written by their caller, with the
// usual mode.) A history file larger than maxHistoryFileSize (64 MB; a
// result takes tens of kilobytes) is never read: it costs one console line
// like any other unreadable file, and a result that large is not saved.
class PersistenceService
{
public:
    static constexpr qint64 maxHistoryFileSize = qint64(64) * 1024 * 1024;

    // The one instance the application uses (history folder under the user's data folder).
    static PersistenceService& shared();

    // The history folder "Corvellianspur" under the user's data folder
    // (dataHome()). When there is none, or the folder cannot be created there
    // or written to, one warning line on stderr and the private temporary
    // folder (privateTemporaryFolder) instead.
    PersistenceService();
    // A store on the given history folder (created when missing); for tests.
    explicit PersistenceService(const QString& storageFolder);

    const QString& storageURL() const { return m_storageURL; }
    // Why the folder could not be created, if it could not.
    const std::optional<QString>& directoryError() const { return m_directoryError; }

    // Writes the result's file whole or not at all (WholeFileWriter), as a
    // regular file of the folder: a link at its name is replaced, never
    // written through. Throws PersistenceError or FileSystemError, whose
    // description gives the system's reason ("No space left on device").
    void save(const AnalysisResult& result);
    // Every readable stored result, newest first; one line on stderr per file
    // that cannot be read. Only regular files are read: a link, device or
    // FIFO with a result's name is skipped before it is opened. A result that
    // breaks StoredResultRules (negative values, too many largest files) is
    // skipped the same way. Temporary files of saves that were stopped
    // ("scan_<UUID>.json.XXXXXX") older than a minute are removed first.
    // Throws PersistenceError or FileSystemError.
    std::vector<AnalysisResult> loadHistory();
    // Removes the file(s) the result came from or was saved to; a missing file is no failure.
    void remove(const AnalysisResult& result);

    static JsonEncoder makeEncoder();
    // The CSV text of the result's largest files as UTF-8. Throws PersistenceError.
    static QByteArray exportCSV(const AnalysisResult& result);

    // The user's data folder on Linux: $XDG_DATA_HOME when it is an absolute
    // path (a relative one is ignored), else $HOME/.local/share when HOME is
    // an absolute path; empty when neither is.
    static QString dataHome();

    // The history file name of an id: "scan_" + upper-case UUID + ".json".
    static QString fileName(const QUuid& id);

    // The private folder that stands in for the user's data folder when the
    // platform names none: "corvellianspur-<uid>" under `temporaryRoot`,
    // created with mode 0700, or a fresh unique 0700 folder when that name is
    // taken by anything but a private folder of this user. Throws
    // FileSystemError when no folder can be made.
    static QString privateTemporaryFolder(const QString& temporaryRoot);

private:
    void open(const QString& folder);
    void requireFolder() const;

    QString m_storageURL;
    std::optional<QString> m_directoryError;
    // The file names (raw bytes) each loaded or saved result lives in.
    std::map<QUuid, std::vector<QByteArray>> m_files;
    mutable std::mutex m_filesMutex;
};
