/*
 * Gives tests forked children to run code in, and helpers to build, inspect and delete the files
 * they work on. The child helpers all go through runWithin, which forks, carries the body's bytes
 * back over a pipe and reaps the child; runInChild is the same with a practically endless bound,
 * and the helpers for small disks, size limits and dropped rights wrap the body in a setup step
 * before handing it on. Such setup happens after the fork, so changed limits, mounts and user ids
 * stay in the child. Its failures travel back as text or an exit status, because a child has no
 * other way to report.
 */
#include "support/TestSupport.h"

#include "platform/DirectoryHandle.h"
#include "platform/DirectoryListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <csignal>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

namespace testsupport {

namespace {
constexpr unsigned kNobody = 65534;
// User ids without an account, one taken by each test program that asks:
// test programs run side by side, and two that counted one user's processes
// would count each other's.
constexpr unsigned kFirstSoleUser = 65000;
constexpr unsigned kLastSoleUser = 65533;

// The first of those ids no other running process holds, held until this
// process and its children end (an flock on a file per id, which the kernel
// lets go of with the last descriptor).
unsigned claimSoleUser()
{
    // Tries 65533 first and goes down to 65000, 534 ids in all. A lock file that cannot be opened
    // counts like one that is taken: the next id is tried.
    for (unsigned id = kLastSoleUser; id >= kFirstSoleUser; --id) {
        const std::string path = "/tmp/corvellian-test-user-" + std::to_string(id) + ".lock";
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        // LOCK_NB makes a held lock fail at once, so a program moves on to the next id instead of
        // waiting for another program to end.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return id;  // the descriptor stays open: the claim lasts
        ::close(fd);
    }
    return kLastSoleUser;
}

unsigned soleUser()
{
    // The static makes one claim per process. A child forked after the first call inherits the
    // value and shares the open descriptor, so it agrees with its parent on the id.
    static const unsigned id = claimSoleUser();
    return id;
}

void chownTree(const QByteArray& path, unsigned uid, unsigned gid)
{
    // lchown changes a link itself, not its target. A failure here leaves out everything below
    // this entry as well.
    if (lchown(path.constData(), uid, gid) != 0)
        return;
    struct stat st {};
    // lstat keeps a link to a folder from counting as a folder, so the recursion stays inside the
    // tree.
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    QDir dir(QFile::decodeName(path));
    const auto entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        chownTree(path + '/' + QFile::encodeName(e), uid, gid);
}
}  // namespace

unsigned unprivilegedUid() { return geteuid() == 0 ? kNobody : geteuid(); }
unsigned unprivilegedGid() { return geteuid() == 0 ? kNobody : getegid(); }

QByteArray fileContents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void putFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // The ASSERT macros only return from this function. The caller runs on after a failure, with
    // the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size()) << path.toStdString();
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray runInChild(const std::function<QByteArray()>& body, int* exitStatus)
{
    // The largest int is about 24.8 days in milliseconds, so in practice the child is waited for
    // until it ends.
    const ChildRun run = runWithin(std::numeric_limits<int>::max(), body);
    if (exitStatus)
        *exitStatus = run.exitStatus;
    return run.output;
}

std::string ChildRun::describe() const
{
    // Must come first: after a timeout runWithin leaves exitStatus and signal at 0, which would
    // otherwise read as "exit 0".
    if (timedOut)
        return "killed after the bound (a hang)";
    if (signal != 0)
        return "died on signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return "exit " + std::to_string(exitStatus);
}

unsigned soleUid() { return geteuid() == 0 ? soleUser() : geteuid(); }

ChildRun runWithin(int boundMs, const std::function<QByteArray()>& body, ChildUser user)
{
    ChildRun run;
    // Claimed here, so that the id stays this test's while its children come and go.
    const unsigned soleId = user == ChildUser::sole ? soleUser() : kNobody;
    int fds[2];
    // Without a pipe the body is not run at all, and -1 with no signal tells the caller so.
    if (pipe(fds) != 0) {
        run.exitStatus = -1;
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (user != ChildUser::caller && geteuid() == 0) {
            const unsigned id = soleId;
            // The order matters: groups and gid can only be changed while the process is still
            // root, so setuid comes last. Status 99 marks a child that could not switch and did
            // not run the body.
            if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0)
                _exit(99);
        }
        const QByteArray out = body();
        qsizetype done = 0;
        while (done < out.size()) {
            // A pipe may take only part of the data, and a large result blocks here until the
            // parent has read some of it.
            const ssize_t n = write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        close(fds[1]);
        // _exit skips the exit handlers, static destructors and stdio flushing inherited from the
        // test program, which would otherwise run a second time in the child.
        _exit(0);
    }
    // While the parent kept its own copy of the write end, read would not report the end of the
    // data even after the child had gone.
    close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    char buf[65536];
    bool open = true;
    while (open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The cast drops fractions, so 0.4 ms left counts as 0 and ends the wait. A poll that runs
        // out returns 0 and comes back here, which makes this the one place that decides on a
        // timeout.
        if (left.count() <= 0) {
            run.timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // End of data means that no process holds the write end any more, normally because the
        // child has finished or died.
        if (n <= 0)
            open = false;
        else
            run.output.append(buf, n);
    }
    close(fds[0]);
    if (run.timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    // Reaping comes after the reading: waiting first would lock both sides up once the result is
    // larger than the pipe can hold.
    waitpid(pid, &status, 0);
    if (!run.timedOut) {
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return run;
}

rlim_t descriptorLimitLeaving(int spare)
{
    int fd = 0;
    // With 0, 1, 2 and 5 open and a spare of 2, numbers 3 and 4 are counted, 5 is passed over and
    // the loop stops at 6. A limit of 6 allows numbers 0 to 5, of which 3 and 4 are unused.
    for (int unused = 0;; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            if (unused == spare)
                break;
            ++unused;
        }
    }
    return rlim_t(fd);
}

QByteArray setSoftLimit(int resource, rlim_t value)
{
    rlimit limit {};
    // Read first so that the hard limit is written back unchanged. A value above it is refused by
    // setrlimit and comes back as text.
    getrlimit(resource, &limit);
    limit.rlim_cur = value;
    if (setrlimit(resource, &limit) != 0)
        return QByteArray("no limit: ") + std::strerror(errno);
    return {};
}

int tasksOfUser(unsigned uid)
{
    // From each process's status: its real uid (what the limit counts, also
    // for a process whose /proc folder belongs to root) and its threads.
    int tasks = 0;
    QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toInt(&number);
        // /proc also holds folders such as "sys" that are not processes. A process that ends
        // between the listing and the open below is passed over too.
        if (!number)
            continue;
        QFile status(QStringLiteral("/proc/") + pid + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        bool theirs = false;
        int threads = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            // The line lists the real, effective, saved and file system ids, separated by tabs.
            // simplified() turns the tabs into single spaces, so the first field is the real id.
            if (line.startsWith("Uid:"))
                theirs = line.mid(4).simplified().split(' ').value(0).toUInt() == uid;
            else if (line.startsWith("Threads:"))
                threads = line.mid(8).trimmed().toInt();
        }
        if (theirs)
            tasks += threads;
    }
    return tasks;
}

qint64 addressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The first field counts pages: 2500 pages of 4096 bytes give 10240000.
    return statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

QByteArray runOnSmallDisk(const QString& mountPoint, qint64 bytes, const std::function<QByteArray()>& body,
                          QString* skipped)
{
    static const QByteArray kSkip = "skip:";
    const QByteArray out = runInChild([&]() -> QByteArray {
        if (unshare(CLONE_NEWNS) != 0)
            return kSkip + "no private mount namespace: " + strerror(errno);
        // Mounts can be shared between namespaces, so without this step the tmpfs could also
        // appear outside the child.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return kSkip + "cannot make the mounts private: " + strerror(errno);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                  options.constData()) != 0)
            return kSkip + "cannot mount a tmpfs: " + strerror(errno);
        // The tag keeps the body's own result apart from a skip message, even when that result
        // itself begins with "skip:".
        return "ran:" + body();
    });
    if (out.startsWith(kSkip)) {
        if (skipped)
            *skipped = QString::fromLocal8Bit(out.mid(kSkip.size()));
        return {};
    }
    if (skipped)
        skipped->clear();
    // Cuts off the four characters of "ran:". A child that died without output yields an empty
    // result, with skipped cleared.
    return out.mid(4);
}

void fillDisk(const QString& folder, qint64 leaveFree)
{
    const QByteArray path = QFile::encodeName(folder);
    struct statvfs vfs {};
    if (statvfs(path.constData(), &vfs) != 0)
        return;
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize.
    const qint64 free = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    if (free > leaveFree)
        writeFile(folder + QStringLiteral("/filler"), free - leaveFree);
}

QByteArray runWithFileSizeLimit(qint64 limit, const std::function<QByteArray()>& body)
{
    return runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        const rlimit cap{rlim_t(limit), rlim_t(limit)};
        if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
            return QByteArray("no file size limit: ") + strerror(errno);
        return body();
    });
}

QByteArray runUnprivileged(const std::function<QByteArray()>& body, int* exitStatus)
{
    return runInChild(
        [&] {
            // runInChild keeps the caller's rights, so the switch is part of the wrapped body. A
            // failed switch shows up as exit status 99 with empty output.
            if (geteuid() == 0) {
                if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                    _exit(99);
            }
            return body();
        },
        exitStatus);
}

void handToUnprivileged(const QString& path)
{
    const QByteArray p = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    chownTree(p, unprivilegedUid(), unprivilegedGid());
    // Every folder above needs search permission for the unprivileged user.
    QByteArray up = p;
    while (true) {
        // For /tmp/a/b this visits /tmp/a and then /tmp. The slash at index 0 ends the loop, so
        // the root folder itself is not touched.
        const int slash = up.lastIndexOf('/');
        if (slash <= 0)
            break;
        up.truncate(slash);
        struct stat st {};
        if (stat(up.constData(), &st) == 0 && (st.st_mode & S_IXOTH) == 0)
            chmod(up.constData(), st.st_mode | S_IXOTH);
    }
}

void writeFile(const QString& path, qint64 size, bool sparse)
{
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0)
        return;
    // Exactly 1048576 bytes still go through the write loop; one byte more takes ftruncate, which
    // sets the length without writing data.
    if (sparse || size > (1 << 20)) {
        if (ftruncate(fd, size) != 0) {
        }
    } else {
        QByteArray data(size, 'x');
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
    }
    ::close(fd);
}

void removeTree(const QString& path)
{
    const QByteArray rootPath = QFile::encodeName(path);
    // A folder without permissions for its owner could not be opened or emptied. What cannot be
    // opened as a folder below is unlinked as a file.
    chmod(rootPath.constData(), 0700);
    platform::DirectoryHandle dir = platform::DirectoryHandle::openPath(rootPath.constData());
    if (!dir.isOpen()) {
        ::unlink(rootPath.constData());
        return;
    }
    // Depth first with one open folder at a time: down by name, up by "..".
    std::vector<std::string> stack;
    platform::DirectoryListing listing;
    for (;;) {
        // The kinds from the listing itself: the folder is read again after
        // each subfolder, and examining every entry each time would make a
        // wide folder cost its width squared.
        listing.read(dir.fd(), {.skipHidden = false, .readAttributes = false});
        bool descended = false;
        // Stops as soon as a subfolder is entered: dir then refers to the child, while the names
        // in the listing belong to its parent.
        for (size_t i = 0; i < listing.size() && !descended; ++i) {
            const char* name = listing.cName(i);
            platform::EntryKind kind = listing[i].kind;
            // Some file systems do not give the kind in the listing, so such an entry is examined
            // singly. If that fails too, it is treated as a file.
            if (kind == platform::EntryKind::unknown) {
                platform::ListedEntry examined;
                if (platform::DirectoryListing::examine(dir.fd(), name, examined))
                    kind = examined.kind;
            }
            if (kind != platform::EntryKind::directory) {
                unlinkat(dir.fd(), name, 0);
                continue;
            }
            // Names relative to the open folder keep each call short, however long the full path
            // has become.
            fchmodat(dir.fd(), name, 0700, 0);
            platform::DirectoryHandle child = platform::DirectoryHandle::openChild(dir.fd(), name);
            if (child.isOpen()) {
                stack.emplace_back(name);
                dir = std::move(child);
                descended = true;
            } else {
                // A subfolder that cannot be opened can still be removed if it is empty.
                unlinkat(dir.fd(), name, AT_REMOVEDIR);
            }
        }
        if (descended)
            continue;
        if (stack.empty())
            break;
        // Going up by ".." is what allows a single open descriptor at any depth; the stack keeps
        // only the names needed to remove each folder from its parent.
        dir = platform::DirectoryHandle(openat(dir.fd(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!dir.isOpen())
            return;
        unlinkat(dir.fd(), stack.back().c_str(), AT_REMOVEDIR);
        stack.pop_back();
    }
    dir.close();
    rmdir(rootPath.constData());
}

namespace {
QString scratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/corvellian-test-XXXXXX");
}
}  // namespace

// Automatic removal is off because the destructor below does the removal with removeTree.
ScratchDir::ScratchDir() : m_dir(scratchTemplate()) { m_dir.setAutoRemove(false); }

ScratchDir::~ScratchDir()
{
    if (m_dir.isValid())
        removeTree(m_dir.path());
}

QByteArray ScratchDir::bytes() const { return QFile::encodeName(m_dir.path()); }

QByteArray captureStderr(const std::function<void()>& body)
{
    // Text buffered before the call goes to the real stderr and not into the capture.
    std::fflush(stderr);
    char path[] = "/tmp/corvellian-stderr-XXXXXX";
    const int fd = mkstemp(path);
    const int saved = dup(2);
    // Redirecting descriptor 2 itself also catches writes that bypass the stdio stream, including
    // those of child processes.
    dup2(fd, 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // Opened anew by name, so reading starts at the beginning; fd shares its offset with the
    // redirected stream and stands where the writing ended.
    QFile file(QString::fromLatin1(path));
    file.open(QIODevice::ReadOnly);
    const QByteArray out = file.readAll();
    close(fd);
    unlink(path);
    return out;
}

}  // namespace testsupport
