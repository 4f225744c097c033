#pragma once

// An open folder: one file descriptor, closed when the handle goes. Folders
// are opened relative to their parent's descriptor, so no path is resolved
// again for each entry and paths longer than PATH_MAX work.
namespace platform {

class DirectoryHandle
{
public:
    DirectoryHandle() = default;
    explicit DirectoryHandle(int fd) : m_fd(fd) {}
    ~DirectoryHandle() { close(); }
    DirectoryHandle(DirectoryHandle&& other) noexcept : m_fd(other.release()) {}
    DirectoryHandle& operator=(DirectoryHandle&& other) noexcept;
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;

    // Opens the folder at `path` (NUL-terminated bytes, absolute or relative
    // to the working directory). Symbolic links in the path are followed: this
    // is the folder the user chose. A path longer than PATH_MAX is opened one
    // component at a time. On failure the handle is closed and `*error`
    // (when given) holds errno.
    static DirectoryHandle openPath(const char* path, int* error = nullptr);

    // Opens the entry `name` (one NUL-terminated component) of the open
    // folder `parentFd` with O_DIRECTORY|O_NOFOLLOW: a symbolic link, a file
    // or an entry that vanished fails (ELOOP, ENOTDIR, ENOENT...).
    static DirectoryHandle openChild(int parentFd, const char* name, int* error = nullptr);

    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Gives up ownership of the descriptor.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void close();

private:
    int m_fd = -1;
};

}  // namespace platform
