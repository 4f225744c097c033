#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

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

// Everything `body` writes to the standard error stream while it runs.
QByteArray captureStderr(const std::function<void()>& body);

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
