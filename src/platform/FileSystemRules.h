#pragma once

#include <cstdint>
#include <string_view>

// The Linux meaning of "hidden", "package" and "kernel virtual file system".
// Pure functions over names and numbers; safe from any thread.
namespace platform {

// A hidden entry: its name begins with ".". Nothing else is hidden on Linux.
bool isHiddenName(std::string_view name);

// A package: a folder shown as one item and never entered. Decided by the
// folder name's extension (the bytes after the last "."), compared without
// regard to ASCII letter case against a short table: app, appex, bundle,
// component, framework, kext, mdimporter, plugin, prefpane, qlgenerator,
// saver, xpc. Only meaningful for folders; callers ask only for folders.
bool isPackageName(std::string_view name);

// True for the `f_type` (statfs) of a kernel virtual file system whose
// contents are not disk usage: proc, sysfs, cgroup, cgroup2, debugfs,
// tracefs, securityfs, pstore, bpf, configfs, fusectl, devpts, efivarfs,
// mqueue, binfmt_misc, hugetlbfs, autofs, nsfs, selinuxfs, smackfs, rpc_pipefs.
// devtmpfs reports tmpfs' number here, so it is recognised by name instead.
bool isVirtualFileSystemType(std::int64_t fType);

// True for the file-system type name of /proc/self/mountinfo of such a
// file system ("proc", "sysfs", "devtmpfs", "cgroup2", ...).
bool isVirtualFileSystemName(std::string_view typeName);

}  // namespace platform
