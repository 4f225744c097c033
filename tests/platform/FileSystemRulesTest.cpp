/*
 * Checks the rules that classify names and file systems, then the mount table of the running
 * machine. The name and type rules are pure functions tried with fixed inputs. The mount test
 * loads the table once and asks it about open descriptors and device numbers, expecting a
 * temporary folder to count as disk and /proc as virtual.
 */
#include "platform/FileSystemRules.h"
#include "platform/DirectoryHandle.h"
#include "platform/VirtualMounts.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

TEST(FileSystemRules, HiddenAndPackageNames)
{
    struct Case {
        const char* name;
        bool hidden;
        bool package;
    };
    // Package suffixes match in any case, but only at the end and after a non-empty stem:
    // "Tool.APP" counts, "notes.app.txt" and "app" do not, and ".app" is merely hidden.
    const Case cases[] = {
        {".git", true, false},       {".json", true, false},         {"visible", false, false},
        {"Mail.app", false, true},   {"Tool.APP", false, true},      {"Kit.framework", false, true},
        {"x.bundle", false, true},   {"Sound.plugin", false, true},  {"drv.kext", false, true},
        {"notes.app.txt", false, false}, {"app", false, false},      {".app", true, false},
        {"a.", false, false},        {"", false, false},             {"my app", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isHiddenName(c.name), c.hidden) << c.name;
        EXPECT_EQ(isPackageName(c.name), c.package) << c.name;
    }
}

TEST(FileSystemRules, VirtualFileSystems)
{
    EXPECT_TRUE(isVirtualFileSystemType(0x9fa0));       // proc
    EXPECT_TRUE(isVirtualFileSystemType(0x62656572));   // sysfs
    EXPECT_TRUE(isVirtualFileSystemType(0x63677270));   // cgroup2
    EXPECT_FALSE(isVirtualFileSystemType(0xef53));      // ext4
    EXPECT_FALSE(isVirtualFileSystemType(0x01021994));  // tmpfs holds real files
    for (const char* name : {"proc", "sysfs", "devtmpfs", "cgroup", "cgroup2", "debugfs", "tracefs", "securityfs",
                             "pstore", "bpf", "configfs", "fusectl"})
        EXPECT_TRUE(isVirtualFileSystemName(name)) << name;
    // File system names match exactly, case included, so "Proc" is not virtual; "fuse.sshfs" is
    // not caught by the "fusectl" entry.
    for (const char* name : {"ext4", "tmpfs", "btrfs", "xfs", "overlay", "nfs", "fuse.sshfs", "Proc"})
        EXPECT_FALSE(isVirtualFileSystemName(name)) << name;
}

TEST(VirtualMounts, TellsKernelMountsFromDiskFolders)
{
    const VirtualMounts mounts = VirtualMounts::load();
    QTemporaryDir tmp;
    DirectoryHandle disk = DirectoryHandle::openPath(QFile::encodeName(tmp.path()).constData());
    ASSERT_TRUE(disk.isOpen());
    EXPECT_FALSE(mounts.isVirtual(disk.fd()));
    struct stat st {};
    ASSERT_EQ(fstat(disk.fd(), &st), 0);
    EXPECT_FALSE(mounts.containsDevice(st.st_dev));
    // Comes after the disk checks, so those still run on a system where the skip below ends the
    // test.
    DirectoryHandle proc = DirectoryHandle::openPath("/proc");
    if (!proc.isOpen())
        GTEST_SKIP() << "no /proc here";
    EXPECT_TRUE(mounts.isVirtual(proc.fd()));
    ASSERT_EQ(fstat(proc.fd(), &st), 0);
    EXPECT_TRUE(mounts.containsDevice(st.st_dev));
}
