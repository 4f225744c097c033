#pragma once

#include "platform/WorkerThread.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>

namespace testsupport {

// Runs `body` in a forked child that, when the test runs as root, first drops
// to the unprivileged user "nobody" (root ignores permission bits, so
// permission cases must run without it). Whatever `body` returns is handed
// back to the parent. `exitStatus` receives the child's exit status, or -1
// when it died on a signal.
QByteArray runUnprivileged(const std::function<QByteArray()>& body, int* exitStatus = nullptr);

// The uid and gid `runUnprivileged` switches to (the caller's own when not root).
unsigned unprivilegedUid();
unsigned unprivilegedGid();

// Gives the unprivileged user the whole tree below `path` (and search access
// to every folder above it), so that a test can then take away exactly the
// permissions it means to.
void handToUnprivileged(const QString& path);

// Runs `body` in a forked child (keeping the caller's privileges) and hands
// back what it returns.
QByteArray runInChild(const std::function<QByteArray()>& body, int* exitStatus = nullptr);

// How a child of runWithin ended.
struct ChildRun {
    QByteArray output;   // what the body returned (all of it only when the body returned)
    int exitStatus = 0;  // the child's exit status; -1 when it died on a signal
    int signal = 0;      // the signal it died on (SIGABRT for an abort), else 0
    bool timedOut = false;  // still running after the bound: killed
    // Returned normally, in time.
    bool returned() const { return !timedOut && signal == 0 && exitStatus == 0; }
    // For a failure message: "exit 0", "signal 6", "killed after the bound".
    std::string describe() const;
};

// Who a child of runWithin runs as: the caller; the unprivileged user, as in
// runUnprivileged; or, when the test runs as root, a user id of its own that
// no other process has (soleUid()), so that what counts a user's processes
// (RLIMIT_NPROC) counts the child's alone, whatever else runs as "nobody".
enum class ChildUser { caller, unprivileged, sole };
unsigned soleUid();

// Runs `body` in a forked child as runInChild does, as `user`, and kills it
// when it has not ended within `boundMs`: a hang is an outcome like an abort.
ChildRun runWithin(int boundMs, const std::function<QByteArray()>& body, ChildUser user = ChildUser::caller);

// The descriptor limit that leaves exactly `spare` descriptors to open: the
// limit bounds the numbers of new descriptors, so the unused numbers below it
// are what can still be opened.
rlim_t descriptorLimitLeaving(int spare);

// Sets the soft limit of `resource`: nothing, or why it could not be set
// ("no limit: Operation not permitted"), for a child to hand back.
QByteArray setSoftLimit(int resource, rlim_t value);

// While it lives, every thread start of the process fails once `starts`
// more have succeeded, as under a limit on processes.
struct ThreadStartLimit {
    explicit ThreadStartLimit(int starts) { platform::WorkerThread::failStartsAfter(starts); }
    ~ThreadStartLimit() { platform::WorkerThread::failStartsAfter(-1); }
    ThreadStartLimit(const ThreadStartLimit&) = delete;
    ThreadStartLimit& operator=(const ThreadStartLimit&) = delete;
};

// The threads (tasks) of every process whose real user is `uid`, now, the
// caller's own included: what RLIMIT_NPROC counts.
int tasksOfUser(unsigned uid);

// The address space the process holds now, in bytes (/proc/self/statm).
qint64 addressSpace();

// Runs `body` in a forked child that has a private mount namespace with a
// fresh tmpfs of `bytes` mounted on the folder `mountPoint`: a small disk
// that fills for real and vanishes with the child. Where a mount namespace
// or the mount is not permitted (not root, a sandbox), nothing runs and
// `skipped` says why.
QByteArray runOnSmallDisk(const QString& mountPoint, qint64 bytes, const std::function<QByteArray()>& body,
                          QString* skipped);

// Fills the file system holding `folder` with the file `folder`/filler until
// `leaveFree` bytes (a multiple of the page size) are left free.
void fillDisk(const QString& folder, qint64 leaveFree);

// Runs `body` in a forked child whose files may grow to `limit` bytes at most
// (RLIMIT_FSIZE): a write beyond that fails with EFBIG ("File too large").
// Any machine allows it, without privileges.
QByteArray runWithFileSizeLimit(qint64 limit, const std::function<QByteArray()>& body);

// Everything `body` writes to the standard error stream while it runs.
QByteArray captureStderr(const std::function<void()>& body);

// The bytes of the file at `path`, or "(unreadable)".
QByteArray fileContents(const QString& path);
// Writes `data` as the whole file at `path` (the test fails when it cannot).
void putFile(const QString& path, const QByteArray& data);
// The names in `folder`, hidden ones and dot files included, in name order.
QStringList folderEntries(const QString& folder);

// Writes `size` bytes (or a sparse file of that size when `sparse`) at `path`.
void writeFile(const QString& path, qint64 size, bool sparse = false);

// Removes the tree at `path` and `path` itself, however deep (paths beyond
// PATH_MAX) and whatever permissions its folders have, without following links.
void removeTree(const QString& path);

// A temporary folder that is removed with removeTree, so that entries with
// names QTemporaryDir cannot spell (bytes that are not UTF-8) or without
// permissions go too. In memory where that is possible: creating and removing
// many small entries takes long on a journaling disk.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QByteArray bytes() const;

private:
    QTemporaryDir m_dir;
};

}  // namespace testsupport
