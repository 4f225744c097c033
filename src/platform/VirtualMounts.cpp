/*
 * Reads the kernel's mount table once, keeps the device numbers of the mounts whose type name
 * counts as virtual, and answers lookups against that list. load() leaves the numbers sorted,
 * which the binary search in containsDevice() depends on. isVirtual() asks the list first and the
 * file system's own type second.
 */
#include "platform/VirtualMounts.h"

#include "platform/FileSystemRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace platform {

VirtualMounts VirtualMounts::load()
{
    VirtualMounts table;
    FILE* file = std::fopen("/proc/self/mountinfo", "re");
    if (!file)
        return table;
    char* line = nullptr;
    size_t capacity = 0;
    while (getline(&line, &capacity, file) > 0) {
        // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw"
        const std::string_view text(line);
        // The number of optional fields such as "master:1" varies, so the type is found from the "
        // - " separator and not by counting. In the example above, `type` becomes "ext3".
        const size_t separator = text.find(" - ");
        if (separator == std::string_view::npos)
            continue;
        std::string_view rest = text.substr(separator + 3);
        const std::string_view type = rest.substr(0, rest.find(' '));
        if (!isVirtualFileSystemName(type))
            continue;
        unsigned major = 0, minor = 0;
        int mountId = 0, parentId = 0;
        // The two ids are read just to get past them to "98:0".
        if (std::sscanf(line, "%d %d %u:%u", &mountId, &parentId, &major, &minor) == 4)
            table.m_devices.push_back(makedev(major, minor));
    }
    // getline() reuses and grows one buffer for all lines, so it is freed once, after the loop.
    std::free(line);
    std::fclose(file);
    std::sort(table.m_devices.begin(), table.m_devices.end());
    return table;
}

bool VirtualMounts::containsDevice(std::uint64_t device) const
{
    return std::binary_search(m_devices.begin(), m_devices.end(), device);
}

bool VirtualMounts::isVirtual(int fd) const
{
    struct stat st {};
    if (fstat(fd, &st) == 0 && containsDevice(st.st_dev))
        return true;
    struct statfs fs {};
    return fstatfs(fd, &fs) == 0 && isVirtualFileSystemType(std::int64_t(fs.f_type));
}

}  // namespace platform
