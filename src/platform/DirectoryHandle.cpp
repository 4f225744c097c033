/*
 * Opens folders as owned descriptors, and when the kernel rejects a path as too long, walks it one
 * name at a time, each step opened relative to the folder before it.
 */
#include "platform/DirectoryHandle.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform {

namespace {
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept
{
    if (this != &other) {
        close();
        // release leaves `other` at -1, so its destructor closes nothing and the descriptor keeps
        // a single owner.
        m_fd = other.release();
    }
    return *this;
}

void DirectoryHandle::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

DirectoryHandle DirectoryHandle::openPath(const char* path, int* error)
{
    int fd = ::open(path, kDirectoryFlags);
    if (fd >= 0 || errno != ENAMETOOLONG) {
        if (error)
            *error = fd >= 0 ? 0 : errno;
        return DirectoryHandle(fd);
    }
    // Too long for one call: walk it component by component.
    const std::string text(path);
    size_t pos = 0;
    DirectoryHandle current(::open(text[0] == '/' ? "/" : ".", kDirectoryFlags));
    while (current.isOpen() && pos < text.size()) {
        while (pos < text.size() && text[pos] == '/')
            ++pos;
        if (pos >= text.size())
            break;
        // The last name has no slash after it, so npos is cut to the text's size: in "/a/b" the
        // second round has pos 3 and end 4, giving "b".
        const size_t end = std::min(text.find('/', pos), text.size());
        const std::string component = text.substr(pos, end - pos);
        pos = end;
        // openat runs before the assignment closes the parent, so the lookup still has an open
        // folder to start from.
        current = DirectoryHandle(::openat(current.fd(), component.c_str(), kDirectoryFlags));
    }
    if (error)
        *error = current.isOpen() ? 0 : errno;
    return current;
}

DirectoryHandle DirectoryHandle::openChild(int parentFd, const char* name, int* error)
{
    const int fd = ::openat(parentFd, name, kDirectoryFlags | O_NOFOLLOW);
    if (error)
        *error = fd >= 0 ? 0 : errno;
    return DirectoryHandle(fd);
}

}  // namespace platform
