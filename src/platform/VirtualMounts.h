#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// The devices of the kernel virtual file systems mounted right now (from
// /proc/self/mountinfo, by type name; see FileSystemRules.h). A walker that
// meets a folder on another device than its parent (a mount point) asks
// `isVirtual(fd)` with the opened folder: true means "report the folder,
// don't enter it", like a package. Load once per walk; then read-only and
// safe to share between threads.
class VirtualMounts
{
public:
    // Reads the mount table; an unreadable table leaves only the statfs test.
    static VirtualMounts load();

    // Whether the device (st_dev, or makedev(stx_dev_major, stx_dev_minor)) is
    // one of the virtual mounts of the table.
    bool containsDevice(std::uint64_t device) const;

    // Whether the open folder `fd` lies on a virtual file system: its device
    // is in the table, or its statfs type is a virtual one. One fstat and one
    // fstatfs; call it only at mount points.
    bool isVirtual(int fd) const;

private:
    std::vector<std::uint64_t> m_devices;
};

}  // namespace platform
