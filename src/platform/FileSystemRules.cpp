/*
 * Classifies names and file-system types by comparing them with fixed tables, without touching the
 * disk or keeping state. The package check looks at a name's extension, and the virtual check has
 * one table for statfs numbers and one for type names. A kind of file system known by both must be
 * added to both tables, as neither consults the other.
 */
#include "platform/FileSystemRules.h"

#include <array>

namespace platform {

namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Only `a` is lowered, so `b` must already be in lower case. Bytes outside A to Z compare as they
// are, whatever the locale.
bool equalsAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != b[i])
            return false;
    }
    return true;
}

// Keep these in lower case: an entry with a capital could never match.
constexpr std::array<std::string_view, 12> kPackageExtensions = {
    "app", "appex", "bundle", "component", "framework", "kext",
    "mdimporter", "plugin", "prefpane", "qlgenerator", "saver", "xpc",
};

// statfs magic numbers (linux/magic.h).
constexpr std::array<std::int64_t, 21> kVirtualTypes = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x6165676c,  // pstore
    0xcafe4a11,  // bpf
    0x62656570,  // configfs
    0x65735543,  // fusectl
    0x1cd1,      // devpts
    0xde5e81e4,  // efivarfs
    0x19800202,  // mqueue
    0x42494e4d,  // binfmt_misc
    0x958458f6,  // hugetlbfs
    0x0187,      // autofs
    0x6e736673,  // nsfs
    0xf97cff8c,  // selinuxfs
    0x43415d53,  // smackfs
    0x67596969,  // rpc_pipefs
};

constexpr std::array<std::string_view, 22> kVirtualNames = {
    "proc",     "sysfs",     "devtmpfs",    "cgroup",    "cgroup2", "debugfs",  "tracefs",    "securityfs",
    "pstore",   "bpf",       "configfs",    "fusectl",   "devpts",  "efivarfs", "mqueue",     "binfmt_misc",
    "hugetlbfs", "autofs",   "nsfs",        "selinuxfs", "smackfs", "rpc_pipefs",
};

}  // namespace

bool isHiddenName(std::string_view name) { return !name.empty() && name.front() == '.'; }

bool isPackageName(std::string_view name)
{
    const size_t dot = name.rfind('.');
    // A dot in front marks a hidden name, not an extension: ".app" is no package, while "Foo.APP"
    // is. For "Foo." the extension is empty and matches nothing.
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const std::string_view ext = name.substr(dot + 1);
    for (std::string_view known : kPackageExtensions) {
        if (equalsAsciiNoCase(ext, known))
            return true;
    }
    return false;
}

bool isVirtualFileSystemType(std::int64_t fType)
{
    // f_type is a signed word on some ABIs: compare the low 32 bits.
    const std::uint32_t low = std::uint32_t(fType);
    // Both sides are cut to 32 bits, so 0xf97cff8c still matches when sign extension has made it
    // 0xfffffffff97cff8c.
    for (std::int64_t known : kVirtualTypes) {
        if (std::uint32_t(known) == low)
            return true;
    }
    return false;
}

bool isVirtualFileSystemName(std::string_view typeName)
{
    for (std::string_view known : kVirtualNames) {
        if (typeName == known)
            return true;
    }
    return false;
}

}  // namespace platform
