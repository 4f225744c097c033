#include "support/SampleResult.h"
#include "dashboard/NestedTreemapView.h"

#include "platform/WorkerThread.h"
#include "ui/AnimationSwitch.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

FolderInfo folder(const QString& path, qint64 size, std::vector<FolderInfo> children = {})
{
    FolderInfo f = testsupport::sampleFolder(path, size, std::move(children));
    f.fileCount = 1;
    return f;
}

// /r: "a" (600, holding a1 and a2), "b" (300, a leaf) and 100 bytes of its own files.
std::shared_ptr<const FolderInfo> tree()
{
    return std::make_shared<const FolderInfo>(
        folder(QStringLiteral("/r"), 1000,
               {folder(QStringLiteral("/r/a"), 600,
                       {folder(QStringLiteral("/r/a/a1"), 400), folder(QStringLiteral("/r/a/a2"), 200)}),
                folder(QStringLiteral("/r/b"), 300)}));
}

struct Shown {
    std::shared_ptr<const FolderInfo> root = tree();
    NestedTreemapView view;
    Shown()
    {
        view.resize(600, 400);
        view.setFolder(root);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    const NestedTreemapTile& tile(const QString& name)
    {
        for (const NestedTreemapTile& t : view.tiles()) {
            if (t.item.folder && t.item.folder->name == name)
                return t;
        }
        ADD_FAILURE() << "no tile " << name.toStdString();
        return view.tiles().front();
    }
    QString hovered() const { return view.hoveredFolder() ? view.hoveredFolder()->name : QString(); }
    void moveTo(const QPointF& at) { QTest::mouseMove(&view, at.toPoint()); }
};

// A point on a tile's frame outside its nested level.
QPointF border(const NestedTreemapTile& t) { return t.frame.topLeft() + QPointF(1.5, 1.5); }

TEST(NestedTreemapView, LaysOutNestedLevelsInsideTheirTiles)
{
    Shown s;
    const NestedTreemapTile& a = s.tile(QStringLiteral("a"));
    const NestedTreemapTile& a1 = s.tile(QStringLiteral("a1"));
    ASSERT_TRUE(a.showsChildren);
    EXPECT_EQ(a.childEnd - a.childBegin, 2);
    EXPECT_TRUE(a.frame.contains(a1.rect));
    EXPECT_EQ(a1.depth, 1);
    // A nested level starts at its parent's colour index plus one.
    EXPECT_EQ(a1.item.colorIndex, a.item.colorIndex + 1);
    EXPECT_TRUE(s.tile(QStringLiteral("Files")).item.isFiles);
    // The nested folder shares the tree rather than copying it.
    EXPECT_EQ(a1.item.folder.get(), &s.root->childFolders[0].childFolders[0]);
}

TEST(NestedTreemapView, HoverFollowsTheChainOfTilesUnderThePointer)
{
    Shown s;
    const QPointF onA1 = s.tile(QStringLiteral("a1")).frame.center();
    const QPointF onABorder = border(s.tile(QStringLiteral("a")));
    const QPointF onB = s.tile(QStringLiteral("b")).frame.center();

    s.moveTo(onABorder);
    EXPECT_EQ(s.hovered(), QStringLiteral("a"));
    s.moveTo(onA1);
    EXPECT_EQ(s.hovered(), QStringLiteral("a1"));
    // Back onto the parent's border: a1 was left, a never entered again.
    s.moveTo(onABorder);
    EXPECT_EQ(s.hovered(), QString());
    EXPECT_TRUE(s.view.chainAt(onABorder) == std::vector<int>{s.view.tileOf(s.tile(QStringLiteral("a")).item.id)});
    s.moveTo(onB);
    EXPECT_EQ(s.hovered(), QStringLiteral("b"));
    // Straight onto a nested tile from outside its parent: the innermost wins.
    s.moveTo(onA1);
    EXPECT_EQ(s.hovered(), QStringLiteral("a1"));
}

TEST(NestedTreemapView, DoubleClickDrillsOnlyIntoFoldersWithChildFolders)
{
    struct Case {
        const char* tile;
        bool onBorder;
        const char* drilled;
    };
    const Case cases[] = {
        {"a", true, "a"},      // a folder with child folders
        {"a1", false, ""},     // a leaf, even nested
        {"b", false, ""},      // a leaf at the outer level
        {"Files", false, ""},  // the files of the folder itself
    };
    for (const Case& c : cases) {
        Shown s;
        QSignalSpy spy(&s.view, &NestedTreemapView::navigateRequested);
        const NestedTreemapTile& t = s.tile(QString::fromLatin1(c.tile));
        QTest::mouseDClick(&s.view, Qt::LeftButton, {}, (c.onBorder ? border(t) : t.frame.center()).toPoint());
        if (*c.drilled) {
            ASSERT_EQ(spy.count(), 1) << c.tile;
            const auto folder = spy.at(0).at(0).value<std::shared_ptr<const FolderInfo>>();
            EXPECT_EQ(folder.get(), &s.root->childFolders[0]) << c.tile;
        } else {
            EXPECT_EQ(spy.count(), 0) << c.tile;
        }
    }
}

TEST(NestedTreemapView, AFolderWithoutChildrenIsOneTileThatCannotBeEntered)
{
    auto leaf = std::make_shared<const FolderInfo>(folder(QStringLiteral("/leaf"), 50));
    NestedTreemapView view;
    view.resize(300, 200);
    view.setFolder(leaf);
    view.show();
    ASSERT_EQ(view.tiles().size(), 1u);
    EXPECT_EQ(view.tiles()[0].item.folder, leaf);
    QSignalSpy spy(&view, &NestedTreemapView::navigateRequested);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(spy.count(), 0);
}

TEST(NestedTreemapView, LaysOutOncePerFolderAndSize)
{
    Shown s;
    const int first = s.view.layoutCount();
    s.moveTo(s.tile(QStringLiteral("a1")).frame.center());
    s.moveTo(s.tile(QStringLiteral("b")).frame.center());
    s.view.repaint();
    EXPECT_EQ(s.view.layoutCount(), first);
    // Another folder and back: the first layout is kept.
    auto a = std::shared_ptr<const FolderInfo>(s.root, &s.root->childFolders[0]);
    s.view.setFolder(a);
    s.view.repaint();
    s.view.setFolder(s.root);
    s.view.repaint();
    EXPECT_EQ(s.view.layoutCount(), first + 1);
    s.view.resize(500, 400);
    QTRY_VERIFY(s.view.isLaidOutAtCurrentSize());
    EXPECT_EQ(s.view.layoutCount(), first + 2);
}

TEST(NestedTreemapView, ResizingLaysOutOnceAtTheLastSize)
{
    Shown s;
    const int first = s.view.layoutCount();
    // A drag: many sizes, each painted at once.
    for (int w = 590; w >= 500; w -= 10) {
        s.view.resize(w, 400 - (600 - w) / 2);
        s.view.repaint();
    }
    EXPECT_EQ(s.view.layoutCount(), first);
    EXPECT_FALSE(s.view.isLaidOutAtCurrentSize());
    // Then one layout, at the size the drag ended at, replacing the old one.
    QTRY_VERIFY(s.view.isLaidOutAtCurrentSize());
    EXPECT_EQ(s.view.layoutCount(), first + 1);
    EXPECT_EQ(s.view.keptLayouts(), 1u);
    for (const NestedTreemapTile& t : s.view.tiles()) {
        EXPECT_LE(t.rect.right(), 500.0 + 1e-9);
        EXPECT_LE(t.rect.bottom(), 350.0 + 1e-9);
    }
}

TEST(NestedTreemapView, KeepsOneLayoutPerFolderAndAFewFolders)
{
    Shown s;
    const auto a = std::shared_ptr<const FolderInfo>(s.root, &s.root->childFolders[0]);
    const auto a1 = std::shared_ptr<const FolderInfo>(a, &a->childFolders[0]);
    const auto b = std::shared_ptr<const FolderInfo>(s.root, &s.root->childFolders[1]);
    const std::shared_ptr<const FolderInfo> folders[] = {s.root, a, a1, b};
    for (int round = 0; round < 3; ++round) {
        s.view.resize(600 - 40 * round, 400);
        for (const auto& f : folders) {
            s.view.setFolder(f);
            s.view.tiles();
        }
    }
    EXPECT_LE(s.view.keptLayouts(), 4u);
    s.view.setFolder(s.root);
    s.view.tiles();
    EXPECT_LE(s.view.keptLayouts(), 4u);
}

// A root of 30 folders of 30 folders of 30: laid out large, nearly 28,000
// tiles, a layout that is freed aside.
FolderInfo wideTree()
{
    std::vector<FolderInfo> outer;
    for (int i = 0; i < 30; ++i) {
        const QString a = QStringLiteral("/w/%1").arg(i);
        std::vector<FolderInfo> middle;
        for (int j = 0; j < 30; ++j) {
            const QString b = a + QStringLiteral("/%1").arg(j);
            std::vector<FolderInfo> inner;
            for (int k = 0; k < 30; ++k)
                inner.push_back(folder(b + QStringLiteral("/%1").arg(k), 10));
            middle.push_back(folder(b, 300, std::move(inner)));
        }
        outer.push_back(folder(a, 9000, std::move(middle)));
    }
    return folder(QStringLiteral("/w"), 270'000, std::move(outer));
}

// A large layout that goes is freed on a thread of its own, also when that
// thread ends before the window's thread has let go of it, and on the
// window's thread when the system gives no thread. Which thread freed it
// shows in the tree the layout was the last to hold.
TEST(NestedTreemapView, ALargeLayoutIsFreedOffTheWindowsThreadWhateverEndsFirst)
{
    struct Case {
        const char* name;
        bool threadStarts;
    };
    const Case cases[] = {{"a freeing thread that ends before it is let go", true}, {"no thread to be had", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::thread::id freedOn;
        bool freed = false;
        // The tree is handed over with a deleter that records its thread.
        std::shared_ptr<const FolderInfo> handed(new FolderInfo(wideTree()), [&](const FolderInfo* f) {
            freedOn = std::this_thread::get_id();
            freed = true;
            delete f;
        });
        NestedTreemapView view;
        view.resize(4000, 4000);
        view.setFolder(handed);
        ASSERT_GT(view.tiles().size(), 20'000u);
        handed.reset();
        // Four other folders push its layout out of those kept.
        const std::shared_ptr<const FolderInfo> small = tree();
        const std::shared_ptr<const FolderInfo> others[] = {
            small, std::shared_ptr<const FolderInfo>(small, &small->childFolders[0]),
            std::shared_ptr<const FolderInfo>(small, &small->childFolders[0].childFolders[0]),
            std::shared_ptr<const FolderInfo>(small, &small->childFolders[1])};
        platform::WorkerThread::setDetachWaits(true);
        if (!c.threadStarts)
            platform::WorkerThread::failStartsAfter(0);
        for (const auto& other : others) {
            view.setFolder(other);
            view.tiles();
        }
        platform::WorkerThread::failStartsAfter(-1);
        platform::WorkerThread::setDetachWaits(false);
        ASSERT_TRUE(freed);
        if (c.threadStarts)
            EXPECT_NE(freedOn, std::this_thread::get_id());
        else
            EXPECT_EQ(freedOn, std::this_thread::get_id());
    }
}

}  // namespace

namespace {

// Animations are off in tests: a hover change shows its end state at once.
TEST(NestedTreemapView, HoverChangesAtOnceWithAnimationsOff)
{
    Shown s;
    const QUuid b = s.tile(QStringLiteral("b")).item.id;
    const QUuid a1 = s.tile(QStringLiteral("a1")).item.id;
    s.moveTo(s.tile(QStringLiteral("b")).frame.center());
    EXPECT_EQ(s.view.hoverLevel(b), 1.0);
    s.moveTo(s.tile(QStringLiteral("a1")).frame.center());
    EXPECT_EQ(s.view.hoverLevel(b), 0.0);
    EXPECT_EQ(s.view.hoverLevel(a1), 1.0);
    EXPECT_FALSE(s.view.isHoverAnimating());
}

// With animations on, the tile left and the tile entered both ease, and end at
// rest and hovered.
TEST(NestedTreemapView, HoverEasesBothWaysWithAnimationsOn)
{
    Shown s;
    const QUuid b = s.tile(QStringLiteral("b")).item.id;
    const QUuid a1 = s.tile(QStringLiteral("a1")).item.id;
    s.moveTo(s.tile(QStringLiteral("b")).frame.center());
    AnimationSwitch::setEnabled(true);
    s.moveTo(s.tile(QStringLiteral("a1")).frame.center());
    // Both change over frames to come; nothing ends before the event loop runs.
    EXPECT_TRUE(s.view.isEasing(b));
    EXPECT_TRUE(s.view.isEasing(a1));
    EXPECT_FALSE(s.view.isEasing(s.tile(QStringLiteral("a")).item.id));
    // The hovered folder itself changes at once.
    EXPECT_EQ(s.hovered(), QStringLiteral("a1"));
    QTRY_VERIFY(!s.view.isHoverAnimating());
    AnimationSwitch::setEnabled(false);
    EXPECT_EQ(s.view.hoverLevel(b), 0.0);
    EXPECT_EQ(s.view.hoverLevel(a1), 1.0);
}

}  // namespace
