#include "services/PersistenceService.h"

#include "model/Dates.h"
#include "model/Error.h"
#include "model/FileNameCodec.h"
#include "model/PersistenceError.h"
#include "model/ResultJson.h"
#include "platform/FileDescriptor.h"
#include "platform/WorkerThread.h"
#include "services/StoredResultRules.h"
#include "services/WholeFileWriter.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <cerrno>
#include <new>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Creates `path` and any missing parents, each private to the user (0700: a
// result names the largest files of a scan); an existing folder is no
// failure and keeps its mode. Returns the reason when it cannot.
std::optional<QString> makeFolders(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty())
        return QStringLiteral("The folder has no path");
    for (qsizetype i = 1; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '/')
            continue;
        const QByteArray prefix = bytes.left(i);
        if (::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("Cannot create the folder %1: %2").arg(QFile::decodeName(prefix), systemError(errno));
    }
    struct stat st {};
    if (::stat(bytes.constData(), &st) != 0)
        return QStringLiteral("Cannot open the folder %1: %2").arg(path, systemError(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("Cannot create the folder %1: %2").arg(path, systemError(ENOTDIR));
    return std::nullopt;
}

// A file name as it may appear on one console line: control characters escaped.
QString printable(const QByteArray& name)
{
    const QString decoded = QFile::decodeName(name);
    QString out;
    for (QChar c : decoded) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString tooLarge()
{
    return QStringLiteral("The file is larger than %1 MB, more than any result holds")
        .arg(PersistenceService::maxHistoryFileSize / (1024 * 1024));
}

// Reads a whole regular file of the open folder, refusing one above the
// limit before reading it. A symbolic link, device, FIFO or socket is refused
// before it is opened, so nothing outside the folder is read and nothing
// blocks.
QByteArray readEntry(int dirFd, const QByteArray& name)
{
    struct stat entry {};
    if (::fstatat(dirFd, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        throw Error(systemError(errno));
    if (!S_ISREG(entry.st_mode))
        throw Error(S_ISDIR(entry.st_mode) ? systemError(EISDIR) : QStringLiteral("Not a regular file"));
    const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0)
        throw Error(errno == ELOOP ? QStringLiteral("Not a regular file") : systemError(errno));
    platform::FileDescriptor file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw Error(systemError(errno));
    // Replaced between the look and the open: only what was looked at is read.
    if (!S_ISREG(st.st_mode) || st.st_dev != entry.st_dev || st.st_ino != entry.st_ino)
        throw Error(S_ISDIR(st.st_mode) ? systemError(EISDIR) : QStringLiteral("Not a regular file"));
    if (st.st_size > PersistenceService::maxHistoryFileSize)
        throw Error(tooLarge());
    QByteArray data;
    if (st.st_size > 0)
        data.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Error(systemError(errno));
        }
        if (data.size() + n > PersistenceService::maxHistoryFileSize)
            throw Error(tooLarge());  // it grew while being read
        data.append(buffer, qsizetype(n));
    }
    return data;
}

// True for the name of a temporary file that a save of a history file left
// behind when it was stopped: "scan_<UUID>.json" and the writer's suffix.
bool isLeftoverName(const QByteArray& name)
{
    constexpr qsizetype kFileName = 5 + 36 + 5;  // "scan_" + UUID + ".json"
    if (name.size() != kFileName + WholeFileWriter::kTemporarySuffixLength || !name.startsWith("scan_"))
        return false;
    const QByteArray file = name.left(kFileName);
    const std::optional<QUuid> id = ResultJson::parseUuid(QString::fromLatin1(file.mid(5, 36)));
    return id && QFile::encodeName(PersistenceService::fileName(*id)) == file &&
           WholeFileWriter::isTemporarySuffix(QByteArrayView(name).sliced(kFileName));
}

// Removes the leftovers of stopped saves that are older than a minute (a
// younger one may belong to a save running now, in another instance). Only
// regular files are removed; whatever fails is left for the next start.
void removeLeftovers(int dirFd, const std::vector<QByteArray>& names)
{
    constexpr time_t kAge = 60;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    for (const QByteArray& name : names) {
        struct stat st {};
        if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (now.tv_sec - st.st_mtim.tv_sec > kAge)
            ::unlinkat(dirFd, name.constData(), 0);
    }
}

// The names of the folder's entries that are history files: not hidden, and
// ending in ".json" (case-sensitive), in bytewise order; and in `leftovers`
// the names of temporary files that stopped saves left.
std::vector<QByteArray> historyEntries(int dirFd, const QString& folder, std::vector<QByteArray>& leftovers)
{
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        throw FileSystemError(folder, QStringLiteral("Cannot list %1: %2").arg(folder, systemError(errno)));
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        const int error = errno;
        ::close(listFd);
        throw FileSystemError(folder, QStringLiteral("Cannot list %1: %2").arg(folder, systemError(error)));
    }
    std::vector<QByteArray> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (isLeftoverName(name))
            leftovers.push_back(name);
        if (name.startsWith('.') || !name.endsWith(".json"))
            continue;
        names.push_back(name);
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        throw FileSystemError(folder, QStringLiteral("Cannot list %1: %2").arg(folder, systemError(error)));
    std::sort(names.begin(), names.end());
    return names;
}

// True when the text holds an unpaired surrogate, which UTF-8 cannot carry.
bool hasUnpairedSurrogate(const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            if (i + 1 < n && text[i + 1].isLowSurrogate()) {
                ++i;
                continue;
            }
            return true;
        }
        if (c.isLowSurrogate())
            return true;
    }
    return false;
}

// A CSV field: enclosed in double quotes (inner quotes doubled) when it holds
// a comma, a double quote, a line feed or a carriage return.
void appendQuoted(QString& out, const QString& value)
{
    const bool needsQuotes = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                             value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
    if (!needsQuotes) {
        out += value;
        return;
    }
    out += QLatin1Char('"');
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    out += escaped;
    out += QLatin1Char('"');
}

// Runs work(0) ... work(count - 1) on a few worker threads and returns when
// all are done. Each index runs exactly once; the order is not fixed.
void forEachInParallel(size_t count, const std::function<void(size_t)>& work)
{
    constexpr size_t kFilesPerThread = 16;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min({cores, size_t(8), (count + kFilesPerThread - 1) / kFilesPerThread});
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::atomic<size_t> next{0};
    const auto drain = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<platform::WorkerThread> workers(threads - 1);
    for (platform::WorkerThread& worker : workers) {
        if (worker.start(drain) != 0)
            break;  // no more threads to be had: the ones there and this one do the rest
    }
    drain();
    for (platform::WorkerThread& worker : workers)
        worker.join();
}

}  // namespace

// ---------------------------------------------------------------- encoder

QByteArray JsonEncoder::encode(const AnalysisResult& result) const { return ResultJson::encode(result); }
QByteArray JsonEncoder::encode(const FolderInfo& folder) const { return ResultJson::encode(folder); }

// ---------------------------------------------------------------- the store

PersistenceService& PersistenceService::shared()
{
    static PersistenceService instance;
    return instance;
}

QString PersistenceService::dataHome()
{
    const QString xdg = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (xdg.startsWith(QLatin1Char('/')))
        return xdg;
    const QString home = QFile::decodeName(qgetenv("HOME"));
    if (home.startsWith(QLatin1Char('/')))
        return home == QLatin1String("/") ? QStringLiteral("/.local/share") : home + QStringLiteral("/.local/share");
    return QString();
}

PersistenceService::PersistenceService()
{
    QString base = dataHome();
    if (!base.isEmpty()) {
        // Only a folder this user can write to: a system account's home
        // (/nonexistent) would make every save fail.
        const QString folder = base + QStringLiteral("/Corvellianspur");
        if (!makeFolders(folder) && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0) {
            m_storageURL = folder;
            return;
        }
    }
    std::fprintf(stderr, "Warning: data directory not available, using temporary directory\n");
    try {
        base = privateTemporaryFolder(QDir::tempPath());
    } catch (const Error& e) {
        m_storageURL = QDir::tempPath() + QStringLiteral("/Corvellianspur");
        m_directoryError = e.description();
        return;
    }
    open(base + QStringLiteral("/Corvellianspur"));
}

PersistenceService::PersistenceService(const QString& storageFolder) { open(storageFolder); }

void PersistenceService::open(const QString& folder)
{
    m_storageURL = folder;
    m_directoryError = makeFolders(folder);
}

QString PersistenceService::privateTemporaryFolder(const QString& temporaryRoot)
{
    const uid_t uid = ::geteuid();
    const QByteArray root = QFile::encodeName(temporaryRoot);
    const QByteArray path = root + "/corvellianspur-" + QByteArray::number(uid);
    if (::mkdir(path.constData(), 0700) == 0) {
        ::chmod(path.constData(), 0700);  // whatever the umask left
        return QFile::decodeName(path);
    }
    if (errno == EEXIST) {
        // Only a real folder (not a link) of ours that nobody else may enter or write.
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
            (st.st_mode & 077) == 0)
            return QFile::decodeName(path);
    }
    QByteArray pattern = path + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        const QString where = QFile::decodeName(root);
        throw FileSystemError(where,
                              QStringLiteral("Cannot create a private folder in %1: %2").arg(where, systemError(errno)));
    }
    return QFile::decodeName(pattern);
}

QString PersistenceService::fileName(const QUuid& id)
{
    return QStringLiteral("scan_") + ResultJson::uuidText(id) + QStringLiteral(".json");
}

void PersistenceService::requireFolder() const
{
    if (m_directoryError)
        throw PersistenceError::directoryNotAccessible(*m_directoryError);
}

void PersistenceService::save(const AnalysisResult& result)
{
    requireFolder();
    const QByteArray data = makeEncoder().encode(result);
    const QString name = fileName(result.id);
    const QString path = m_storageURL + QLatin1Char('/') + name;
    // A file the load would refuse is not written at all.
    if (data.size() > maxHistoryFileSize)
        throw FileSystemError(path, QStringLiteral("Cannot write %1: %2").arg(path, tooLarge()));
    // Private to the user (a result names the largest files of a scan), and
    // never through a link planted at the name: the link itself is replaced.
    WholeFileWriter::write(path, data, {.links = WholeFileWriter::Links::replace, .mode = 0600});
    const QByteArray bytes = QFile::encodeName(name);
    std::lock_guard lock(m_filesMutex);
    std::vector<QByteArray>& files = m_files[result.id];
    if (std::find(files.begin(), files.end(), bytes) == files.end())
        files.push_back(bytes);
}

std::vector<AnalysisResult> PersistenceService::loadHistory()
{
    requireFolder();
    const QByteArray folder = QFile::encodeName(m_storageURL);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            std::lock_guard lock(m_filesMutex);
            m_files.clear();
            return {};
        }
        throw FileSystemError(m_storageURL,
                              QStringLiteral("Cannot list %1: %2").arg(m_storageURL, systemError(errno)));
    }
    platform::FileDescriptor dir(fd);
    std::vector<AnalysisResult> results;
    std::map<QUuid, std::vector<QByteArray>> files;
    const auto report = [](const QByteArray& name, const QString& reason) {
        const QByteArray line = (QStringLiteral("Failed to load ") + printable(name) + QStringLiteral(": ") + reason).toUtf8();
        std::fprintf(stderr, "%s\n", line.constData());
    };
    std::vector<QByteArray> leftovers;
    const std::vector<QByteArray> names = historyEntries(fd, m_storageURL, leftovers);
    removeLeftovers(fd, leftovers);
    // The files are read and parsed on worker threads; their outcomes are
    // taken below in the listed order, so the history and the console lines
    // are the same as from one file after the other. Whatever goes wrong
    // with one file (out of memory included) costs that file only.
    std::vector<std::optional<AnalysisResult>> parsed(names.size());
    std::vector<std::exception_ptr> failures(names.size());
    forEachInParallel(names.size(), [&](size_t i) {
        try {
            AnalysisResult result = ResultJson::decodeResult(readEntry(fd, names[i]));
            StoredResultRules::check(result);
            parsed[i] = std::move(result);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    });
    for (size_t i = 0; i < names.size(); ++i) {
        const QByteArray& name = names[i];
        try {
            if (failures[i])
                std::rethrow_exception(failures[i]);
            AnalysisResult result = std::move(*parsed[i]);
            parsed[i].reset();
            files[result.id].push_back(name);
            results.push_back(std::move(result));
        } catch (const Error& e) {
            report(name, e.description());
        } catch (const std::bad_alloc&) {
            report(name, QStringLiteral("Not enough memory to read it"));
        } catch (const std::exception& e) {
            report(name, QString::fromLocal8Bit(e.what()));
        }
    }
    {
        std::lock_guard lock(m_filesMutex);
        m_files = std::move(files);
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const AnalysisResult& a, const AnalysisResult& b) { return a.scanDate > b.scanDate; });
    return results;
}

void PersistenceService::remove(const AnalysisResult& result)
{
    requireFolder();
    // The files this id was loaded from or saved to; for a result this store
    // never saw, its standard file name. The id is a parsed UUID, so the name
    // can only ever be a plain file name inside the folder.
    std::vector<QByteArray> names;
    {
        std::lock_guard lock(m_filesMutex);
        const auto known = m_files.find(result.id);
        if (known != m_files.end())
            names = known->second;
    }
    if (names.empty())
        names.push_back(QFile::encodeName(fileName(result.id)));

    const QByteArray folder = QFile::encodeName(m_storageURL);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            std::lock_guard lock(m_filesMutex);
            m_files.erase(result.id);
            return;
        }
        throw FileSystemError(m_storageURL,
                              QStringLiteral("Cannot open %1: %2").arg(m_storageURL, systemError(errno)));
    }
    platform::FileDescriptor dir(fd);
    std::vector<QByteArray> left;
    std::optional<FileSystemError> failure;
    for (const QByteArray& name : names) {
        if (::unlinkat(fd, name.constData(), 0) == 0 || errno == ENOENT)
            continue;
        const QString path = m_storageURL + QLatin1Char('/') + QFile::decodeName(name);
        if (!failure)
            failure = FileSystemError(path, QStringLiteral("Cannot remove %1: %2").arg(path, systemError(errno)));
        left.push_back(name);
    }
    {
        std::lock_guard lock(m_filesMutex);
        if (left.empty())
            m_files.erase(result.id);
        else
            m_files[result.id] = left;
    }
    if (failure)
        throw *failure;
}

JsonEncoder PersistenceService::makeEncoder() { return {}; }

QByteArray PersistenceService::exportCSV(const AnalysisResult& result)
{
    QString text = QStringLiteral("Path,Name,Size (bytes),Extension,Category,Depth,Modified\n");
    for (const FileInfo& f : result.largestFiles) {
        // A name that is not valid text goes out in the form a shell reads
        // back to its bytes; any other as it stands.
        appendQuoted(text, FileNameCodec::shellForm(f.path));
        text += QLatin1Char(',');
        appendQuoted(text, FileNameCodec::shellForm(f.name));
        text += QLatin1Char(',') + QString::number(f.size) + QLatin1Char(',');
        appendQuoted(text, FileNameCodec::shellForm(f.fileExtension));
        text += QLatin1Char(',') + rawValue(f.category) + QLatin1Char(',') + QString::number(f.depth) +
                QLatin1Char(',') + internetDateText(f.modificationDate) + QLatin1Char('\n');
    }
    if (hasUnpairedSurrogate(text))
        throw PersistenceError::encodingFailed();
    return text.toUtf8();
}
