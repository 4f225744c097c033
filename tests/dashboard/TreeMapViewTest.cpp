/*
 * Drives the treemap widget as a user would, with a handful of made-up category totals, and checks
 * the tiles, the detail line, the shared selection, the accessibility tree and the painted pixels.
 * The interaction tests go through a small fixture that ties a selection to a shown view, so a
 * mouse event sent to the treemap area comes back as a hovered or selected category. Tile
 * rectangles are in the area's own coordinates, which is why a tile's centre can be handed
 * straight to the mouse helpers. The shadow test paints single tiles into an image and measures
 * grey levels, and the last test sends a click through a whole dashboard to see the bar chart
 * follow.
 */
#include "dashboard/TreeMapView.h"

#include "dashboard/CategoryChartView.h"
#include "dashboard/CategorySelection.h"
#include "dashboard/DashboardView.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"
#include "model/Formatting.h"
#include "support/PaletteSwitch.h"
#include "ui/BarChart.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The file count defaults to one because only the hover test passes counts of its own.
CategoryStats stat(FileCategory c, qint64 size, qint64 files = 1)
{
    CategoryStats s;
    s.category = c;
    s.totalSize = size;
    s.fileCount = files;
    return s;
}

// The selection is declared before the view because the view is built from it. Members are
// destroyed in reverse order, so the view also goes first and never outlives the selection it was
// given.
struct Card {
    CategorySelection selection;
    TreeMapView view{selection};
    explicit Card(std::vector<CategoryStats> categories, qint64 total)
    {
        // The data and the size are both in place before the window is shown, so once it is
        // exposed the tiles have been laid out for them and the mouse has something to hit.
        view.setCategories(std::move(categories), total);
        view.resize(600, 450);
        view.show();
        // A constructor cannot use ASSERT_TRUE, which returns from the function on failure, so a
        // window that never appears is recorded here and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // A category without a tile fails the test but does not stop it. The null point returned then
    // makes the QTest mouse calls fall back to the centre of the widget.
    QPoint centreOf(FileCategory c) const
    {
        for (const TreeMapCell& cell : view.cells())
            if (cell.stat.category == c)
                return cell.rect.center().toPoint();
        ADD_FAILURE() << "no tile";
        return {};
    }
    void hover(FileCategory c) { QTest::mouseMove(view.treemapArea(), centreOf(c)); }
    void click(FileCategory c) { QTest::mouseClick(view.treemapArea(), Qt::LeftButton, {}, centreOf(c)); }
};

TEST(TreeMapView, HoverShowsTheDetailLineWithoutMovingTheTreemap)
{
    // The total is 1000, so the share of code is 339 / 1000, shown below as 33.9%.
    Card c({stat(FileCategory::videos, 661, 12345), stat(FileCategory::code, 339, 3)}, 1000);
    EXPECT_FALSE(c.view.isDetailShown());
    // The geometry is compared before, during and after the hover. If the detail line took its
    // room only while shown, the treemap would change size and the tiles would shift under the
    // pointer.
    const QRect before = c.view.treemapArea()->geometry();
    c.hover(FileCategory::code);
    EXPECT_EQ(c.view.hoveredCategory(), FileCategory::code);
    ASSERT_TRUE(c.view.isDetailShown());
    const QStringList texts = c.view.detailTexts();
    EXPECT_EQ(texts.at(0), QStringLiteral("Code"));
    EXPECT_EQ(texts.at(2), QStringLiteral("3 files"));
    EXPECT_EQ(texts.at(3), QStringLiteral("33.9%"));
    EXPECT_EQ(c.view.treemapArea()->geometry(), before);

    // The leave event is sent straight to the area, so the result does not depend on where the
    // real pointer is.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(c.view.treemapArea(), &leave);
    EXPECT_FALSE(c.view.hoveredCategory());
    EXPECT_FALSE(c.view.isDetailShown());
    EXPECT_EQ(c.view.treemapArea()->geometry(), before);
}

TEST(TreeMapView, ClickSelectsTogglesAndMovesTheSelection)
{
    Card c({stat(FileCategory::videos, 600), stat(FileCategory::code, 400)}, 1000);
    c.click(FileCategory::code);
    EXPECT_EQ(c.selection.selected(), FileCategory::code);
    // Each selected flag adds 0 or 1, so a sum of one proves that the clicked tile alone is
    // marked.
    int selected = 0;
    for (const TreeMapCell& cell : c.view.cells())
        selected += cell.isSelected;
    EXPECT_EQ(selected, 1);
    // With code selected, a click on videos moves the selection there in one step, and a second
    // click on videos clears it.
    c.click(FileCategory::videos);
    EXPECT_EQ(c.selection.selected(), FileCategory::videos);
    c.click(FileCategory::videos);
    EXPECT_FALSE(c.selection.selected());
}

TEST(TreeMapView, AClickSelectsOnReleaseOverThePressedTileOnly)
{
    Card c({stat(FileCategory::videos, 600), stat(FileCategory::code, 400)}, 1000);
    QWidget* area = c.view.treemapArea();
    // A press alone selects nothing; the release over the same tile does.
    QTest::mousePress(area, Qt::LeftButton, {}, c.centreOf(FileCategory::code));
    EXPECT_FALSE(c.selection.selected());
    QTest::mouseRelease(area, Qt::LeftButton, {}, c.centreOf(FileCategory::code));
    EXPECT_EQ(c.selection.selected(), FileCategory::code);

    // Pressed on one tile, released over another or outside the tiles: nothing changes.
    struct Drag {
        const char* name;
        QPoint release;
    };
    // This point is 20 pixels to the right of the area at half its height, so no tile can lie
    // under it.
    const QPoint outside(area->width() + 20, area->height() / 2);
    // Code is still selected from the click above, which makes each wrong outcome visible:
    // counting the drag as a click on code would toggle it off, and counting it as a click on
    // videos would move the selection.
    for (const Drag& d : {Drag{"onto another tile", c.centreOf(FileCategory::videos)}, Drag{"off the treemap", outside}}) {
        QTest::mousePress(area, Qt::LeftButton, {}, c.centreOf(FileCategory::code));
        QTest::mouseMove(area, d.release);
        QTest::mouseRelease(area, Qt::LeftButton, {}, d.release);
        EXPECT_EQ(c.selection.selected(), FileCategory::code) << d.name;
    }
    // A release over a tile that was not pressed (the press began between tiles) selects nothing.
    c.selection.clear();
    QTest::mouseRelease(area, Qt::LeftButton, {}, c.centreOf(FileCategory::videos));
    EXPECT_FALSE(c.selection.selected());
    // A right click selects nothing.
    QTest::mouseClick(area, Qt::RightButton, {}, c.centreOf(FileCategory::videos));
    EXPECT_FALSE(c.selection.selected());
}

TEST(TreeMapView, TheTilesAreAccessibleElementsInTileOrder)
{
    Card c({stat(FileCategory::code, 339), stat(FileCategory::videos, 500), stat(FileCategory::images, 161)}, 1000);
    QWidget* area = c.view.treemapArea();
    // Qt keeps ownership of the interfaces it hands out, so neither this one nor the child
    // interfaces below are deleted here.
    QAccessibleInterface* map = QAccessible::queryAccessibleInterface(area);
    ASSERT_NE(map, nullptr);
    const auto& cells = c.view.cells();
    ASSERT_EQ(map->childCount(), 3);
    // The categories go in as 339, 500, 161 and are expected back by falling size: 500, 339, 161.
    // The percentage drops its fraction instead of rounding, so 339 of 1000 (33.9) reads 33 and
    // 161 of 1000 (16.1) reads 16.
    const struct {
        FileCategory category;
        const char* name;
        qint64 size;
        const char* percent;
    } expected[] = {{FileCategory::videos, "Videos category", 500, ", 50 percent"},
                    {FileCategory::code, "Code category", 339, ", 33 percent"},
                    {FileCategory::images, "Images category", 161, ", 16 percent"}};
    for (int i = 0; i < 3; ++i) {
        const auto& e = expected[i];
        QAccessibleInterface* tile = map->child(i);
        ASSERT_NE(tile, nullptr) << i;
        // The accessible children and the tiles share one index, which the geometry check below
        // relies on.
        EXPECT_EQ(cells[size_t(i)].stat.category, e.category);
        EXPECT_EQ(tile->text(QAccessible::Name), QString::fromLatin1(e.name));
        EXPECT_EQ(tile->text(QAccessible::Value), formatByteCount(e.size) + QString::fromLatin1(e.percent));
        // Tile rectangles are fractional, so the whole-pixel rectangle that encloses the tile is
        // used. Accessibility works in screen coordinates: the corner is mapped to the screen
        // while the size stays as it is.
        const QRect local = cells[size_t(i)].rect.toAlignedRect();
        EXPECT_EQ(tile->rect(), QRect(area->mapToGlobal(local.topLeft()), local.size())) << i;
        // What the tile draws inside is no element of its own.
        EXPECT_EQ(tile->childCount(), 0);
        EXPECT_EQ(tile->parent(), map);
        EXPECT_EQ(map->indexOfChild(tile), i);
        EXPECT_EQ(map->child(i), tile);  // one element per tile, kept
        // The hit test takes a screen position too, so the centre of the tile's own accessible
        // rectangle must lead back to the same element.
        EXPECT_EQ(map->childAt(tile->rect().center().x(), tile->rect().center().y()), tile);
    }
    // Three tiles have the indices 0 to 2, so index 3 is just past the end and gives null instead
    // of an element.
    EXPECT_EQ(map->child(3), nullptr);

    // The elements follow the layout: a new result gives its own tiles.
    c.view.setCategories({stat(FileCategory::audio, 10)}, 10);
    // The interface of the area stays the same across the new result while its children are
    // replaced. The one tile holds 10 of 10, hence 100 percent and a rectangle as large as the
    // area.
    ASSERT_EQ(map->childCount(), 1);
    EXPECT_EQ(map->child(0)->text(QAccessible::Name), QStringLiteral("Audio category"));
    EXPECT_TRUE(map->child(0)->text(QAccessible::Value).endsWith(QStringLiteral(", 100 percent")));
    EXPECT_EQ(map->child(0)->rect().size(), area->size());
}

TEST(TreeMapView, TheDetailDividerTakesTheSeparatorColourOfEachAppearance)
{
    // Declared before the card, so it is still there when the card's widgets are destroyed.
    PaletteSwitch appearance;
    Card c({stat(FileCategory::videos, 661), stat(FileCategory::code, 339)}, 1000);
    c.hover(FileCategory::videos);
    c.hover(FileCategory::code);
    ASSERT_TRUE(c.view.isDetailShown());
    QFrame* divider = c.view.detailDivider();
    // Each call grabs the line afresh, so it sees the palette in force at that moment. The
    // divider's geometry is used as a position within that picture.
    const auto drawn = [&] {
        const QImage line = c.view.detailLine()->grab().toImage();
        const QPoint at = divider->geometry().center();
        return line.pixelColor(at);
    };
    // Four pixels right of the divider's centre is past the thin line, which leaves the plain
    // panel to compare with.
    const auto background = [&] {
        const QImage line = c.view.detailLine()->grab().toImage();
        return line.pixelColor(divider->geometry().center() + QPoint(4, 0));
    };
    // Dark: a faint line, a little lighter than the panel, never the bright text colour.
    appearance.toDark();
    // The palette entry shows that the right colour was assigned, and the pixels show that it was
    // painted. Lightness runs from 0 to 255, so below 100 is clearly dark and above 180 in the
    // light appearance clearly light.
    EXPECT_EQ(divider->palette().color(QPalette::Window), Theme::separator());
    EXPECT_LT(drawn().lightness(), 100);
    EXPECT_GT(drawn().lightness(), background().lightness());
    // Back to light, live: a faint line a little darker than the panel.
    appearance.toLight();
    EXPECT_EQ(divider->palette().color(QPalette::Window), Theme::separator());
    EXPECT_GT(drawn().lightness(), 180);
    EXPECT_LT(drawn().lightness(), background().lightness());
}

TEST(TreeMapView, NothingToShowLeavesAnEmptyAreaAtLeast300High)
{
    // Two ways to have nothing to show: no categories at all, and categories that are all of size
    // zero with a total of zero. Both must give no tiles.
    for (const auto& [categories, total] : std::vector<std::pair<std::vector<CategoryStats>, qint64>>{
             {{}, 0}, {{stat(FileCategory::code, 0), stat(FileCategory::images, 0)}, 0}}) {
        Card c(categories, total);
        EXPECT_TRUE(c.view.cells().empty());
        EXPECT_GE(c.view.treemapArea()->height(), 300);
        // The pointer rests in the middle of the area, where a tile would be if there were one,
        // and the detail line must stay hidden.
        QTest::mouseMove(c.view.treemapArea(), c.view.treemapArea()->rect().center());
        EXPECT_FALSE(c.view.isDetailShown());
    }
}

TEST(TreeMapView, ASingleCategoryFillsTheAreaInsetByOnePoint)
{
    Card c({stat(FileCategory::audio, 10)}, 10);
    ASSERT_EQ(c.view.cells().size(), 1u);
    // The tile itself covers the whole area. The one-point inset is applied only when drawing, so
    // hit testing has no gap at the edges while the painted shape is two points narrower and
    // lower.
    const QRectF area(QPointF(0, 0), QSizeF(c.view.treemapArea()->size()));
    EXPECT_EQ(c.view.cells().front().rect, area);
    EXPECT_EQ(TreeMapCell::drawnRect(area), area.adjusted(1, 1, -1, -1));
}

TEST(TreeMapView, LabelRuleAndTexts)
{
    // Both limits are exclusive and both sides must pass: more than 60 by 40 for the symbol, more
    // than 100 by 60 for the full label. So 60 x 200 and 200 x 40 show nothing however long the
    // other side is, and 101 x 60 falls back to the symbol because its height only equals the
    // limit.
    const struct {
        QSizeF size;
        TreeMapCell::Label label;
    } cases[] = {{{61, 41}, TreeMapCell::Label::symbol}, {{101, 61}, TreeMapCell::Label::full},
                 {{60, 200}, TreeMapCell::Label::none},  {{200, 40}, TreeMapCell::Label::none},
                 {{101, 60}, TreeMapCell::Label::symbol}};
    for (const auto& k : cases)
        EXPECT_EQ(TreeMapCell::labelFor(QRectF(QPointF(0, 0), k.size)), k.label) << k.size.width();
    // An inset on both sides would turn a width of 1 into -1, so that side is left alone: x stays
    // 5 and the width 1. The height has room and shrinks from 30 to 28, starting at 6.
    EXPECT_EQ(TreeMapCell::drawnRect(QRectF(5, 5, 1, 30)), QRectF(5, 6, 1, 28));

    TreeMapCell cell{stat(FileCategory::code, 339), QRectF(0, 0, 10, 10), 1000};
    EXPECT_EQ(cell.accessibleName(), QStringLiteral("Code category"));
    EXPECT_TRUE(cell.accessibleValue().endsWith(QStringLiteral(", 33 percent")));
    // A total of zero gives a share of zero instead of a division by it.
    EXPECT_EQ(TreeMapView::detailShare(5, 0), QStringLiteral("0.0%"));
}

namespace {

// A tile painted over the window: the lower edges of its label's ink (an
// inked pixel over one without ink), how many of them have the shadow
// darkening both rows below, and the darkest shadow pixel against the fill.
struct ShadowUnderLabel {
    int edgesFadingOverTwoRows = 0;
    int edges = 0;
    int fill = 0;
    // Starts at the lightest grey, so a tile without any shaded pixel keeps 255 and still passes
    // the lower bound checked on it.
    int darkest = 255;
};

ShadowUnderLabel shadowUnderLabel(const TreeMapCell& cell, qreal hover, const QColor& backdrop)
{
    // The test's tiles start at (10, 10), so 20 extra pixels leave a margin of 10 of bare backdrop
    // on each side.
    const QSize size = cell.rect.size().toSize() + QSize(20, 20);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(backdrop);
    {
        QPainter p(&image);
        cell.paint(p, hover, 0, QRectF(QPointF(0, 0), QSizeF(size)).center());
    }
    // The fill in a corner of the tile, far from its label.
    const int fill = qGray(image.pixel(int(cell.rect.left()) + 8, int(cell.rect.top()) + 8));
    // The label is lighter than the fill and its shadow darker. The small margins of 2 and 3 grey
    // levels keep slight variations of the fill from counting as either.
    const auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) > fill + 2; };
    const auto shaded = [&](int x, int y) { return qGray(image.pixel(x, y)) < fill - 3; };
    ShadowUnderLabel out;
    // Kept so the caller can bound the shadow relative to it. With a fill of 100, the darkest
    // pixel may go down to 70 - 3 = 67.
    out.fill = fill;
    // Four pixels are left out on each side so that the tile's own border is not mistaken for ink
    // or shadow.
    const QRect inside = cell.rect.toRect().adjusted(4, 4, -4, -4);
    for (int x = inside.left(); x <= inside.right(); ++x) {
        // The loop stops two rows early because each edge looks at the two rows beneath it.
        for (int y = inside.top(); y + 2 <= inside.bottom(); ++y) {
            if (shaded(x, y))
                out.darkest = std::min(out.darkest, qGray(image.pixel(x, y)));
            // Only the last inked pixel of a vertical run is an edge. Going down, ink, shaded,
            // shaded counts as an edge that fades over two rows, while ink, shaded, fill counts as
            // an edge only.
            if (!ink(x, y) || ink(x, y + 1))
                continue;
            ++out.edges;
            if (shaded(x, y + 1) && shaded(x, y + 2))
                ++out.edgesFadingOverTwoRows;
        }
    }
    return out;
}

}  // namespace

TEST(TreeMapView, TheLabelsShadowIsSoftAndFaintInBothAppearances)
{
    PaletteSwitch appearance;
    // Light is measured first, before any switch is made, and dark second.
    for (bool dark : {false, true}) {
        if (dark)
            appearance.toDark();
        const QColor backdrop = Theme::windowBackground();
        for (qreal hover : {0.0, 1.0}) {
            // A tile with its name and size, and one with its symbol alone.
            const TreeMapCell cells[] = {
                {stat(FileCategory::videos, 8'500'000'000), QRectF(10, 10, 220, 140), 9'000'000'000},
                {stat(FileCategory::code, 3), QRectF(10, 10, 80, 50), 9},
            };
            for (const TreeMapCell& cell : cells) {
                const ShadowUnderLabel s = shadowUnderLabel(cell, hover, backdrop);
                const std::string what = std::string(dark ? "dark" : "light") + (hover > 0 ? " hovered " : " ") +
                                         std::to_string(int(cell.rect.width()));
                // A sharp copy one point down darkens the one row under an
                // edge; the blurred shadow fades over two rows under most edges.
                ASSERT_GT(s.edges, 5) << what;
                // Doubling the count tests for a strict majority without dividing: 6 of 10 edges
                // pass, 5 of 10 do not.
                EXPECT_GT(s.edgesFadingOverTwoRows * 2, s.edges) << what << ": " << s.edgesFadingOverTwoRows
                                                                  << " of " << s.edges << " edges";
                // Black at 0.3 at most over the fill.
                EXPECT_GE(s.darkest, int(s.fill * 0.7) - 3) << what << ": fill " << s.fill;
            }
        }
    }
}

TEST(TreeMapView, TheDashboardsTreemapAndBarChartShareTheSelection)
{
    // The folder is declared first and the state last, so each object is destroyed before the one
    // it depends on.
    QTemporaryDir dir;
    PersistenceService store{dir.path()};
    AppState state{AppState::Dependencies{{}, &store}};
    AnalysisResult r;
    r.rootPath = QStringLiteral("/nonexistent/x");
    r.totalSize = 1000;
    // Code comes first here although it is the smaller one, so finding images at the front below
    // proves that the treemap sorts by size.
    r.categoryBreakdown = {stat(FileCategory::code, 300), stat(FileCategory::images, 700)};
    DashboardView view(state, r);
    view.resize(1200, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    TreeMapView* treemap = view.treeMap();
    ASSERT_EQ(treemap->cells().size(), 2u);
    EXPECT_EQ(treemap->cells().front().stat.category, FileCategory::images);  // largest first
    const QPoint code = treemap->cells().back().rect.center().toPoint();
    QTest::mouseClick(treemap->treemapArea(), Qt::LeftButton, {}, code);
    EXPECT_EQ(view.categorySelection().selected(), FileCategory::code);
    // The bars stand largest first like the tiles, so index 0 is images and index 1 is the clicked
    // code.
    const auto& bars = view.categoryChart()->chart()->bars();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_LT(bars[0].opacity, bars[1].opacity);  // images dimmed, code kept
}

}  // namespace
