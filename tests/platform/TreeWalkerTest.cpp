/*
 * Exercises the multi-threaded tree walk against real directories. The fixture lays out a small
 * tree of awkward names, and its tests walk the tree, flatten the result through forEachEntry and
 * path, and compare it with a plain recursive walk or look up single entries. The remaining tests
 * build their own data: a very deep chain, a block filled by hand with a long name, and a wide
 * tree for the progress counts. Entries and blocks are looked at through pointers into the walked
 * tree, so the tree has to outlive them.
 */
#include "platform/DirectoryListing.h"
#include "platform/TreeWalker.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::EntryKind;
using platform::TreeWalker;
using platform::WalkBlock;
using platform::WalkedTree;
using platform::WalkEntry;

namespace {

// Creates or truncates the file and fills it with the given number of bytes. It returns void
// because the ASSERT macros leave a function with a plain return; a failure there ends this helper
// but not its caller.
void touch(const std::string& path, size_t size)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    const std::string data(size, 'x');
    ASSERT_EQ(::write(fd, data.data(), data.size()), ssize_t(data.size()));
    ::close(fd);
}

// One entry copied out of a walk, so that two walks can be compared index by index. The flags hold
// the full entry flags when they come from visitAll, but just the kind when they come from
// sequentialWalk.
struct Visited {
    std::string path;
    std::uint32_t depth;
    std::uint8_t flags;
};

std::vector<Visited> visitAll(const WalkedTree& tree)
{
    std::vector<Visited> out;
    // Entries are collected in the order the tree hands them out, because that order is itself
    // under test. Returning true lets the iteration go on.
    tree.forEachEntry([&](const WalkBlock& block, std::uint32_t index, std::uint32_t depth) {
        out.push_back({tree.path(&block, index), depth, block.entries()[index].flags});
        return true;
    });
    return out;
}

// What a plain recursive walk in bytewise name order would give (names relative to root).
void sequentialWalk(const std::string& dir, const std::string& rel, std::uint32_t depth, std::vector<Visited>& out)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    platform::DirectoryListing listing;
    // The whole listing is read before the descriptor is closed, and the recursion starts after
    // that, so a deep tree does not hold one open descriptor per level.
    listing.read(fd);
    ::close(fd);
    for (size_t i = 0; i < listing.size(); ++i) {
        const std::string name(listing.name(i));
        // A folder is recorded before its contents, which gives the depth-first order that the
        // tree has to match.
        out.push_back({rel + "/" + name, depth, std::uint8_t(listing[i].kind)});
        // A folder with ".app" in its name is listed but not entered, like a package in the
        // walker. A symlink has another kind and so is not followed either.
        if (listing[i].kind == EntryKind::directory && name.find(".app") == std::string::npos)
            sequentialWalk(dir + "/" + name, rel + "/" + name, depth + 1, out);
    }
}

class TreeWalkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The root is kept as raw bytes, since some names below it are not valid UTF-8 and would
        // not survive a trip through QString.
        root = QFile::encodeName(tmp.path()).toStdString();
        // Names chosen so that creation order, inode order and name order differ.
        for (const char* d : {"zeta", "Alpha", "mid", "mid/inner", "mid/inner/deeper", "Pack.app", "Pack.app/Contents",
                              "\xff raw", "empty"})
            ASSERT_EQ(::mkdir((root + "/" + d).c_str(), 0755), 0);
        for (const char* f : {"zeta/1", "zeta/0", "Alpha/b.txt", "Alpha/a.txt", "mid/inner/deeper/x.bin", "mid/file",
                              "Pack.app/Contents/bin", "\xff raw/\xfe", "top.txt", ".hidden", "mid/.also-hidden"})
            touch(root + "/" + f, 3);
        // The target is relative to the link's own folder, so the link leads to mid inside the
        // test tree. Following it would list the contents of mid twice.
        ASSERT_EQ(::symlink("mid", (root + "/link").c_str()), 0);
    }

    // Raw names that are not UTF-8 are beyond QTemporaryDir's own removal.
    void TearDown() override { testsupport::removeTree(tmp.path()); }

    QTemporaryDir tmp;
    std::string root;
};

}  // namespace

// The expected walk has 17 entries: eight directly in the root, two in Alpha, two in mid, one each
// in inner, deeper and the folder with the raw name, and two in zeta. Hidden names and the inside
// of Pack.app are not among them.
TEST_F(TreeWalkerTest, VisitsDepthFirstInNameOrderWhateverTheThreadCount)
{
    std::vector<Visited> expected;
    // Passing the root as the relative prefix too makes the expected paths absolute, as the tree's
    // paths are. The root itself is not an entry; its children have depth 1.
    sequentialWalk(root, root, 1, expected);
    // One thread gives the plain case. 33 threads are more than the eight folders to read, so some
    // find no folder of their own.
    for (int threads : {1, 2, 8, 33}) {
        SCOPED_TRACE(threads);
        TreeWalker::Options options;
        options.threads = threads;
        // The extra slashes must be dropped from the root path, otherwise each entry's path would
        // differ from the expected one.
        const WalkedTree tree = TreeWalker::walk(root + "///", options);
        EXPECT_EQ(tree.rootPath(), root);
        const std::vector<Visited> got = visitAll(tree);
        // This has to stop the test on a mismatch, because the loop below indexes both lists by
        // the same position.
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_EQ(tree.entryCount(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].path, expected[i].path) << i;
            EXPECT_EQ(got[i].depth, expected[i].depth) << got[i].path;
            EXPECT_EQ(got[i].flags & WalkEntry::kindMask, expected[i].flags) << got[i].path;
            EXPECT_TRUE(got[i].flags & WalkEntry::hasAttributes) << got[i].path;
        }
    }
}

TEST_F(TreeWalkerTest, ReportsPackagesAndLinksWithoutEnteringThem)
{
    const WalkedTree tree = TreeWalker::walk(root, {});
    std::map<std::string, const WalkEntry*> byPath;
    tree.forEachEntry([&](const WalkBlock& block, std::uint32_t index, std::uint32_t) {
        byPath[tree.path(&block, index)] = &block.entries()[index];
        return true;
    });
    const WalkEntry* pack = byPath.at(root + "/Pack.app");
    EXPECT_TRUE(pack->isDirectory());
    EXPECT_TRUE(pack->has(WalkEntry::package));
    // A null child means that the folder was not read. An empty folder that was read has a block
    // with a count of 0 instead, as checked at the end of this test.
    EXPECT_EQ(pack->child, nullptr);
    EXPECT_FALSE(byPath.count(root + "/Pack.app/Contents"));
    const WalkEntry* link = byPath.at(root + "/link");
    EXPECT_TRUE(link->isSymlink());
    // The link's target holds a file named "file", so this path would exist if the walk had gone
    // through the link.
    EXPECT_FALSE(byPath.count(root + "/link/file"));
    EXPECT_EQ(byPath.at(root + "/top.txt")->size, 3);
    EXPECT_NE(byPath.at(root + "/top.txt")->mtimeMs, WalkEntry::kNoDate);
    EXPECT_FALSE(byPath.count(root + "/.hidden"));
    EXPECT_FALSE(byPath.count(root + "/mid/.also-hidden"));
    const WalkEntry* empty = byPath.at(root + "/empty");
    ASSERT_NE(empty->child, nullptr);
    EXPECT_EQ(empty->child->count, 0u);
}

// With a single thread the outcome is fixed: the root is read, afterFolder sets the flag, and no
// second folder is read. The tree then has just the root's block, and the entry count is that
// block's count.
TEST_F(TreeWalkerTest, StopsWhenCancelledAndReturnsWhatItFound)
{
    std::atomic<bool> cancel{false};
    TreeWalker::Options options;
    options.threads = 1;
    options.cancel = &cancel;
    int folders = 0;
    options.afterFolder = [&] {
        ++folders;
        cancel = true;
    };
    const WalkedTree tree = TreeWalker::walk(root, options);
    EXPECT_EQ(folders, 1);
    ASSERT_NE(tree.root(), nullptr);
    EXPECT_EQ(tree.blockCount(), 1u);
    EXPECT_EQ(tree.entryCount(), tree.root()->count);
}

TEST_F(TreeWalkerTest, AMissingRootGivesNoTree)
{
    const WalkedTree tree = TreeWalker::walk(root + "/nothing-here", {});
    EXPECT_EQ(tree.root(), nullptr);
    EXPECT_EQ(tree.entryCount(), 0u);
    EXPECT_TRUE(visitAll(tree).empty());
}

// The full path of the deepest folder is about 20,000 bytes, beyond what Linux takes in one path
// argument. The walk and the path building must therefore manage without passing whole paths to
// the system.
TEST(TreeWalker, ChainTenThousandFoldersDeep)
{
    // On tmpfs where there is one: ten thousand folders come and go quickly there.
    QTemporaryDir tmp(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/walker-XXXXXX")
                                                                          : QDir::tempPath() + "/walker-XXXXXX");
    const std::string base = QFile::encodeName(tmp.path()).toStdString() + "/chain";
    ASSERT_EQ(::mkdir(base.c_str(), 0755), 0);
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < 10000; ++i) {
        // Each folder is made relative to the descriptor of its parent, which keeps the path
        // argument at one character however deep the chain is.
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    ::close(fd);
    TreeWalker::Options options;
    options.threads = 4;
    const WalkedTree tree = TreeWalker::walk(base, options);
    EXPECT_EQ(tree.entryCount(), 10000u);
    std::uint32_t deepest = 0;
    const WalkBlock* lastBlock = nullptr;
    tree.forEachEntry([&](const WalkBlock& block, std::uint32_t, std::uint32_t depth) {
        deepest = std::max(deepest, depth);
        // The innermost folder is empty and contributes no entry, so the last block seen is the
        // one that lists the 10,000th "d".
        lastBlock = &block;
        return true;
    });
    EXPECT_EQ(deepest, 10000u);
    ASSERT_NE(lastBlock, nullptr);
    // Each level adds two bytes, a slash and the "d", to the length of the base path.
    EXPECT_EQ(tree.path(lastBlock, 0).size(), base.size() + 2 * 10000);
    testsupport::removeTree(QString::fromStdString(base));
}

TEST(WalkedTree, KeepsNamesLongerThan255Bytes)
{
    // 150 characters of three UTF-8 bytes each: a name NTFS or exFAT can hold,
    // though a Linux file system of its own cannot.
    std::string longName;
    for (int i = 0; i < 150; ++i)
        longName += "\xe4\xb8\x80";
    longName += ".mkv";
    // The name takes 150 * 3 + 4 = 454 bytes, and one more is reserved for the terminating zero
    // that is copied along with it.
    WalkBlock* block = WalkBlock::allocate(1, longName.size() + 1);
    WalkEntry& entry = block->entries()[0];
    entry = WalkEntry{};
    entry.nameOffset = 0;
    // The cast follows the type of the field. If that were eight bits wide, 454 would turn into
    // 198 and the name read back below would come out cut short.
    entry.nameLength = decltype(entry.nameLength)(longName.size());
    std::memcpy(const_cast<char*>(block->names()), longName.c_str(), longName.size() + 1);
    EXPECT_EQ(block->name(0), longName);
    EXPECT_EQ(WalkedTree::pathOf("/media/disk", block, 0), "/media/disk/" + longName);
    // The block was allocated by hand and belongs to no tree, so the test has to release it.
    WalkBlock::release(block);
}

TEST(TreeWalker, ProgressNeverCountsMoreFoldersThanEntries)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.bytes().toStdString();
    // Folders only, so that every entry of a block is also one of its folders.
    for (int i = 0; i < 40; ++i) {
        const std::string top = root + "/d" + std::to_string(i);
        ASSERT_EQ(::mkdir(top.c_str(), 0755), 0);
        for (int j = 0; j < 20; ++j)
            ASSERT_EQ(::mkdir((top + "/s" + std::to_string(j)).c_str(), 0755), 0);
    }
    TreeWalker::Options options;
    options.threads = 8;
    options.tickInterval = std::chrono::milliseconds(1);
    // The pause stretches the walk over several tick intervals: 840 folders at 200 microseconds
    // each, shared by 8 threads, take at least 21 ms against a tick each millisecond.
    options.afterFolder = [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); };
    std::vector<TreeWalker::Progress> ticks;
    options.tick = [&](const TreeWalker::Progress& p) { ticks.push_back(p); };
    const WalkedTree tree = TreeWalker::walk(root, options);
    // 40 top folders with 20 subfolders each give 40 * 21 = 840 entries.
    EXPECT_EQ(tree.entryCount(), 40u * 21u);
    for (const TreeWalker::Progress& p : ticks)
        EXPECT_LE(p.folders, p.entries);
}
