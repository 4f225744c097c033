// The folder treemap card at the root and two levels down, with the pointer
// on a tile, light and dark, and the largest-folders chart with its footer.
#include "CardBackdrop.h"
#include "DarkAppearance.h"
#include "SnapshotRegistry.h"

#include "dashboard/FolderBarChartView.h"
#include "dashboard/FolderTreeMapView.h"
#include "dashboard/FolderAnalysisRules.h"
#include "dashboard/NestedTreemapView.h"
#include "model/FolderInfo.h"
#include "ui/Theme.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// Builds one invented folder tree and pictures it in two cards: the nested treemap and the
// largest-folders chart. The tree is put together from the leaves up, so that every folder's
// totals already include what lies below it. Each registration pairs a file name and a size with a
// builder, which returns a backdrop owning its card, and for the treemap a step that acts on the
// built widget. Those steps find folders by name, and they drill before they hover, because only
// the tiles of the folder then showing can be pointed at.
const QString kRoot = QStringLiteral("/home/ada/Projects");

// A folder of `ownBytes` and `files` lying directly in it, plus its children.
FolderInfo node(const QString& path, qint64 ownBytes, qint64 files, qint64 depth, std::vector<FolderInfo> children,
                qint64& colour)
{
    FolderInfo f;
    f.path = path;
    // The name is the piece after the last slash, so "/home/ada/Projects/Media & Art" gives "Media
    // & Art". The path must not end in a slash, or the name would be empty and neither drill nor
    // hoverTile could find the folder.
    f.name = path.section(QLatin1Char('/'), -1);
    f.depth = depth;
    // The counter is shared by the whole tree. Children are arguments and so are built before this
    // body runs, which gives them lower colour numbers than their parent.
    f.color = folderColorAt(colour++);
    f.totalSize = ownBytes;
    f.fileCount = files;
    // Each child's total already covers its own subtree, so adding the direct children is enough.
    // Raw footage comes to 9.2 + 3.1 + 2.4 = 14.7 billion bytes.
    for (const FolderInfo& c : children) {
        f.totalSize += c.totalSize;
        f.fileCount += c.fileCount;
    }
    // Largest first, by total and not by own bytes, so the order written in treemapTree is not the
    // order kept. Code is listed third but its total of 4,555,200,000 puts it fifth, after Music
    // and Downloads. The sort is stable, so equal folders keep their written order.
    std::stable_sort(children.begin(), children.end(),
                     [](const FolderInfo& a, const FolderInfo& b) { return a.totalSize > b.totalSize; });
    f.childFolders = std::move(children);
    return f;
}

// A project folder: a dozen top-level folders, three and four levels deep in
// places, a name with "&", and a node_modules folder of forty packages.
FolderInfo treemapTree()
{
    // Numbers the colours across all the calls below: the packages take 0 to 39, the months 40 to
    // 51, Day 1 takes 52, and the root, built last, the highest.
    qint64 c = 0;
    const QString r = kRoot;
    std::vector<FolderInfo> packages;
    // The sizes fall with the square of the distance from the end, from 290,000,000 bytes for
    // pkg-00 to 2,180,000 for pkg-39, which gives a few large tiles and a long tail of small ones.
    for (int i = 0; i < 40; ++i) {
        const QString p = r + QStringLiteral("/Code/web-app/node_modules/pkg-%1").arg(i, 2, 10, QLatin1Char('0'));
        packages.push_back(node(p, 2'000'000 + qint64(40 - i) * (40 - i) * 180'000, 30 + i, 4, {}, c));
    }
    std::vector<FolderInfo> months;
    // The remainder scatters the sizes between 180 and 780 million bytes, so the largest-first
    // order differs from the calendar: month 8 gives 296 % 11 = 10 and is the largest, month 11
    // gives 0 and is the smallest. Months 1 and 12 tie at 420 million.
    for (int m = 1; m <= 12; ++m)
        months.push_back(node(r + QStringLiteral("/Photos/2024/%1").arg(m, 2, 10, QLatin1Char('0')),
                              180'000'000 + qint64((m * 37) % 11) * 60'000'000, 200 + m, 3, {}, c));
    return node(
        r, 120'000'000, 40, 0,
        {node(r + QStringLiteral("/Media & Art"), 812'000'000, 12, 1,
              {node(r + QStringLiteral("/Media & Art/Raw footage"), 9'200'000'000, 44, 2,
                    {node(r + QStringLiteral("/Media & Art/Raw footage/Day 1"), 3'100'000'000, 20, 3, {}, c),
                     node(r + QStringLiteral("/Media & Art/Raw footage/Day 2"), 2'400'000'000, 18, 3, {}, c)},
                    c),
               node(r + QStringLiteral("/Media & Art/Exports, final"), 3'100'000'000, 9, 2, {}, c),
               node(r + QStringLiteral("/Media & Art/Stills"), 900'000'000, 300, 2, {}, c)},
              c),
         node(r + QStringLiteral("/Photos"), 400'000'000, 80, 1,
              {node(r + QStringLiteral("/Photos/2024"), 100'000'000, 20, 2, std::move(months), c),
               node(r + QStringLiteral("/Photos/2023"), 3'900'000'000, 3100, 2, {}, c)},
              c),
         node(r + QStringLiteral("/Code"), 200'000'000, 300, 1,
              {node(r + QStringLiteral("/Code/web-app"), 150'000'000, 900, 2,
                    {node(r + QStringLiteral("/Code/web-app/node_modules"), 10'000'000, 100, 3, std::move(packages), c),
                     node(r + QStringLiteral("/Code/web-app/src"), 40'000'000, 700, 3, {}, c)},
                    c),
               node(r + QStringLiteral("/Code/tools"), 90'000'000, 600, 2, {}, c)},
              c),
         node(r + QStringLiteral("/Music"), 6'400'000'000, 1940, 1, {}, c),
         node(r + QStringLiteral("/Downloads"), 4'700'000'000, 120, 1, {}, c),
         node(r + QStringLiteral("/Design"), 1'500'000'000, 31, 1, {}, c),
         node(r + QStringLiteral("/Documents"), 700'000'000, 520, 1, {}, c),
         node(r + QStringLiteral("/Archive"), 300'000'000, 12, 1, {}, c),
         node(r + QStringLiteral("/Notes"), 40'000'000, 80, 1, {}, c),
         node(r + QStringLiteral("/tmp"), 8'000'000, 5, 1, {}, c)},
        c);
}

// A backdrop in the window colour holding the cards; dark while it lives when asked.
class Backdrop : public CardBackdrop
{
public:
    explicit Backdrop(bool dark) : CardBackdrop(dark, Qt::Horizontal) {}
};

std::unique_ptr<QWidget> treemapCard(bool dark)
{
    auto backdrop = std::make_unique<Backdrop>(dark);
    // The backdrop is the card's parent and deletes it, so the raw pointer needs no cleanup and
    // the caller has only the backdrop to own.
    auto* card = new FolderTreeMapView(std::make_shared<const FolderInfo>(treemapTree()), backdrop.get());
    backdrop->layout()->addWidget(card);
    return backdrop;
}

// The pointer on the tile of the folder named `name`, inside its label row.
void hoverTile(QWidget& w, const QString& name)
{
    QCursor::setPos(QPoint(-500, -500));
    auto* treemap = w.findChild<NestedTreemapView*>();
    // The first tile of that name is taken. When none matches, no move is sent and the pointer
    // stays where it was parked above.
    for (const NestedTreemapTile& tile : treemap->tiles()) {
        if (tile.item.folder && tile.item.folder->name == name) {
            QTest::mouseMove(treemap, tile.frame.center().toPoint());
            return;
        }
    }
}

// Drills into the folders named, one after another, as double clicks would.
void drill(QWidget& w, const QStringList& names)
{
    auto* card = w.findChild<FolderTreeMapView*>();
    for (const QString& name : names) {
        // Looked up again for each name, because every step changes the current folder. Only
        // direct children are searched, and a name that is not among them leaves the card where it
        // is.
        const FolderInfo& current = *card->currentFolder();
        for (const FolderInfo& child : current.childFolders) {
            if (child.name == name) {
                // The child lives inside its parent's vector and has no allocation of its own.
                // This pointer therefore aims at the child but shares ownership with the current
                // folder's pointer, which keeps the memory around the child alive.
                card->navigateInto(std::shared_ptr<const FolderInfo>(card->currentFolder(), &child));
                break;
            }
        }
    }
}

void rootHovered(QWidget& w) { hoverTile(w, QStringLiteral("Day 1")); }

void twoDownHovered(QWidget& w)
{
    // pkg-03 lies in node_modules inside web-app, so after these two steps it is a grandchild of
    // the folder showing.
    drill(w, {QStringLiteral("Code"), QStringLiteral("web-app")});
    hoverTile(w, QStringLiteral("pkg-03"));
}

// Only the description is made during static initialisation. The widget waits inside the lambda,
// since a QWidget cannot be created before the QApplication exists.
const SnapshotRegistrar rootLight({QStringLiteral("folder-treemap-root.png"), {1000, 640},
                                   [] { return treemapCard(false); }, rootHovered});
const SnapshotRegistrar rootDark({QStringLiteral("folder-treemap-root-dark.png"), {1000, 640},
                                  [] { return treemapCard(true); }, rootHovered});
const SnapshotRegistrar rootLarge({QStringLiteral("folder-treemap-root-1200.png"), {1200, 800},
                                   [] { return treemapCard(false); },
                                   [](QWidget& w) { hoverTile(w, QStringLiteral("Music")); }});
const SnapshotRegistrar downLight({QStringLiteral("folder-treemap-two-down.png"), {1000, 640},
                                   [] { return treemapCard(false); }, twoDownHovered});
const SnapshotRegistrar downDark({QStringLiteral("folder-treemap-two-down-dark.png"), {1000, 640},
                                  [] { return treemapCard(true); }, twoDownHovered});
// The card near its minimum width, drilled into the photos: the details bar
// keeps the figures and the drill-down hint.
void narrowDrilled(QWidget& w)
{
    // No tile is hovered in this scene, so the pointer has to be moved away here instead of by
    // hoverTile.
    QCursor::setPos(QPoint(-500, -500));
    drill(w, {QStringLiteral("Photos")});
}
const SnapshotRegistrar narrowLight({QStringLiteral("folder-treemap-narrow.png"), {460, 640},
                                     [] { return treemapCard(false); }, narrowDrilled});
const SnapshotRegistrar narrowDark({QStringLiteral("folder-treemap-narrow-dark.png"), {460, 640},
                                    [] { return treemapCard(true); }, narrowDrilled});
// A "Files" tile under the pointer: the details bar names "Files" in cyan.
const SnapshotRegistrar filesHover({QStringLiteral("folder-treemap-files-hover.png"), {1000, 640},
                                    [] { return treemapCard(false); },
                                    [](QWidget& w) {
                                        // This folder has 812,000,000 bytes in 12 files of its own
                                        // beside its three subfolders.
                                        drill(w, {QStringLiteral("Media & Art")});
                                        hoverTile(w, QStringLiteral("Files"));
                                    }});

std::unique_ptr<QWidget> largestFolders(bool dark)
{
    auto backdrop = std::make_unique<Backdrop>(dark);
    const FolderInfo tree = treemapTree();
    FolderAnalysisRules::ChartFolders folders = FolderAnalysisRules::foldersForChart(tree);
    // Moving the list out leaves the count in the same struct readable. The total is that of the
    // whole tree, 47,935,200,000 bytes, not the sum of the folders charted.
    auto* card = new FolderBarChartView(std::move(folders.first), folders.count, tree.totalSize,
                                        FolderAnalysisRules::kChartFolders, backdrop.get());
    backdrop->layout()->addWidget(card);
    return backdrop;
}

const SnapshotRegistrar chartLight({QStringLiteral("folder-largest-folders.png"), {640, 620},
                                    [] { return largestFolders(false); }, {}});
const SnapshotRegistrar chartDark({QStringLiteral("folder-largest-folders-dark.png"), {640, 620},
                                   [] { return largestFolders(true); }, {}});

}  // namespace
