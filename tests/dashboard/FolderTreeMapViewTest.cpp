#include "dashboard/FolderTreeMapView.h"

#include "dashboard/BreadcrumbNavigationView.h"
#include "dashboard/BreadcrumbPathItem.h"
#include "dashboard/FolderDetailsBar.h"
#include "dashboard/NestedTreemapView.h"
#include "model/Formatting.h"
#include "support/PaletteSwitch.h"
#include "ui/AnimationSwitch.h"
#include "ui/ElidingLabel.h"
#include "ui/Theme.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using FolderPtr = std::shared_ptr<const FolderInfo>;

FolderInfo folder(const QString& path, qint64 size, qint64 files, std::vector<FolderInfo> children = {})
{
    FolderInfo f;
    f.path = path;
    f.name = path.section(QLatin1Char('/'), -1);
    f.totalSize = size;
    f.fileCount = files;
    f.childFolders = std::move(children);
    return f;
}

// root / "Media & Art" / "Raw" / "Day 1", each large enough to drill into,
// and the root's own files.
FolderPtr tree()
{
    FolderInfo day = folder(QStringLiteral("/root/Media & Art/Raw/Day 1"), 300, 3,
                            {folder(QStringLiteral("/root/Media & Art/Raw/Day 1/clip"), 300, 3)});
    FolderInfo raw = folder(QStringLiteral("/root/Media & Art/Raw"), 500, 5, {std::move(day)});
    FolderInfo media = folder(QStringLiteral("/root/Media & Art"), 700, 9, {std::move(raw)});
    FolderInfo root =
        folder(QStringLiteral("/root"), 1000, 20, {std::move(media), folder(QStringLiteral("/root/b"), 200, 4)});
    root.color = FolderInfo::FolderColor::purple;
    return std::make_shared<const FolderInfo>(std::move(root));
}

struct Card {
    FolderPtr root = tree();
    FolderTreeMapView view{root};
    Card()
    {
        view.resize(900, 640);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    FolderPtr child(const FolderPtr& parent, size_t i) { return FolderPtr(parent, &parent->childFolders[i]); }
    // Drills root -> Media & Art -> Raw -> Day 1.
    void drillThree()
    {
        FolderPtr f = root;
        for (int i = 0; i < 3; ++i) {
            f = child(f, 0);
            view.navigateInto(f);
        }
    }
    QStringList pathNames() const
    {
        QStringList out;
        for (const FolderPtr& f : view.navigationPath())
            out << f->name;
        return out;
    }
    bool shown(QWidget* w) const { return !w->isHidden(); }
};

// A root of six subfolders, each with a folder of its own, and a long name.
FolderPtr sixSubfolders(const QString& rootName)
{
    std::vector<FolderInfo> children;
    for (int i = 0; i < 6; ++i) {
        const QString path = QStringLiteral("/data/%1/sub%2").arg(rootName).arg(i);
        children.push_back(folder(path, qint64(9'000'000'000) - qint64(i) * 1'000'000'000, 123'456,
                                  {folder(path + QStringLiteral("/inner"), 500'000'000, 1000)}));
    }
    qint64 total = 0;
    qint64 files = 0;
    for (const FolderInfo& c : children) {
        total += c.totalSize;
        files += c.fileCount;
    }
    return std::make_shared<const FolderInfo>(
        folder(QStringLiteral("/data/") + rootName, total + 1'000'000, files + 10, std::move(children)));
}

TEST(FolderTreeMapView, TheDrillDownHintShowsAtEveryWidthTheNameGivesWay)
{
    const QString longName = QStringLiteral("A rather long folder name that cannot fit beside the figures");
    // From the card's minimum width up to the width it takes in a 1200-point window and beyond.
    for (int width : {400, 440, 480, 560, 700, 1000}) {
        FolderTreeMapView view(sixSubfolders(longName));
        view.resize(width, 640);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        FolderDetailsBar* bar = view.detailsBar();
        EXPECT_TRUE(bar->isHintShown()) << width;
        EXPECT_EQ(bar->subfoldersText(), QStringLiteral("6 subfolders")) << width;
        // Nothing of the bar runs past its edge, and only the name is cut short.
        QWidget* title = nullptr;
        for (ElidingLabel* label : bar->findChildren<ElidingLabel*>()) {
            if (label->text() == longName)
                title = label->parentWidget();
        }
        ASSERT_TRUE(title);
        for (QWidget* part : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (part->isHidden())
                continue;
            EXPECT_LE(part->geometry().right(), bar->contentsRect().right()) << width;
            if (part != title) {
                EXPECT_GE(part->width(), part->sizeHint().width()) << width << " " << part->metaObject()->className();
            }
        }
        EXPECT_LE(bar->width(), view.contentsRect().width()) << width;
        // The name is what gives way.
        if (width <= 700) {
            EXPECT_TRUE(bar->isNameElided()) << width;
        }
        // Where one line cannot hold it all, the hint takes a line of its own.
        if (width == 400 || width == 1000) {
            EXPECT_EQ(bar->isHintOnSecondLine(), width == 400);
        }
    }
}

TEST(FolderTreeMapView, AnEmptyPathShowsTheRootWithoutBackRootOrBreadcrumb)
{
    Card c;
    EXPECT_FALSE(c.shown(c.view.backButton()));
    EXPECT_FALSE(c.shown(c.view.rootButton()));
    EXPECT_FALSE(c.shown(c.view.breadcrumb()));
    EXPECT_EQ(c.view.currentFolder(), c.root);
    EXPECT_EQ(c.view.treemap()->folder(), c.root);
    // The details bar speaks of the folder on show.
    FolderDetailsBar* bar = c.view.detailsBar();
    EXPECT_EQ(bar->nameText(), QStringLiteral("root"));
    EXPECT_EQ(bar->sizeText(), formatByteCount(1000));
    EXPECT_EQ(bar->filesText(), formatNumber(20) + QStringLiteral(" files"));
    EXPECT_EQ(bar->subfoldersText(), QStringLiteral("2 subfolders"));
    EXPECT_EQ(bar->hintText(), QStringLiteral("Double-click to drill down"));
    EXPECT_EQ(bar->symbolColor(), Theme::color(QStringLiteral("purple")));
}

TEST(FolderTreeMapView, BackRootAndBreadcrumbFollowThePath)
{
    Card c;
    c.view.navigateInto(c.child(c.root, 0));
    EXPECT_TRUE(c.shown(c.view.backButton()));
    EXPECT_FALSE(c.shown(c.view.rootButton()));  // only from two folders on
    ASSERT_TRUE(c.shown(c.view.breadcrumb()));
    ASSERT_EQ(c.view.breadcrumb()->items().size(), 1u);
    EXPECT_FALSE(c.view.breadcrumb()->items()[0]->button()->isEnabled());
    QTest::mouseClick(c.view.backButton(), Qt::LeftButton);
    EXPECT_TRUE(c.view.navigationPath().empty());
    EXPECT_FALSE(c.shown(c.view.breadcrumb()));

    c.drillThree();
    EXPECT_EQ(c.pathNames(), QStringList({"Media & Art", "Raw", "Day 1"}));
    EXPECT_TRUE(c.shown(c.view.rootButton()));
    const std::vector<BreadcrumbPathItem*> items = c.view.breadcrumb()->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->button()->isEnabled());
    EXPECT_TRUE(items[1]->button()->isEnabled());
    EXPECT_FALSE(items[2]->button()->isEnabled());
    // The path points into the tree it was given.
    EXPECT_EQ(c.view.navigationPath()[1].get(), &c.root->childFolders[0].childFolders[0]);

    // Choosing the first entry, from that entry's own click, keeps one folder;
    // the entry clicked lives on, reused for the shorter path.
    QTest::mouseClick(items[0]->button(), Qt::LeftButton);
    EXPECT_EQ(c.pathNames(), QStringList({"Media & Art"}));
    EXPECT_EQ(c.view.breadcrumb()->items()[0], items[0]);
    EXPECT_FALSE(c.view.breadcrumb()->items()[0]->button()->isEnabled());
    EXPECT_EQ(c.view.treemap()->folder().get(), &c.root->childFolders[0]);

    c.drillThree();
    QTest::mouseClick(c.view.breadcrumb()->rootButton(), Qt::LeftButton);
    EXPECT_TRUE(c.view.navigationPath().empty());
    c.drillThree();
    QTest::mouseClick(c.view.rootButton(), Qt::LeftButton);
    EXPECT_TRUE(c.view.navigationPath().empty());
    EXPECT_EQ(c.view.treemap()->folder(), c.root);
}

// The breadcrumb's tinted panel lies on the card: its rounded corner shows the
// card, and inside it the card's colour shows through the tint, in either
// appearance.
TEST(FolderTreeMapView, TheBreadcrumbPanelLiesOnTheCardInEitherAppearance)
{
    PaletteSwitch appearance;
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if (dark)
            appearance.toDark();
        Card c;
        c.view.navigateInto(c.child(c.root, 0));
        QWidget* row = c.view.breadcrumb()->widget();
        const QImage shot = c.view.grab().toImage();
        const QPoint origin = row->mapTo(&c.view, QPoint(0, 0));
        const QColor card = shot.pixelColor(origin + QPoint(-4, row->height() / 2));
        const QColor corner = shot.pixelColor(origin);
        const QColor inside = shot.pixelColor(origin + QPoint(2, row->height() / 2));
        EXPECT_LE(std::abs(corner.lightness() - card.lightness()), 3) << qPrintable(corner.name()) << " " << qPrintable(card.name());
        // A tint of the secondary colour at 0.1: a few steps from the card.
        EXPECT_LE(std::abs(inside.lightness() - card.lightness()), 30) << qPrintable(inside.name());
        if (dark)
            EXPECT_GE(inside.lightness(), card.lightness()) << qPrintable(inside.name());
        else
            EXPECT_LE(inside.lightness(), card.lightness()) << qPrintable(inside.name());
    }
}

TEST(FolderTreeMapView, AnAmpersandInAFolderNameIsShownAsWritten)
{
    Card c;
    c.view.navigateInto(c.child(c.root, 0));
    QToolButton* entry = c.view.breadcrumb()->items()[0]->button();
    EXPECT_EQ(entry->text(), QStringLiteral("Media && Art"));
    EXPECT_TRUE(entry->shortcut().isEmpty());
}

TEST(FolderTreeMapView, DoubleClickingANestedTileRecordsExactlyThatFolder)
{
    Card c;
    NestedTreemapView* treemap = c.view.treemap();
    // "Raw" lies nested inside "Media & Art" at the outer level.
    const NestedTreemapTile* raw = nullptr;
    for (const NestedTreemapTile& t : treemap->tiles()) {
        if (t.item.folder && t.item.folder->name == QStringLiteral("Raw"))
            raw = &t;
    }
    ASSERT_TRUE(raw);
    ASSERT_EQ(raw->depth, 1);
    const QPoint at = (raw->frame.topLeft() + QPointF(1.5, 1.5)).toPoint();
    QTest::mouseMove(treemap, at);
    QTest::mouseDClick(treemap, Qt::LeftButton, {}, at);
    EXPECT_EQ(c.pathNames(), QStringList({"Raw"}));
    QTest::mouseClick(c.view.backButton(), Qt::LeftButton);
    EXPECT_TRUE(c.view.navigationPath().empty());
}

TEST(FolderTreeMapView, AfterNavigationTheDetailsSpeakOfTheFolderShownUntilAnotherIsHovered)
{
    Card c;
    NestedTreemapView* treemap = c.view.treemap();
    const int b = treemap->tileOf(c.root->childFolders[1].id);
    ASSERT_GE(b, 0);
    QTest::mouseMove(treemap, treemap->tiles()[size_t(b)].frame.center().toPoint());
    ASSERT_TRUE(c.view.hoveredFolder());
    EXPECT_EQ(c.view.detailsBar()->nameText(), QStringLiteral("b"));

    // Navigation leaves the hovered folder as it was, and the details bar
    // speaks of the folder now shown.
    c.view.navigateInto(c.child(c.root, 0));
    ASSERT_TRUE(c.view.hoveredFolder());
    EXPECT_EQ(c.view.hoveredFolder()->name, QStringLiteral("b"));
    EXPECT_EQ(c.view.detailsBar()->nameText(), QStringLiteral("Media & Art"));
    EXPECT_EQ(c.view.detailsBar()->subfoldersText(), QStringLiteral("1 subfolders"));

    // Back, with the pointer resting: the root is described, not the folder left.
    c.view.navigateBack();
    EXPECT_EQ(c.view.detailsBar()->nameText(), QStringLiteral("root"));
    // Until the pointer moves on, here within the tile it rests on.
    const int again = treemap->tileOf(c.root->childFolders[1].id);
    QTest::mouseMove(treemap, (treemap->tiles()[size_t(again)].frame.center() + QPointF(2, 2)).toPoint());
    EXPECT_EQ(c.view.detailsBar()->nameText(), QStringLiteral("b"));

    // A double click on a tile: the folder drilled into.
    const int media = treemap->tileOf(c.root->childFolders[0].id);
    const QPoint onMedia = (treemap->tiles()[size_t(media)].frame.topLeft() + QPointF(1.5, 1.5)).toPoint();
    QTest::mouseMove(treemap, onMedia);
    QTest::mouseDClick(treemap, Qt::LeftButton, {}, onMedia);
    ASSERT_EQ(c.pathNames(), QStringList({"Media & Art"}));
    EXPECT_EQ(c.view.detailsBar()->nameText(), QStringLiteral("Media & Art"));
}

TEST(FolderTreeMapView, HoveringTheFilesTileDescribesTheFolderOwnFiles)
{
    Card c;
    NestedTreemapView* treemap = c.view.treemap();
    const NestedTreemapTile* files = nullptr;
    for (const NestedTreemapTile& t : treemap->tiles()) {
        if (t.item.isFiles && t.parent < 0)
            files = &t;
    }
    ASSERT_TRUE(files);
    QTest::mouseMove(treemap, files->frame.center().toPoint());
    FolderDetailsBar* bar = c.view.detailsBar();
    EXPECT_EQ(bar->nameText(), QStringLiteral("Files"));
    EXPECT_EQ(bar->sizeText(), formatByteCount(100));  // 1000 less 700 and 200
    EXPECT_EQ(bar->filesText(), formatNumber(7) + QStringLiteral(" files"));  // 20 less 9 and 4
    EXPECT_EQ(bar->subfoldersText(), QString());
    EXPECT_EQ(bar->hintText(), QString());
    EXPECT_EQ(bar->symbolColor(), Theme::color(QStringLiteral("cyan")));
}

// With animations off, Back, Root and the breadcrumb take their end state at
// once and draw straight.
TEST(FolderTreeMapView, NavigationChromeTakesItsEndStateAtOnceWithAnimationsOff)
{
    Card c;
    c.drillThree();
    EXPECT_FALSE(c.view.isNavigationAnimating());
    for (QWidget* w : std::initializer_list<QWidget*>{c.view.backButton(), c.view.rootButton(), c.view.breadcrumb()}) {
        EXPECT_TRUE(c.shown(w));
        EXPECT_EQ(FolderTreeMapView::opacityOf(w), 1.0);
    }
    EXPECT_EQ(c.view.breadcrumb()->maximumHeight(), QWIDGETSIZE_MAX);
}

// With animations on, they change within the navigation's animation: what
// comes fades in from nothing, what goes stays until it has faded out.
TEST(FolderTreeMapView, NavigationChromeChangesWithinTheAnimation)
{
    Card c;
    AnimationSwitch::setEnabled(true);
    c.view.navigateInto(c.child(c.root, 0));
    EXPECT_TRUE(c.view.isNavigationAnimating());
    EXPECT_TRUE(c.shown(c.view.backButton()));
    EXPECT_EQ(FolderTreeMapView::opacityOf(c.view.backButton()), 0.0);
    EXPECT_EQ(FolderTreeMapView::opacityOf(c.view.breadcrumb()), 0.0);
    EXPECT_EQ(c.view.breadcrumb()->maximumHeight(), 0);
    QTRY_VERIFY(!c.view.isNavigationAnimating());
    EXPECT_EQ(FolderTreeMapView::opacityOf(c.view.backButton()), 1.0);
    EXPECT_EQ(c.view.breadcrumb()->maximumHeight(), QWIDGETSIZE_MAX);

    // A second folder: Root and the new entry fade in.
    c.view.navigateInto(c.child(c.view.currentFolder(), 0));
    ASSERT_EQ(c.view.breadcrumb()->items().size(), 2u);
    EXPECT_EQ(FolderTreeMapView::opacityOf(c.view.rootButton()), 0.0);
    EXPECT_EQ(FolderTreeMapView::opacityOf(c.view.breadcrumb()->items()[1]), 0.0);
    EXPECT_EQ(FolderTreeMapView::opacityOf(c.view.backButton()), 1.0);
    QTRY_VERIFY(!c.view.isNavigationAnimating());

    // Back: Root and the last entry stay while they fade, then go.
    c.view.navigateBack();
    EXPECT_TRUE(c.shown(c.view.rootButton()));
    ASSERT_EQ(c.view.breadcrumb()->leavingItems().size(), 1u);
    EXPECT_TRUE(c.view.breadcrumb()->leavingItems()[0]->isVisible());
    EXPECT_EQ(FolderTreeMapView::opacityOf(c.view.rootButton()), 1.0);
    QTRY_VERIFY(!c.view.isNavigationAnimating());
    EXPECT_FALSE(c.shown(c.view.rootButton()));
    EXPECT_TRUE(c.view.breadcrumb()->leavingItems().empty());
    EXPECT_EQ(c.view.breadcrumb()->items().size(), 1u);

    // Root: Back and the breadcrumb fade out and go.
    c.view.navigateToRoot();
    EXPECT_TRUE(c.shown(c.view.breadcrumb()));
    QTRY_VERIFY(!c.view.isNavigationAnimating());
    AnimationSwitch::setEnabled(false);
    EXPECT_FALSE(c.shown(c.view.backButton()));
    EXPECT_FALSE(c.shown(c.view.breadcrumb()));
}

}  // namespace
