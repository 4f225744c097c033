#pragma once

#include <QByteArray>
#include <QString>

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

// Writes `size` bytes (or a sparse file of that size when `sparse`) at `path`.
void writeFile(const QString& path, qint64 size, bool sparse = false);

// Removes the tree at `path` and `path` itself, however deep (paths beyond
// PATH_MAX) and whatever permissions its folders have, without following links.
void removeTree(const QString& path);

}  // namespace testsupport
