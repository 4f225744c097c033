// The trees the builder makes of small folders on disk, and what it publishes
// while it makes them. The builder runs directly on the test's thread.
#include "model/FolderTreeError.h"
#include "services/FolderTreeBuilder.h"
#include "services/FolderTreeFixture.h"
#include "support/TestSupport.h"

#include <QDataStream>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using foldertree::makeTree;
using foldertree::render;
using Phase = FolderTreeProgress::Phase;

namespace {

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
    hooks.publish = [&](const FolderTreeProgress& p) { out.published.push_back(p); };
    FolderTreeBuilder builder(root, QDateTime::currentDateTimeUtc(), std::make_shared<std::atomic<bool>>(false),
                              hooks, threads);
    out.tree = builder.build();
    out.folderCount = builder.folderCount();
    out.processed = builder.processedCount();
    return out;
}

QByteArray bytes(const QString& path) { return QFile::encodeName(path); }

// The building-stage publications after the stage's first one, as "count:folder".
QStringList buildingCounts(const Build& b)
{
    QStringList out;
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
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QLocale m_locale;
};

}  // namespace

TEST_F(FolderTreeTrees, SmallTrees)
{
    struct Case {
        const char* what;
        std::vector<std::string> spec;
        const char* tree;
        qint64 folders;  // N, found below the root
        qint64 items;    // the enumeration's last count
    };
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
         "n\xef\xbf\xbd 4/1 pink, n\xef\xbf\xbd 3/1 orange]",
         5, 11},
        {"a FIFO and a socket count as empty files", {"a=3", "p|", "s="}, "* 3/3 blue", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        foldertree::ScratchDir dir;
        ASSERT_TRUE(dir.isValid());
        makeTree(dir.bytes(), c.spec);
        const Build b = buildTree(dir.path());
        EXPECT_EQ(render(b.tree), QString::fromUtf8(c.tree));
        EXPECT_EQ(b.folderCount, c.folders);
        EXPECT_EQ(b.processed, c.folders + 1);
        ASSERT_FALSE(b.published.empty());
        const FolderTreeProgress& last = b.published.back();
        EXPECT_EQ(last.phase, Phase::complete);
        EXPECT_EQ(last.totalItems, c.folders);
        EXPECT_EQ(last.processedItems, c.folders + 1);
        EXPECT_EQ(last.currentFolder, dir.path());
        // The end of the enumeration is published with its counts.
        const auto endOfEnumeration = std::find_if(b.published.rbegin(), b.published.rend(), [](const auto& p) {
            return p.phase == Phase::enumerating;
        });
        ASSERT_NE(endOfEnumeration, b.published.rend());
        EXPECT_EQ(endOfEnumeration->processedItems, c.items);
        EXPECT_EQ(endOfEnumeration->currentFolder, QStringLiteral("%1 items (%2 folders)").arg(c.items).arg(c.folders));
    }
}
