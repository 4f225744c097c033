#pragma once

// Small folder trees on disk and a compact text of FolderInfo trees, shared
// by the folder-tree tests.

#include "model/FolderInfo.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QString>

#include <algorithm>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace foldertree {

// Makes every parent folder of `path` (bytes, absolute).
inline void makeParents(const QByteArray& path)
{
    for (qsizetype i = 1; i < path.size(); ++i) {
        if (path[i] == '/')
            ::mkdir(path.left(i).constData(), 0755);
    }
}

// Builds entries below `root`, one per line of `entries`, in any bytes:
//   "a/b/"        a folder (and its parents)
//   "a/f=120"     a file of 120 bytes
//   "a/l -> t"    a symbolic link to t
//   "a/p|"        a FIFO
//   "a/s="        a socket
inline void makeTree(const QByteArray& root, const std::vector<std::string>& entries)
{
    for (const std::string& line : entries) {
        const QByteArray text = QByteArray::fromStdString(line);
        const qsizetype arrow = text.indexOf(" -> ");
        if (arrow >= 0) {
            const QByteArray path = root + '/' + text.left(arrow);
            makeParents(path);
            if (::symlink(text.mid(arrow + 4).constData(), path.constData()) != 0)
                throw std::runtime_error("symlink failed");
            continue;
        }
        if (text.endsWith('/')) {
            makeParents(root + '/' + text);
            continue;
        }
        if (text.endsWith('|')) {
            const QByteArray path = root + '/' + text.chopped(1);
            makeParents(path);
            if (::mkfifo(path.constData(), 0644) != 0)
                throw std::runtime_error("mkfifo failed");
            continue;
        }
        if (text.endsWith('=')) {
            const QByteArray path = root + '/' + text.chopped(1);
            makeParents(path);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (size_t(path.size()) >= sizeof address.sun_path)
                throw std::runtime_error("socket path too long");
            std::copy(path.begin(), path.end(), address.sun_path);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const int rc = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            ::close(fd);
            if (rc != 0)
                throw std::runtime_error("bind failed");
            continue;
        }
        const qsizetype eq = text.lastIndexOf('=');
        const QByteArray path = root + '/' + text.left(eq);
        makeParents(path);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || ::ftruncate(fd, text.mid(eq + 1).toLongLong()) != 0)
            throw std::runtime_error("file failed");
        ::close(fd);
    }
}

// Scratch folders come from the shared test support.
using testsupport::removeTree;
using testsupport::ScratchDir;

// "name size/files colour [children]", the root named "*", children in their
// order; with `withPaths` also each node's <path> and @depth. Iterative, so
// that a deep chain does not recurse.
inline QString render(const FolderInfo& root, bool withPaths = false)
{
    struct Item {
        const FolderInfo* node;
        size_t next;
    };
    QString out;
    const auto head = [&](const FolderInfo& n) {
        out += n.depth == 0 ? QStringLiteral("*") : n.name;
        if (withPaths)
            out += QStringLiteral(" <") + n.path + QStringLiteral(">@") + QString::number(n.depth);
        out += QLatin1Char(' ') + QString::number(n.totalSize) + QLatin1Char('/') + QString::number(n.fileCount) +
               QLatin1Char(' ') + rawValue(n.color);
    };
    head(root);
    std::vector<Item> stack{{&root, 0}};
    while (!stack.empty()) {
        Item& top = stack.back();
        const FolderInfo& node = *top.node;
        if (top.next == 0 && !node.childFolders.empty())
            out += QStringLiteral(" [");
        if (top.next < node.childFolders.size()) {
            if (top.next > 0)
                out += QStringLiteral(", ");
            const FolderInfo& child = node.childFolders[top.next++];
            head(child);
            stack.push_back({&child, 0});
            continue;
        }
        if (!node.childFolders.empty())
            out += QLatin1Char(']');
        stack.pop_back();
    }
    return out;
}

}  // namespace foldertree
