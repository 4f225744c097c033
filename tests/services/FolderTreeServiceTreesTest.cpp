// The trees the builder makes of small folders on disk, and what it publishes
// while it makes them. The builder runs directly on the test's thread.
#include "model/FileNameCodec.h"
#include "model/FolderTreeError.h"
#include "services/FolderTreeBuilder.h"
#include "services/FolderTreeFixture.h"
#include "support/TestSupport.h"

#include <QDataStream>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using foldertree::makeTree;
using foldertree::render;
using Phase = FolderTreeProgress::Phase;

namespace {

// One finished run: the tree, the builder's own two counters, and a copy of each published record
// in order. The counters are read from the builder after the build, so they can be compared with
// what was published.
struct Build {
    FolderInfo tree;
    qint64 folderCount = 0;
    qint64 processed = 0;
    std::vector<FolderTreeProgress> published;
};

Build buildTree(const QString& root, int threads = 0)
{
    Build out;
    FolderTreeBuilder::Hooks hooks;
    // Captures the local result by reference. That holds because the builder is used up within
    // this function and publishes nothing after it returns.
    hooks.publish = [&](const FolderTreeProgress& p) { out.published.push_back(p); };
    FolderTreeBuilder builder(root, QDateTime::currentDateTimeUtc(), std::make_shared<std::atomic<bool>>(false),
                              hooks, threads);
    out.tree = builder.build();
    out.folderCount = builder.folderCount();
    out.processed = builder.processedCount();
    return out;
}

QByteArray bytes(const QString& path) { return QFile::encodeName(path); }

// The last publication of the enumeration: its final counts.
const FolderTreeProgress* lastEnumerating(const Build& b)
{
    // Searches from the back, since timed counts may have been published earlier in the same
    // phase. The result points into the vector of b, so it is valid only while that Build lives
    // unchanged; null means the phase never published.
    const auto it = std::find_if(b.published.rbegin(), b.published.rend(),
                                 [](const FolderTreeProgress& p) { return p.phase == Phase::enumerating; });
    return it == b.published.rend() ? nullptr : &*it;
}

// The building-stage publications after the stage's first one, as "count:folder".
QStringList buildingCounts(const Build& b)
{
    QStringList out;
    // The stage opens with a record whose count is 0, before any folder is finished. It is skipped
    // here so that the list holds finished folders only, for example "2:s01".
    bool first = true;
    for (const FolderTreeProgress& p : b.published) {
        if (p.phase != Phase::building)
            continue;
        if (first) {
            first = false;
            continue;
        }
        out << QString::number(p.processedItems) + QLatin1Char(':') + p.currentFolder;
    }
    return out;
}

class FolderTreeTrees : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected texts group digits with commas, as in "1,001 items", so the default locale
        // is fixed instead of taken from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    QString root() const { return m_dir.path(); }

private:
    foldertree::ScratchDir m_dir;
    // A default-constructed QLocale copies the default in force at that moment. Members are built
    // before SetUp runs, so this is the earlier default that TearDown puts back.
    QLocale m_locale;
};

}  // namespace

TEST_F(FolderTreeTrees, SmallTrees)
{
    // In the tree text each node reads name, size/files, colour, and then its children in
    // brackets. The root is written as "*".
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        const char* tree;
        qint64 folders;  // N, found below the root
        qint64 items;    // the enumeration's last count
    };
    // Traces: in the dropped-folders case the listing gives a blue, b green, c teal, d orange, e
    // pink. Folders of size 0 then go, and the two empty files of a go with them, so the root
    // counts 2 files, not 4. Its 7 folders and 4 files make 11 items. In the links case each link
    // counts the length of its target: real/f 6, real 4, nowhere 7, loop 4, which with the 4 bytes
    // of real/f makes 25. The palette has twelve colours, so s12 is blue again.
    const Case cases[] = {
        {"files only", {"a=10", "b=5"}, "* 15/2 blue", 0, 2},
        {"an empty root", {}, "* 0/0 blue", 0, 0},
        {"empty folders are dropped but use up their colour",
         {"a/", "a/e1=0", "a/e2=0", "b/f=7", "c/", "d/sub/x=3", "e/e1/"},
         "* 10/2 blue [b 7/1 green, d 3/1 orange [sub 3/1 blue]]", 7, 11},
        {"colours past twelve",
         {"s00/f=100", "s01/f=101", "s02/f=102", "s03/f=103", "s04/f=104", "s05/f=105", "s06/f=106",
          "s07/f=107", "s08/f=108", "s09/f=109", "s10/f=110", "s11/f=111", "s12/f=112", "s13/f=113"},
         "* 1491/14 blue [s13 113/1 green, s12 112/1 blue, s11 111/1 cyan, s10 110/1 mint, s09 109/1 indigo, "
         "s08 108/1 brown, s07 107/1 yellow, s06 106/1 red, s05 105/1 purple, s04 104/1 pink, s03 103/1 orange, "
         "s02 102/1 teal, s01 101/1 green, s00 100/1 blue]",
         14, 28},
        {"equal sizes keep the bytewise order of the listing",
         {"b/f=5", "a/f=5", "C/f=5", "a b/f=9"},
         "* 24/4 blue [a b 9/1 teal, C 5/1 blue, a 5/1 green, b 5/1 orange]", 4, 8},
        {"hidden items appear nowhere",
         {".h=100", ".hd/f=50", ".hd/g/", "v/.x=7", "v/y=2", "v/.w/z=9"}, "* 2/1 blue [v 2/1 blue]", 1, 2},
        {"links are files of their own size and never followed",
         {"real/f=4", "lf -> real/f", "ld -> real", "broken -> nowhere", "loop -> loop"},
         "* 25/5 blue [real 4/1 blue]", 1, 6},
        {"names in any bytes",
         {"n\xfe/f=3", "n\xff/f=4", "line\nfeed/f=5", " lead and trail /f=6", "-dash/f=7", "q\"uo,te=1"},
         "* 26/6 blue [-dash 7/1 green,  lead and trail  6/1 blue, line\nfeed 5/1 teal, "
         "n\xff 4/1 pink, n\xfe 3/1 orange]",
         5, 11},
        {"a FIFO and a socket count as empty files", {"a=3", "p|", "s="}, "* 3/3 blue", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, since entries left by an earlier case would change the
        // sums and the colours.
        foldertree::ScratchDir dir;
        ASSERT_TRUE(dir.isValid());
        makeTree(dir.bytes(), c.entries);
        const Build b = buildTree(dir.path());
        // The names' own bytes: a name that is not text keeps them.
        EXPECT_EQ(FileNameCodec::encode(render(b.tree)), QByteArray(c.tree));
        EXPECT_EQ(b.folderCount, c.folders);
        // The root is processed as well but is not part of N, so the processed count ends one
        // above the total even for an empty root.
        EXPECT_EQ(b.processed, c.folders + 1);
        ASSERT_FALSE(b.published.empty());
        const FolderTreeProgress& last = b.published.back();
        EXPECT_EQ(last.phase, Phase::complete);
        EXPECT_EQ(last.totalItems, c.folders);
        EXPECT_EQ(last.processedItems, c.folders + 1);
        EXPECT_EQ(last.currentFolder, dir.path());
        // The end of the enumeration is published with its counts.
        const FolderTreeProgress* endOfEnumeration = lastEnumerating(b);
        ASSERT_NE(endOfEnumeration, nullptr);
        EXPECT_EQ(endOfEnumeration->processedItems, c.items);
        EXPECT_EQ(endOfEnumeration->currentFolder, QStringLiteral("%1 items (%2 folders)").arg(c.items).arg(c.folders));
    }
}

TEST_F(FolderTreeTrees, NamesThatAreNotTextLeadBackToTheirFolders)
{
    // The scanned folder's own name is not text either: the tree of a result
    // whose root path holds such bytes builds from that path.
    const QByteArray top = bytes(root()) + "/top\xfe";
    ASSERT_EQ(::mkdir(top.constData(), 0755), 0);
    // The colours show the bytewise listing order, bad, caf, euro and then the name starting with
    // \xf4, while the rendered order follows the sizes 5, 5, 4, 1. The tie at 5 keeps bad before
    // caf.
    makeTree(top, {"bad\xff\xfe/f=3", "bad\xff\xfe/sub\x80/g=2", "\xf4\x8e\xbe\x80/h=1", "euro\xe2\x82/i=4",
                   "caf\xc3\xa9/j=5"});
    const Build b = buildTree(FileNameCodec::decode(top));
    EXPECT_EQ(FileNameCodec::encode(render(b.tree)),
              QByteArray("* 15/5 blue [bad\xff\xfe 5/2 blue [sub\x80 2/1 blue], caf\xc3\xa9 5/1 green, "
                         "euro\xe2\x82 4/1 teal, \xf4\x8e\xbe\x80 1/1 orange]"));
    // Walks the tree with its own stack. The pointers stay valid because the tree is not changed
    // meanwhile.
    std::vector<const FolderInfo*> nodes{&b.tree};
    while (!nodes.empty()) {
        const FolderInfo* node = nodes.back();
        nodes.pop_back();
        // The stored path must encode back to the exact bytes on disk. If a single byte were lost
        // in decoding, stat would find no such folder.
        const QByteArray path = FileNameCodec::encode(node->path.toString());
        struct stat st {};
        EXPECT_EQ(::stat(path.constData(), &st), 0) << path.constData();
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << path.constData();
        for (const FolderInfo& child : node->childFolders)
            nodes.push_back(&child);
    }
}

TEST_F(FolderTreeTrees, RootWithoutSubfoldersPublishesEachStep)
{
    makeTree(bytes(root()), {"a=10", "b=5"});
    const Build b = buildTree(root());
    // Timed enumeration counts may come first; from the end of the enumeration on, the order is fixed.
    auto it = std::find_if(b.published.begin(), b.published.end(),
                           [](const auto& p) { return p.phase != Phase::enumerating; });
    // Guards the step back in the next line: it - 1 is the last enumerating record, and with no
    // such record it would lie before the start of the vector.
    ASSERT_NE(it, b.published.begin());
    const std::vector<FolderTreeProgress> tail(it - 1, b.published.end());
    ASSERT_EQ(tail.size(), 4u);
    // The root's own finishing record shows this name, whereas the records that open and close the
    // building stage show the full path.
    const QString name = FolderTreeBuilder::rootName(root());
    struct Expected {
        Phase phase;
        qint64 total;
        qint64 processed;
        QString current;
        const char* detail;
    };
    // With no subfolders the total stays 0, yet the root is still finished, which takes the
    // processed count to 1 and gives the one step between the start of the stage and its end.
    const Expected expected[] = {
        {Phase::enumerating, 0, 2, QStringLiteral("2 items (0 folders)"), "2 items found"},
        {Phase::building, 0, 0, root(), "0 folders"},
        {Phase::building, 0, 1, name, "1 folders"},
        {Phase::complete, 0, 1, root(), "1 folders processed"},
    };
    for (size_t i = 0; i < tail.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tail[i].phase, expected[i].phase);
        EXPECT_EQ(tail[i].totalItems, expected[i].total);
        EXPECT_EQ(tail[i].processedItems, expected[i].processed);
        EXPECT_EQ(tail[i].currentFolder, expected[i].current);
        EXPECT_EQ(tail[i].detailText(), QString::fromUtf8(expected[i].detail));
        EXPECT_EQ(tail[i].startTime, b.published.front().startTime);
    }
}

TEST_F(FolderTreeTrees, FourHundredFoldersPublishEverySecondOne)
{
    // 20 folders of 19 subfolders each: N = 400, so the update interval is 2.
    std::vector<std::string> entries;
    for (int g = 0; g < 20; ++g) {
        for (int s = 0; s < 19; ++s)
            entries.push_back(QStringLiteral("g%1/s%2/f=1").arg(g, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0')).toStdString());
    }
    makeTree(bytes(root()), entries);
    const Build b = buildTree(root());
    EXPECT_EQ(b.folderCount, 400);
    const QStringList counts = buildingCounts(b);
    QStringList processed;
    for (const QString& c : counts)
        processed << c.section(QLatin1Char(':'), 0, 0);
    // The 200 even counts from 2 to 400, then 401 for the root. That last one is no multiple of
    // the interval, so the root is published regardless of it.
    QStringList expected;
    for (int n = 2; n <= 400; n += 2)
        expected << QString::number(n);
    expected << QStringLiteral("401");
    EXPECT_EQ(processed, expected);
    // Each folder is finished after all of its subfolders, in name order.
    ASSERT_EQ(counts.size(), 201);
    // The folders of g00 finish as s00 = 1, s01 = 2 and so on up to s18 = 19, and then g00 itself
    // is number 20. With every second one published, 20 is the tenth entry, at index 9.
    EXPECT_EQ(counts[0], QStringLiteral("2:s01"));
    EXPECT_EQ(counts[9], QStringLiteral("20:g00"));
    EXPECT_EQ(counts.back(), QStringLiteral("401:") + FolderTreeBuilder::rootName(root()));
    EXPECT_EQ(b.tree.totalSize, 380);
}

TEST_F(FolderTreeTrees, PackageIsOneFolderWhoseInsideCountsAsFiles)
{
    makeTree(bytes(root()), {"Tool.app/f=5", "Tool.app/Contents/x=100", "Tool.app/Contents/deeper/y=7",
                             "Tool.app/.hidden=50", "plain/g=1", "sub/Deep.bundle/x=2"});
    struct stat st {};
    ASSERT_EQ(::lstat(bytes(root() + QStringLiteral("/Tool.app/Contents")).constData(), &st), 0);
    // Contents counts as one file with the size the file system reports for the folder itself.
    // That size differs between file systems, so it is read from disk instead of written down. The
    // hidden file adds nothing, and x and y inside Contents are not looked at.
    const qint64 package = 5 + qint64(st.st_size);
    const Build b = buildTree(root());
    EXPECT_EQ(render(b.tree),
              QStringLiteral("* %1/4 blue [Tool.app %2/2 blue, sub 2/1 teal [Deep.bundle 2/1 blue], plain 1/1 green]")
                  .arg(package + 3)
                  .arg(package));
    EXPECT_EQ(b.folderCount, 4);
    EXPECT_EQ(b.published.back().processedItems, 5);
    // Found: Tool.app, plain, plain/g, sub, sub/Deep.bundle; nothing inside a package.
    const FolderTreeProgress* endOfEnumeration = lastEnumerating(b);
    ASSERT_NE(endOfEnumeration, nullptr);
    EXPECT_EQ(endOfEnumeration->currentFolder, QStringLiteral("5 items (4 folders)"));
}

TEST_F(FolderTreeTrees, KernelVirtualMountIsAFolderThatIsNotEntered)
{
    foldertree::ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    makeTree(dir.bytes(), {"proc/", "z/f=4", "a.txt=4"});
    const QByteArray mountPoint = dir.bytes() + "/proc";
    // The user is checked first, so without root no mount is tried. A refused mount also skips the
    // test instead of failing it.
    if (geteuid() != 0 || ::mount("proc", mountPoint.constData(), "proc", 0, nullptr) != 0)
        GTEST_SKIP() << "mounting needs root";
    // Runs on each way out of the test, a failed ASSERT included. MNT_DETACH takes the mount out
    // of the tree at once, even if something still uses it.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }  // before the folder is removed
    } unmount{mountPoint};
    const Build b = buildTree(dir.path());
    // proc is found and uses up its colour, but holds nothing and is dropped.
    EXPECT_EQ(render(b.tree), QStringLiteral("* 8/2 blue [z 4/1 green]"));
    EXPECT_EQ(b.folderCount, 2);
    EXPECT_EQ(b.processed, 3);
    const FolderTreeProgress* endOfEnumeration = lastEnumerating(b);
    ASSERT_NE(endOfEnumeration, nullptr);
    // The four items are a.txt, proc, z and z/f. Entries of the mounted file system would raise
    // the count.
    EXPECT_EQ(endOfEnumeration->currentFolder, QStringLiteral("4 items (2 folders)"));
}

TEST_F(FolderTreeTrees, CountsInTextsAreGrouped)
{
    // 40 folders of 24 empty subfolders each and one file: N = 1000, so the update interval is 5.
    std::vector<std::string> entries{"f=1"};
    // 40 groups plus 40 * 24 = 960 subfolders make the 1000 folders, and the file f makes 1,001
    // items.
    for (int g = 0; g < 40; ++g) {
        for (int s = 0; s < 24; ++s)
            entries.push_back(QStringLiteral("g%1/s%2/").arg(g, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0')).toStdString());
    }
    makeTree(bytes(root()), entries);
    const Build b = buildTree(root());
    const FolderTreeProgress* endOfEnumeration = lastEnumerating(b);
    ASSERT_NE(endOfEnumeration, nullptr);
    EXPECT_EQ(endOfEnumeration->currentFolder, QStringLiteral("1,001 items (1,000 folders)"));
    EXPECT_EQ(endOfEnumeration->detailText(), QStringLiteral("1,001 items found"));
    const QStringList counts = buildingCounts(b);
    // 1000 / 5 = 200 published steps, and the root as number 1001 adds the last one.
    ASSERT_EQ(counts.size(), 201);
    EXPECT_EQ(counts.front(), QStringLiteral("5:s04"));
    EXPECT_EQ(counts.back(), QStringLiteral("1001:") + FolderTreeBuilder::rootName(root()));
    const FolderTreeProgress& last = b.published.back();
    EXPECT_EQ(last.detailText(), QStringLiteral("1,001 folders processed"));
    // All 1000 folders have size 0 and are dropped, which leaves the root with its own file.
    EXPECT_EQ(render(b.tree), QStringLiteral("* 1/1 blue"));
}

TEST_F(FolderTreeTrees, PackageSwappedForALinkIsNotFollowed)
{
    makeTree(bytes(root()), {"Tool.app/f=5", "elsewhere/big=1000", "plain/g=1"});
    FolderTreeBuilder::Hooks hooks;
    // This hook runs after the walk has recorded Tool.app as a package but before its content is
    // read, so the builder works from knowledge that no longer matches the disk.
    hooks.stageStarted = [&](Phase p) {
        if (p != Phase::building)
            return;
        // Between the walk and the listing of the package.
        const QByteArray package = bytes(root() + QStringLiteral("/Tool.app"));
        ASSERT_EQ(::rename(package.constData(), bytes(root() + QStringLiteral("/gone")).constData()), 0);
        // If the link were followed, the 1000 bytes of elsewhere would be counted twice. Tool.app
        // has already used up the first colour, so elsewhere stays green. The renamed folder was
        // not there during the walk and does not appear.
        ASSERT_EQ(::symlink("elsewhere", package.constData()), 0);
    };
    FolderTreeBuilder builder(root(), QDateTime::currentDateTimeUtc(), std::make_shared<std::atomic<bool>>(false),
                              hooks);
    // Tool.app, now a link, cannot be opened as a folder: it is dropped like an unreadable one.
    EXPECT_EQ(render(builder.build()).toStdString(), "* 1001/2 blue [elsewhere 1000/1 green, plain 1/1 teal]");
}

TEST_F(FolderTreeTrees, MissingRootIsOneEmptyNodeAndTheBuildCompletes)
{
    const QString missing = root() + QStringLiteral("/gone/");
    const Build b = buildTree(missing);
    // The node's path and name come without the trailing slash, while the progress record checked
    // at the end keeps the path exactly as it was passed in.
    EXPECT_EQ(render(b.tree, true), QStringLiteral("* <%1>@0 0/0 blue").arg(root() + QStringLiteral("/gone")));
    EXPECT_EQ(b.tree.name, QStringLiteral("gone"));
    EXPECT_TRUE(buildingCounts(b).isEmpty());  // an unreadable folder is not published
    ASSERT_GE(b.published.size(), 3u);
    // No finished folder is published here, so the last three records are the end of the
    // enumeration, the start of the building stage and the completion.
    EXPECT_EQ(b.published[b.published.size() - 3].currentFolder, QStringLiteral("0 items (0 folders)"));
    EXPECT_EQ(b.published.back().phase, Phase::complete);
    EXPECT_EQ(b.published.back().processedItems, 1);
    EXPECT_EQ(b.published.back().currentFolder, missing);
}

TEST_F(FolderTreeTrees, UnreadableFoldersAsAnUnprivilegedUser)
{
    makeTree(bytes(root()), {"a/secret=9", "b/f=5", "r/g=3", "r/sub/h=4", "closed/x=1"});
    testsupport::handToUnprivileged(root());
    // Mode 0 takes away all access, so the folder is still listed by its parent but cannot be
    // opened. Root would ignore such modes, hence the run as an unprivileged user below.
    ASSERT_EQ(::chmod(bytes(root() + QStringLiteral("/a")).constData(), 0), 0);
    ASSERT_EQ(::chmod(bytes(root() + QStringLiteral("/r")).constData(), 0444), 0);  // names, but no search
    ASSERT_EQ(::chmod(bytes(root() + QStringLiteral("/closed")).constData(), 0), 0);
    const QString closed = root() + QStringLiteral("/closed");

    const auto run = [](const QString& path) {
        // The callback hands its result back as bytes, so the values are written to a stream in a
        // fixed order. The decoder below has to read the same types in the same order.
        return testsupport::runUnprivileged([path] {
            const Build b = buildTree(path);
            QByteArray out;
            QDataStream stream(&out, QIODevice::WriteOnly);
            stream << render(b.tree) << b.folderCount << b.processed << buildingCounts(b);
            return out;
        });
    };
    const auto decode = [](const QByteArray& data, QString& tree, qint64& folders, qint64& processed,
                           QStringList& counts) {
        QDataStream stream(data);
        stream >> tree >> folders >> processed >> counts;
        return stream.status() == QDataStream::Ok;
    };

    QString tree;
    qint64 folders = 0;
    qint64 processed = 0;
    QStringList counts;
    ASSERT_TRUE(decode(run(root()), tree, folders, processed, counts));
    // a and closed cannot be opened, r can be listed but not examined (its
    // file is skipped, its subfolder cannot be opened): all of them empty and
    // dropped, though found and counted.
    EXPECT_EQ(tree, QStringLiteral("* 5/1 blue [b 5/1 green]"));
    EXPECT_EQ(folders, 5);
    EXPECT_EQ(processed, 6);
    // Folders finish as a 1, b 2, closed 3, r/sub 4, r 5, root 6. Those that cannot be opened
    // advance the count without a record, which leaves the gaps. r appears because it could be
    // listed, although nothing in it could be examined.
    EXPECT_EQ(counts, QStringList({QStringLiteral("2:b"), QStringLiteral("5:r"),
                                   QStringLiteral("6:") + FolderTreeBuilder::rootName(root())}));

    ASSERT_TRUE(decode(run(closed), tree, folders, processed, counts));
    EXPECT_EQ(tree, QStringLiteral("* 0/0 blue"));
    EXPECT_EQ(folders, 0);
    EXPECT_EQ(processed, 1);
    // The rule holds for the root too: it is counted as processed, but gets no record as a
    // finished folder.
    EXPECT_TRUE(counts.isEmpty());
}

TEST_F(FolderTreeTrees, ChainTenThousandFoldersDeep)
{
    // Made through descriptors: the chain's paths are far longer than PATH_MAX.
    constexpr int kDepth = 10000;
    const QString root = this->root();
    int fd = ::open(bytes(root).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < kDepth; ++i) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        // The child is opened relative to its parent's descriptor, and the parent is closed
        // afterwards. So a single short name is enough at each level, and no more than two of the
        // chain's descriptors are open at a time.
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    const int file = ::openat(fd, "f", O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "x", 1), 1);
    ::close(file);
    ::close(fd);

    Build b = buildTree(root);
    EXPECT_EQ(b.folderCount, kDepth);
    const FolderInfo* node = &b.tree;
    qint64 levels = 0;
    // Goes down in a loop, as recursion over 10,000 levels could use up the stack. The one byte at
    // the bottom must show up as the size of each folder on the way.
    while (!node->childFolders.empty()) {
        ASSERT_EQ(node->childFolders.size(), 1u);
        node = &node->childFolders.front();
        ++levels;
        ASSERT_EQ(node->depth, levels);
        ASSERT_EQ(node->totalSize, 1);
    }
    EXPECT_EQ(levels, kDepth);
    EXPECT_EQ(node->fileCount, 1);
    // Each level adds the two characters "/d" to the root's path.
    EXPECT_EQ(node->path.size(), root.size() + 2 * kDepth);

    {
        // Copying this tree, and destroying the copy at the end of the block, must both manage the
        // full depth.
        const FolderInfo copy = b.tree;
        EXPECT_EQ(copy.childFolders.front().childFolders.front().depth, 2);
    }
    // Releases the deep tree here, so its destruction is exercised before the folders on disk are
    // removed.
    b.tree = FolderInfo();

    // Taken down a level at a time (a plain recursive removal is very slow at this depth).
    fd = ::open(bytes(root).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (;;) {
        const int d = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        if (d < 0)
            break;
        ::unlinkat(d, "f", 0);
        // Moves the rest of the chain up beside d, which leaves d empty so that it can be removed.
        // The rest is then renamed to d for the next round. When there is nothing to move, the
        // bottom has been reached and the loop ends after this removal.
        const bool deeper = ::renameat(d, "d", fd, "next") == 0;
        ::close(d);
        ASSERT_EQ(::unlinkat(fd, "d", AT_REMOVEDIR), 0);
        if (!deeper || ::renameat(fd, "next", fd, "d") != 0)
            break;
    }
    ::close(fd);
}

TEST(FolderInfoDepth, CopiedAssignedAndDestroyedOnASmallStack)
{
    // A chain far deeper than a 256 KB stack could hold one frame per level of.
    constexpr int kDepth = 30000;
    bool ok = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        FolderInfo root;
        FolderInfo* node = &root;
        for (int i = 1; i <= kDepth; ++i) {
            node->childFolders.emplace_back();
            node->childFolders.back().depth = i;
            // Adding the leaf may move the vector's elements, so the pointer to the next link is
            // taken only after it. The link stays at the front and the leaf at the back.
            node->childFolders.emplace_back();  // a leaf beside each link of the chain
            node = &node->childFolders.front();
        }
        FolderInfo copy = root;
        FolderInfo assigned;
        assigned = copy;
        const FolderInfo* a = &assigned;
        int levels = 0;
        while (!a->childFolders.empty()) {
            // The level is counted up only when the node has both children. On a mismatch the
            // function returns early and ok keeps its initial false, which fails the test.
            if (a->childFolders.size() != 2 || a->childFolders.front().depth != ++levels)
                return;
            a = &a->childFolders.front();
        }
        // Copies keep the identifiers of their source, so the first child has the same id after a
        // copy and an assignment.
        ok = levels == kDepth && assigned.childFolders.front().id == root.childFolders.front().id;
        copy = std::move(assigned);  // the old tree goes here
    }));
    // Takes effect only for a thread that has not started yet.
    thread->setStackSize(256 * 1024);
    thread->start();
    // The lambda works on locals of this test by reference, so the thread must have ended before
    // ok is read.
    thread->wait();
    EXPECT_TRUE(ok);
}

TEST_F(FolderTreeTrees, SameTreeWhateverTheThreadCount)
{
    // A few hundred folders of uneven width, with equal sizes to tie the sort.
    std::vector<std::string> entries;
    // A fixed seed and unsigned arithmetic that wraps give the same sequence, and so the same
    // tree, on each run.
    quint32 state = 12345;
    const auto next = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
    std::vector<QString> folders{QString()};
    for (int i = 0; i < 300; ++i) {
        // The first entry of the list is the empty path, which stands for the root, so new folders
        // may hang from the root or from any earlier folder. A path can come up twice, but the
        // file name carries i, so the files never collide.
        const QString parent = folders[next() % folders.size()];
        const QString folder = parent + QStringLiteral("/d") + QString::number(next() % 50);
        folders.push_back(folder);
        entries.push_back((folder.mid(1) + QStringLiteral("/f") + QString::number(i) + QLatin1Char('=') +
                        QString::number(next() % 4 * 100))
                           .toStdString());
    }
    makeTree(bytes(root()), entries);
    const Build first = buildTree(root(), 1);
    const QString reference = render(first.tree, true);
    // The text has one "<" per node, so this counts nodes. It guards against a reference so small
    // that equal results would say little, since folders holding nothing but empty files are
    // dropped.
    EXPECT_GT(reference.count(QLatin1Char('<')), 100);
    // Every node has an identifier of its own, a random (version 4) UUID.
    QSet<QUuid> ids;
    for (const FolderInfo& node : first.tree.allFolders()) {
        EXPECT_EQ(node.id.version(), QUuid::Random);
        EXPECT_EQ(node.id.variant(), QUuid::DCE);
        ids.insert(node.id);
    }
    // Equal counts mean that no identifier came up twice. The identifiers are not part of the
    // rendered text, so they do not disturb the comparison below.
    EXPECT_EQ(ids.size(), qsizetype(first.tree.allFolders().size()));
    for (int threads : {2, 5, 8, 8}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(render(buildTree(root(), threads).tree, true), reference);
    }
}

TEST_F(FolderTreeTrees, CancelledAtEitherStage)
{
    makeTree(bytes(root()), {"a/f=1", "b/g=2", "b/c/h=3"});
    for (Phase stage : {Phase::enumerating, Phase::building}) {
        SCOPED_TRACE(rawValue(stage).toStdString());
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        std::vector<FolderTreeProgress> published;
        FolderTreeBuilder::Hooks hooks;
        hooks.publish = [&](const FolderTreeProgress& p) { published.push_back(p); };
        hooks.stageStarted = [&](Phase p) {
            // Cancels from inside the build at the start of the stage, so the moment is fixed and
            // needs no second thread or latch.
            if (p == stage)
                cancelled->store(true);
        };
        FolderTreeBuilder builder(root(), QDateTime::currentDateTimeUtc(), cancelled, hooks);
        try {
            builder.build();
            // Reached only if build() returns normally, which a cancelled build must not do.
            ADD_FAILURE() << "the build went on";
        } catch (const FolderTreeError& e) {
            EXPECT_EQ(e.kind(), FolderTreeError::Kind::cancelled);
            EXPECT_EQ(e.description(), QStringLiteral("Folder tree building was cancelled"));
        }
        if (stage == Phase::enumerating) {
            // The enumerating hook comes before anything is published. In the building stage the
            // opening record is already out, with a total of 3 for a, b and b/c, and nothing may
            // follow it.
            EXPECT_TRUE(published.empty());
        } else {
            ASSERT_FALSE(published.empty());
            EXPECT_EQ(published.back().phase, Phase::building);
            EXPECT_EQ(published.back().processedItems, 0);
            EXPECT_EQ(published.back().totalItems, 3);
        }
    }
}

TEST_F(FolderTreeTrees, AFolderBoundInsideItselfIsEnteredOnce)
{
    foldertree::ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    makeTree(dir.bytes(), {"a/f=4", "a/inner/", "a/deeper/g=2", "b/h=1", "b/loop/"});
    // a inside itself, and the root inside one of its own folders.
    const QByteArray binds[][2] = {{dir.bytes() + "/a", dir.bytes() + "/a/inner"},
                                   {dir.bytes(), dir.bytes() + "/b/loop"}};
    struct Unmount {
        std::vector<QByteArray> paths;
        ~Unmount()  // before the folder is removed
        {
            // Undone in reverse, so a later mount that contains an earlier one is gone first.
            for (auto it = paths.rbegin(); it != paths.rend(); ++it)
                ::umount2(it->constData(), MNT_DETACH);
        }
    } unmount;
    for (const auto& bind : binds) {
        if (geteuid() != 0 || ::mount(bind[0].constData(), bind[1].constData(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "bind mounts need root and a mount namespace that allows them: " << std::strerror(errno);
        // Recorded only after a successful mount. If the second bind is refused, the test is
        // skipped and the first one is still undone.
        unmount.paths.push_back(bind[1]);
    }
    const Build b = buildTree(dir.path());
    // Both mount points are found, hold nothing and are dropped.
    EXPECT_EQ(render(b.tree), QStringLiteral("* 7/3 blue [a 6/2 blue [deeper 2/1 blue], b 1/1 green]"));
    // a, a/deeper, a/inner, b and b/loop. Entering either mount would find the same folders again
    // and raise this count as well as the sizes.
    EXPECT_EQ(b.folderCount, 5);
    EXPECT_EQ(b.processed, 6);
}
