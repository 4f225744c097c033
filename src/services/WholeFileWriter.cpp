/*
 * Replaces a file by writing the data to a randomly named temporary file in the same folder and
 * renaming that over the target, so the name leads to the old content or the new, never to a part.
 * The order matters: mode, data, fsync, close, rename. The folder is opened once, and the look at
 * the target, the create, the unlink and the rename go through that descriptor, so they all act on
 * one folder. A failure between create and rename removes the temporary file and throws with the
 * caller's path.
 */
#include "services/WholeFileWriter.h"

#include "model/Error.h"
#include "model/FileNameCodec.h"
#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkHops = 40;  // the kernel's own limit for one path
constexpr qsizetype kNameMax = NAME_MAX;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Without the terminating NUL, so a NUL byte is neither drawn for a name nor accepted in a suffix.
constexpr int kAlphabetSize = int(sizeof kAlphabet) - 1;

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw FileSystemError(path, QStringLiteral("Cannot write %1: %2").arg(path, reason));
}

[[noreturn]] void failWithErrno(const QString& path, int error)
{
    fail(path, QString::fromLocal8Bit(std::strerror(error)));
}

// The path with every symbolic link of its last component followed.
QByteArray followLinks(const QString& path, QByteArray target)
{
    // One link per pass: "/a/b" linking to "c" becomes "/a/c", while an absolute link replaces the
    // whole path. A target that does not exist is returned as it is, so a dangling link leads to
    // the file it names being created.
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(target.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(target.constData(), link.data(), size_t(link.size()));
        if (n < 0)
            failWithErrno(path, errno);
        link.truncate(qsizetype(n));
        if (link.startsWith('/')) {
            target = link;
        } else {
            const qsizetype slash = target.lastIndexOf('/');
            target = (slash < 0 ? QByteArray() : target.left(slash + 1)) + link;
        }
    }
    // Links that form a circle end here, since no pass reaches anything but another link.
    failWithErrno(path, ELOOP);
}

QByteArray temporaryName(const QByteArray& name)
{
    // Cut in bytes, so that name and suffix together stay within NAME_MAX even when the target's
    // name already fills it.
    QByteArray out = name.left(kNameMax - WholeFileWriter::kTemporarySuffixLength);
    out += '.';
    for (int i = 1; i < WholeFileWriter::kTemporarySuffixLength; ++i)
        out += kAlphabet[QRandomGenerator::global()->bounded(kAlphabetSize)];
    return out;
}

}  // namespace

bool WholeFileWriter::isTemporarySuffix(QByteArrayView suffix)
{
    // The length is tested first, so suffix[0] exists when it is read.
    if (suffix.size() != kTemporarySuffixLength || suffix[0] != '.')
        return false;
    for (qsizetype i = 1; i < suffix.size(); ++i) {
        if (!std::memchr(kAlphabet, suffix[i], size_t(kAlphabetSize)))
            return false;
    }
    return true;
}

void WholeFileWriter::write(const QString& path, QByteArrayView data, const Options& options)
{
    QByteArray target = FileNameCodec::encode(path);
    if (options.links == Links::follow)
        target = followLinks(path, target);
    const qsizetype slash = target.lastIndexOf('/');
    // "x" gives ".", "/x" gives "/" and "/a/x" gives "/a". A path ending in a slash leaves an
    // empty name, refused below as a directory.
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        failWithErrno(path, EISDIR);

    platform::FileDescriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        failWithErrno(path, errno);

    // What stands at the name now, looked at without following it.
    struct stat existing {};
    bool exists = ::fstatat(dir.get(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        failWithErrno(path, errno);
    if (exists && S_ISDIR(existing.st_mode))
        failWithErrno(path, EISDIR);
    // After followLinks a link can stand here only if it appeared since, hence ELOOP. Without
    // following, a link or FIFO is not refused: the rename replaces it.
    if (exists && options.links == Links::follow && !S_ISREG(existing.st_mode))
        fail(path, S_ISLNK(existing.st_mode) ? QString::fromLocal8Bit(std::strerror(ELOOP))
                                             : QStringLiteral("Not a regular file"));
    // From here on "exists" means a regular file, so the mode of a link or device is never carried
    // over.
    exists = exists && S_ISREG(existing.st_mode);

    // A mode in the options wins, then that of the file being replaced: over a 0640 file the
    // temporary one starts as 0600 and becomes 0640 through fchmod, which ignores the umask.
    std::optional<unsigned> mode = options.mode;
    if (!mode && exists)
        mode = unsigned(existing.st_mode & 07777);
    // Private until its mode is set; a new file without a given mode takes the umask's.
    const mode_t createMode = mode ? 0600 : 0666;

    QByteArray temporary;
    platform::FileDescriptor file;
    // O_EXCL refuses a name already in use, and only that error leads to another random name;
    // other errors end the write at once.
    for (int attempt = 0; file.get() < 0; ++attempt) {
        temporary = temporaryName(name);
        const int fd = ::openat(dir.get(), temporary.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, createMode);
        if (fd >= 0)
            file.reset(fd);
        else if (errno != EEXIST || attempt >= 100)
            failWithErrno(path, errno);
    }

    // Takes the error by value because unlinkat may change errno. It always throws, so the code
    // after each call relies on success.
    const auto abandon = [&](int error) {
        ::unlinkat(dir.get(), temporary.constData(), 0);
        failWithErrno(path, error);
    };
    if (mode && ::fchmod(file.get(), mode_t(*mode)) != 0)
        abandon(errno);
    const char* bytes = data.data();
    qsizetype left = data.size();
    // A write may take only part: of 10 bytes with 4 written, the next pass offers the other 6.
    // Empty data skips the loop and leaves an empty file.
    while (left > 0) {
        const ssize_t n = ::write(file.get(), bytes, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        // Without this, a write that makes no progress would repeat forever.
        if (n == 0)
            abandon(ENOSPC);
        bytes += n;
        left -= qsizetype(n);
    }
    // The data reaches the disk before the name does; a file system that
    // cannot sync (EINVAL) has nothing to wait for.
    if (::fsync(file.get()) != 0 && errno != EINVAL)
        abandon(errno);
    // Closed by hand because some file systems report a failed write only here, while the old file
    // is still in place.
    if (!file.close())
        abandon(errno);
    if (::renameat(dir.get(), temporary.constData(), dir.get(), name.constData()) != 0)
        abandon(errno);
    // The rename itself on the disk; the file is in place whatever this says.
    ::fsync(dir.get());
}
