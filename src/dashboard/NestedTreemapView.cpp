#include "dashboard/NestedTreemapView.h"

#include "dashboard/NestedTreemapCellRules.h"
#include "dashboard/NestedTreemapLayout.h"
#include "model/Formatting.h"
#include "platform/WorkerThread.h"
#include "ui/AnimationSwitch.h"
#include "ui/DisplaySafe.h"
#include "ui/LabelShadow.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Rules = NestedTreemapCellRules;

// Side of a hit-test square: buildLayout lists in each square the tiles whose frames touch it, so
// chainAt has to look at one square only.
constexpr int kGridCell = 16;
// Layouts kept for going back, one per folder, and how many of them keep their picture.
constexpr size_t kKeptLayouts = 4;
// Beyond these, layout() drops the picture but keeps the tiles, so going further back costs a
// repaint and no new layout.
constexpr size_t kKeptPictures = 2;
// While the size changes, tiles are laid out again at most once a frame; a
// folder whose layout and picture take more than half a frame waits until the
// size has held still for three frames, and meanwhile its last picture is
// stretched to the new size.
constexpr int kFrameMs = 16;
// In nanoseconds, unlike its neighbours, because it is compared with m_lastLayoutNs, which is
// measured by nsecsElapsed().
constexpr qint64 kQuickLayoutNs = 8'000'000;
constexpr qint64 kQuietMs = 50;
// Layouts of more tiles than this are freed on a worker thread.
constexpr size_t kFreeAsideTiles = 20'000;
constexpr int kNavigationMs = 300;
constexpr double kAreaRadius = 8;
constexpr double kHoverScale = 1.01;
constexpr int kHoverMs = 100;
constexpr double kLabelInset = 4;
constexpr double kLabelTop = 3;
constexpr double kLabelSpacing = 3;
constexpr double kSymbolSize = 9;
// The label row's shadow.
constexpr double kShadowRadius = 1;
constexpr double kShadowOpacity = 0.6;
constexpr double kShadowOffset = 1;

// The system font at `px` device-independent pixels.
QFont tileFont(int px, bool medium)
{
    // The size given here does not last: the pixel size set next replaces it. QFont takes only
    // pixel sizes above zero, hence the lower limit of 1.
    QFont f = Theme::systemFont(10, medium ? QFont::Medium : QFont::Normal);
    f.setPixelSize(std::max(1, px));
    return f;
}

// Turns a font size into an index of the m_fonts arrays, which must therefore reach 11. A name in
// a rectangle 100 wide asks for 100 / 12 = 8.33 and uses entry 8.
size_t pixels(double size) { return size_t(std::clamp(int(std::lround(size)), 1, 11)); }

QColor tileColor(qint64 colorIndex)
{
    return Theme::color(colorName(folderColorAt(colorIndex)));
}

// Scales about the centre, so a frame 200 wide at a factor of 1.01 grows by 1 on the left and 1 on
// the right.
QRectF scaled(const QRectF& r, double factor)
{
    const QPointF c = r.center();
    const double w = r.width() * factor;
    const double h = r.height() * factor;
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

QPainterPath roundedPath(const QRectF& r, double radius)
{
    QPainterPath path;
    // A corner can take at most half the shorter side; small rectangles get a smaller radius.
    const double rad = std::min({radius, r.width() / 2, r.height() / 2});
    path.addRoundedRect(r, rad, rad);
    return path;
}

// Fills `r` in bands of at most 64 rows: the raster engine hands larger
// fills to helper threads and waits for them, which on a busy machine costs
// the GUI thread more than the fill itself.
constexpr int kBand = 64;

// QRect::bottom() is the last row inside the rectangle, hence the <= and the + 1. A height of 150
// is filled as 64, 64 and 22 rows.
void fillBands(QPainter& p, const QRect& r, const QColor& color)
{
    for (int top = r.top(); top <= r.bottom(); top += kBand)
        p.fillRect(QRect(r.left(), top, r.width(), std::min(kBand, r.bottom() - top + 1)), color);
}

// A tile's rounded rectangle: filled with `fill` unless that is transparent,
// with a border `width` wide inside its edge. The straight parts are whole
// pixels drawn without antialiasing and only the corners are antialiased:
// tiles cover the picture up to three times over, and antialiased paths that
// large are slow.
void paintTileShape(QPainter& p, const QRectF& frame, int radius, const QColor& fill, const QColor& border, int width)
{
    // Each edge is rounded by itself rather than the position and the size, so frames that share
    // an edge coordinate meet without a gap or an overlap. The two-point QRect includes its last
    // point, hence the - 1: edges at 1.0 and 98.6 cover 1 to 98.
    const QRect r(QPoint(int(std::lround(frame.left())), int(std::lround(frame.top()))),
                  QPoint(int(std::lround(frame.right())) - 1, int(std::lround(frame.bottom())) - 1));
    if (r.width() < 1 || r.height() < 1)
        return;
    const bool filled = fill.alpha() > 0;
    // A radius of 6 with a border of 1 needs at least 14 by 14; anything smaller is drawn with
    // square corners.
    if (r.width() < 2 * radius + 2 * width || r.height() < 2 * radius + 2 * width) {
        // Too small for corners to show.
        if (filled)
            fillBands(p, r, fill);
        // Below 4 in either direction the border would leave hardly any fill, so the tile stays
        // without one.
        if (r.width() >= 4 && r.height() >= 4) {
            // The border as four fills: a stroked rectangle costs many times more.
            p.fillRect(QRect(r.x(), r.y(), r.width(), width), border);
            p.fillRect(QRect(r.x(), r.bottom() - width + 1, r.width(), width), border);
            // The side bars leave out the rows of the top and bottom bars: the border colour may
            // be translucent, and an overlap would show as darker corners.
            fillBands(p, QRect(r.x(), r.y() + width, width, r.height() - 2 * width), border);
            fillBands(p, QRect(r.right() - width + 1, r.y() + width, width, r.height() - 2 * width), border);
        }
        return;
    }
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height(), d = 2 * radius;
    if (filled) {
        // The three fills and the four quarter discs below divide the shape between them without
        // overlapping, since a translucent fill laid twice would show.
        fillBands(p, QRect(x, y + radius, w, h - d), fill);
        p.fillRect(QRect(x + radius, y, w - d, radius), fill);
        p.fillRect(QRect(x + radius, y + h - radius, w - d, radius), fill);
    }
    p.fillRect(QRect(x + radius, y, w - d, width), border);
    p.fillRect(QRect(x + radius, y + h - width, w - d, width), border);
    fillBands(p, QRect(x, y + radius, width, h - d), border);
    fillBands(p, QRect(x + w - width, y + radius, width, h - d), border);
    // The corners: quarter discs with their arcs, top-left, top-right, bottom-right, bottom-left.
    const QRectF boxes[] = {QRectF(x, y, d, d), QRectF(x + w - d, y, d, d), QRectF(x + w - d, y + h - d, d, d),
                            QRectF(x, y + h - d, d, d)};
    // Degrees counted counter-clockwise from three o'clock, so 90 begins at the top and sweeps to
    // the left side. drawArc wants sixteenths of a degree, hence the factor of 16 below.
    const int starts[] = {90, 0, 270, 180};
    QPen arc(border, width);
    arc.setCosmetic(width == 1);
    arc.setCapStyle(Qt::FlatCap);
    // A pen is centred on its path; moving the arc in by half the width keeps the whole stroke
    // inside the edge and in line with the straight bars.
    const double inset = width / 2.0;
    for (int i = 0; i < 4; ++i) {
        if (filled) {
            QPainterPath pie(boxes[i].center());
            pie.arcTo(boxes[i], starts[i], 90);
            pie.closeSubpath();
            p.fillPath(pie, fill);
        }
        p.setPen(arc);
        p.setBrush(Qt::NoBrush);
        p.drawArc(boxes[i].adjusted(inset, inset, -inset, -inset), starts[i] * 16, 90 * 16);
    }
}

}  // namespace

NestedTreemapView::Fonts::Fonts()
{
    // Text is drawn once into a scratch image so that the font engines and
    // their glyphs are ready before the first picture of a folder is painted.
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    // Declared after the image and so destroyed before it: a painter must not outlive the image it
    // draws on.
    QPainter p(&scratch);
    const QString sample =
        QStringLiteral("Files 0123456789.,-_ bytesKMGTB abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The index is the pixel size, so entry 0 keeps its default value. The heights are stored
    // because labelRowHeight needs them for each tile that has a label and shows its children.
    for (size_t px = 1; px < name.size(); ++px) {
        name[px] = tileFont(int(px), true);
        size[px] = tileFont(int(px), false);
        nameHeight[px] = QFontMetricsF(name[px]).height();
        sizeHeight[px] = QFontMetricsF(size[px]).height();
        // nameFontSize never goes below 8 nor sizeFontSize below 7, so smaller fonts are not drawn
        // ahead.
        if (px >= 7) {
            for (const QFont& f : {name[px], size[px]}) {
                p.setFont(f);
                p.drawText(QPointF(0, 6), sample);
            }
        }
    }
}

// The height from the frame's top to the end of the label row. buildLayout starts the nested level
// below it and paintLabel centres the row's parts in it, so both must use this one method. A name
// 10.4 high with no size text gives 11 + 3 = 14.
double NestedTreemapView::labelRowHeight(const QRectF& rect) const
{
    double h = m_fonts.nameHeight[pixels(Rules::nameFontSize(rect.width()))];
    if (Rules::showsSymbol(rect, false))
        h = std::max(h, kSymbolSize);
    // The size text counts only where it is shown; rounding up below keeps the nested level clear
    // of a fractional last row.
    if (Rules::showsSize(rect))
        h = std::max(h, m_fonts.sizeHeight[pixels(Rules::sizeFontSize(rect.width()))]);
    return kLabelTop + std::ceil(h);
}

NestedTreemapView::NestedTreemapView(QWidget* parent)
    : QWidget(parent), m_hoverFrame(new QTimer(this)), m_resizeFrame(new QTimer(this)),
      m_animation(new QVariantAnimation(this))
{
    m_hoverFrame->setInterval(kFrameMs);
    connect(m_hoverFrame, &QTimer::timeout, this, &NestedTreemapView::hoverFrame);
    // A single shot that resizeEvent starts only when it is not already running, so a steady drag
    // still lets a layout through from time to time.
    m_resizeFrame->setSingleShot(true);
    m_resizeFrame->setInterval(kFrameMs);
    connect(m_resizeFrame, &QTimer::timeout, this, [this] {
        // A slow folder waits for the size to hold still; the last size wins.
        if (m_lastLayoutNs > kQuickLayoutNs && m_sinceResize.elapsed() < kQuietMs) {
            m_resizeFrame->start();
            return;
        }
        // With the flag cleared, the next paintEvent goes to layout() instead of stretching the
        // old picture.
        m_resizing = false;
        update();
    });
    setObjectName(QStringLiteral("nestedTreemap"));
    // Without tracking, Qt sends move events only while a button is held, and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The value runs from 0 to 1 and serves both as the new picture's opacity and as its way from
    // the starting rectangle to the full area.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
    // Runs when a transition reaches its end and releases the outgoing picture; a transition cut
    // short by another folder is reset by setFolder itself.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_progress = 1;
        m_previous = QImage();
        m_transition = Transition::none;
        update();
    });
}

NestedTreemapView::~NestedTreemapView() = default;

QSize NestedTreemapView::sizeHint() const { return {600, 400}; }

QSize NestedTreemapView::minimumSizeHint() const { return {100, 100}; }

bool NestedTreemapView::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

// Folders are compared by pointer, so an equal tree at another address counts as a change. Nothing
// is laid out here: update() leaves that to the next paintEvent, which keeps the call cheap for a
// folder of any size.
void NestedTreemapView::setFolder(std::shared_ptr<const FolderInfo> folder, Transition transition, const QRectF& from)
{
    if (folder == m_folder)
        return;
    // The picture on show, when there is one; a hidden treemap lays nothing out for it.
    QImage previous;
    // This search must come before m_folder is replaced, as it looks for the old folder at the
    // current size. When no such picture is found, the switch happens at once without an
    // animation.
    if (transition != Transition::none && isVisible() && AnimationSwitch::duration(kNavigationMs) > 0) {
        for (const Layout& l : m_layouts) {
            if (l.folder == m_folder && l.size == size())
                previous = l.picture;
        }
    }
    m_folder = std::move(folder);
    m_animation->stop();
    if (!previous.isNull()) {
        m_previous = previous;
        m_transition = transition;
        // Without a usable starting rectangle the zoom starts at the full area, which leaves a
        // plain cross-fade.
        m_from = from.isValid() ? from : QRectF(rect());
        m_progress = 0;
        m_animation->setDuration(AnimationSwitch::duration(kNavigationMs));
        m_animation->start();
    } else {
        m_previous = QImage();
        m_transition = Transition::none;
        m_progress = 1;
    }
    update();
}

// Only looks and never builds, unlike layout(), so paintEvent can ask it before deciding to
// stretch an old picture.
bool NestedTreemapView::isLaidOutAtCurrentSize() const
{
    return std::any_of(m_layouts.begin(), m_layouts.end(),
                       [this](const Layout& l) { return l.folder == m_folder && l.size == size(); });
}

// May build the layout first. The reference holds only until that layout is dropped from
// m_layouts, for instance after a resize or a font change.
const NestedTreemapTiles& NestedTreemapView::tiles() { return layout().tiles; }

// Returns the front of m_layouts, which is kept in order of last use with at most one layout per
// folder. A fitting layout is moved to the front by splice, which leaves references to the list's
// elements valid; otherwise a new one is built and timed. Without a folder the result has no
// tiles, so callers need not check for one.
NestedTreemapView::Layout& NestedTreemapView::layout()
{
    const QSize s = size();
    auto same = m_layouts.end();
    for (auto it = m_layouts.begin(); it != m_layouts.end(); ++it) {
        if (it->folder != m_folder)
            continue;
        if (it->size == s) {
            if (it != m_layouts.begin())
                m_layouts.splice(m_layouts.begin(), m_layouts, it);
            return m_layouts.front();
        }
        // The right folder at another size: remembered for removal while the search for an exact
        // match goes on.
        same = it;
    }
    QElapsedTimer timer;
    timer.start();
    Layout fresh;
    fresh.folder = m_folder;
    fresh.size = s;
    buildLayout(fresh);
    m_lastLayoutNs = timer.nsecsElapsed();
    ++m_layoutCount;
    // Tile indexes mean something within one layout only; the new generation tells hoveredTile to
    // search again, even if this layout takes the address of a freed one.
    ++m_layoutGeneration;
    // One layout per folder: the one at the old size goes.
    if (same != m_layouts.end())
        freeAside(m_layouts, same);
    m_layouts.push_front(std::move(fresh));
    // The end of the list is the layout unused for the longest time.
    while (m_layouts.size() > kKeptLayouts)
        freeAside(m_layouts, std::prev(m_layouts.end()));
    size_t kept = 0;
    for (Layout& l : m_layouts) {
        // Counted from the front: elements 0 and 1 keep their picture and later ones give it up,
        // to be painted again by paintEvent when they are shown.
        if (kept++ >= kKeptPictures)
            l.picture = QImage();
    }
    return m_layouts.front();
}

void NestedTreemapView::freeAside(std::list<Layout>& layouts, std::list<Layout>::iterator it)
{
    if (it->tiles.size() < kFreeAsideTiles) {
        layouts.erase(it);
        return;
    }
    // A hundred thousand tiles take milliseconds to free: a thread of its
    // own does it, or this one when the system gives none (a pooled thread
    // that cannot start would keep the tiles for ever). The body holds the
    // only reference, so the freeing thread lets go of the last one however
    // soon it ends; a body that never runs is dropped here, by start().
    auto doomed = std::make_shared<Layout>(std::move(*it));
    layouts.erase(it);
    platform::WorkerThread freer;
    if (freer.start([doomed = std::move(doomed)]() mutable { doomed.reset(); }, 256 * 1024) == 0)
        freer.detach();
}

// Fills the tile list level by level, outermost first, and then the hit-test grid. A parent
// therefore stands before its children, and siblings form the unbroken range that childBegin and
// childEnd describe; paintPicture, paintTile and chainAt depend on this order.
void NestedTreemapView::buildLayout(Layout& out)
{
    out.tiles.clear();
    if (!out.folder)
        return;
    const QRectF bounds(0, 0, std::max(out.size.width(), 0), std::max(out.size.height(), 0));

    // A member rather than a local, so its memory is reused for every level and every layout;
    // treemapItems clears it before filling it.
    std::vector<NestedTreemapItem>& items = m_scratchItems;
    auto place = [&out, &items](const QPointF& offset, qint64 depth, int parent) {
        // Grows to at least double the capacity: reserving just what each level needs could
        // reallocate, and move every tile, once per level.
        if (const size_t needed = out.tiles.size() + items.size(); needed > out.tiles.capacity())
            out.tiles.reserve(std::max(needed, 2 * out.tiles.capacity()));
        for (NestedTreemapItem& item : items) {
            NestedTreemapTile tile;
            tile.rect = item.rect.translated(offset);
            tile.frame = Rules::frame(tile.rect);
            tile.depth = depth;
            tile.parent = parent;
            tile.showsLabel = Rules::showsLabel(item.rect);
            const bool hasChildren = item.folder && !item.folder->childFolders.empty();
            tile.showsChildren = Rules::showsChildren(depth, Rules::kMaxDepth, hasChildren, item.rect);
            // Moved last, because the lines above still read the item's rectangle and folder.
            tile.item = std::move(item);
            out.tiles.push_back(std::move(tile));
        }
        items.clear();
    };
    NestedTreemapLayout::treemapItems(out.folder, bounds, 0, items);
    place(QPointF(0, 0), 0, -1);
    // Each tile's nested level goes to the end of the list, so the tiles of one
    // level stay side by side.
    for (size_t i = 0; i < out.tiles.size(); ++i) {
        if (!out.tiles[i].showsChildren)
            continue;
        // The values needed later are copied out of the tile, since place() appends to the list
        // and may move its storage; a reference held across that call would dangle. For the same
        // reason the child range is written through the index afterwards.
        const QRectF itemRect = out.tiles[i].rect;
        // Without a label the nested level begins 3 below the frame's top.
        const double label = out.tiles[i].showsLabel ? labelRowHeight(itemRect) : 0.0;
        const QRectF area = Rules::nestedArea(itemRect, label);
        const std::shared_ptr<const FolderInfo> folder = out.tiles[i].item.folder;
        // The first child folder takes the colour after its parent's: a tile with colour 4 starts
        // its nested level at 5.
        const qint64 base = saturatingAdd(out.tiles[i].item.colorIndex, 1);
        const qint64 depth = out.tiles[i].depth + 1;
        const int begin = int(out.tiles.size());
        // Each level is laid out from (0, 0), and place() shifts it to the area's corner, so all
        // tiles end up in the widget's coordinates.
        NestedTreemapLayout::treemapItems(folder, QRectF(0, 0, area.width(), area.height()), base, items);
        place(area.topLeft(), depth, int(i));
        // A level that yields no items gives equal ends, an empty range that paintTile passes
        // over.
        out.tiles[i].childBegin = begin;
        out.tiles[i].childEnd = int(out.tiles.size());
    }

    // Rounded up so a partly covered square counts: a width of 600 gives 615 / 16 = 38 columns. At
    // least one column and row always exist, so the clamps below have a valid range.
    out.columns = std::max(1, (out.size.width() + kGridCell - 1) / kGridCell);
    out.rows = std::max(1, (out.size.height() + kGridCell - 1) / kGridCell);
    out.grid.assign(size_t(out.columns) * size_t(out.rows), {});
    // Tiles are entered in list order, so the indexes in each square ascend; chainAt reads them
    // backwards to meet the tile drawn last first.
    for (size_t i = 0; i < out.tiles.size(); ++i) {
        const NestedTreemapTile& t = out.tiles[i];
        if (t.frame.width() <= 0 || t.frame.height() <= 0)
            continue;
        // Both ends are included: a frame from 1 to 99 touches columns 0 to 6. The clamp keeps
        // indexes inside the grid for frames that reach past its edge.
        const int c0 = std::clamp(int(std::floor(t.frame.left() / kGridCell)), 0, out.columns - 1);
        const int c1 = std::clamp(int(std::floor(t.frame.right() / kGridCell)), 0, out.columns - 1);
        const int r0 = std::clamp(int(std::floor(t.frame.top() / kGridCell)), 0, out.rows - 1);
        const int r1 = std::clamp(int(std::floor(t.frame.bottom() / kGridCell)), 0, out.rows - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                out.grid[size_t(r) * size_t(out.columns) + size_t(c)].push_back(int(i));
    }
}

// Lists the tiles under `point` from the outermost to the innermost. Each round looks for a child
// of the tile found last, beginning with -1 for the outermost level, and stops where no child's
// frame contains the point, such as over a label row or a gap between frames. Outside the treemap
// the chain is empty.
std::vector<int> NestedTreemapView::chainAt(const QPointF& point)
{
    std::vector<int> chain;
    Layout& l = layout();
    // Negative coordinates are refused before the conversion to int, which would round -0.5 to 0
    // and hit the first square.
    if (l.tiles.empty() || point.x() < 0 || point.y() < 0)
        return chain;
    const int c = int(point.x()) / kGridCell;
    const int r = int(point.y()) / kGridCell;
    if (c >= l.columns || r >= l.rows)
        return chain;
    const std::vector<int>& cell = l.grid[size_t(r) * size_t(l.columns) + size_t(c)];
    int parent = -1;
    for (;;) {
        // Later tiles of a level are drawn over earlier ones.
        int best = -1;
        for (auto it = cell.rbegin(); it != cell.rend(); ++it) {
            const NestedTreemapTile& t = l.tiles[size_t(*it)];
            // The square also lists tiles of other levels and other parents, so the parent has to
            // match as well as the frame.
            if (t.parent == parent && t.frame.contains(point)) {
                best = *it;
                break;
            }
        }
        if (best < 0)
            break;
        chain.push_back(best);
        parent = best;
    }
    return chain;
}

int NestedTreemapView::tileOf(const QUuid& id) { return find(layout(), id); }

// `hint` is an index that was right earlier. It is checked before use, so an outdated one costs a
// search through all tiles and never returns a wrong tile.
int NestedTreemapView::find(const Layout& l, const QUuid& id, int hint)
{
    if (id.isNull())
        return -1;
    if (hint >= 0 && size_t(hint) < l.tiles.size() && l.tiles[size_t(hint)].item.id == id)
        return hint;
    for (size_t i = 0; i < l.tiles.size(); ++i) {
        if (l.tiles[i].item.id == id)
            return int(i);
    }
    return -1;
}

// Remembers the last search, including one that found nothing. The generation alone would not do:
// going back to a kept layout builds nothing and leaves the counter unchanged, so the layout's
// address is compared too.
int NestedTreemapView::hoveredTile(const Layout& l)
{
    if (!m_hovered)
        return -1;
    if (m_hoveredGeneration != m_layoutGeneration || m_hoveredLayout != &l) {
        m_hoveredIndex = find(l, m_hovered->id);
        m_hoveredGeneration = m_layoutGeneration;
        m_hoveredLayout = &l;
    }
    return m_hoveredIndex;
}

// Compares the ids now under the pointer with those of the last move. Going from A and B to A and
// C enters C, which becomes the hovered folder; going from A and B to A alone enters nothing and
// leaves B, which clears it. Ids are compared rather than indexes because they outlast a new
// layout.
void NestedTreemapView::updateHover(const QPointF& point)
{
    const std::vector<int> chain = chainAt(point);
    const NestedTreemapTiles& t = layout().tiles;
    std::vector<QUuid> ids;
    ids.reserve(chain.size());
    for (int i : chain)
        ids.push_back(t[size_t(i)].item.id);
    bool left = false;
    for (const QUuid& id : m_chain)
        left = left || std::find(ids.begin(), ids.end(), id) == ids.end();
    int entered = -1;
    for (size_t k = 0; k < ids.size(); ++k) {
        // The chain runs inwards, so the innermost of several newly entered tiles wins.
        if (std::find(m_chain.begin(), m_chain.end(), ids[k]) == m_chain.end())
            entered = chain[k];
    }
    // Stored before setHovered emits its signal, so the chain is already up to date while
    // receivers run.
    m_chain = std::move(ids);
    // Tiles left clear the hovered folder first; a tile entered then sets it.
    if (entered >= 0)
        setHovered(t[size_t(entered)].item.folder, entered);
    else if (left)
        setHovered(nullptr, -1);
}

// `index` must be the folder's tile in the current layout, or -1 for no folder. The same id in
// another object is not skipped: the new pointer is stored and announced.
void NestedTreemapView::setHovered(const std::shared_ptr<const FolderInfo>& folder, int index)
{
    const QUuid before = m_hovered ? m_hovered->id : QUuid();
    const QUuid after = folder ? folder->id : QUuid();
    if (before == after && m_hovered == folder)
        return;
    Layout& l = layout();
    QRegion dirty;
    // Taken while m_hovered is still the old folder, because hoveredTile searches for that one.
    if (const int i = hoveredTile(l); i >= 0)
        dirty += hoverRegion(l.tiles[size_t(i)]);
    // Both fades must start before m_hovered changes: startFade takes its starting level from
    // hoverLevel, which falls back on m_hovered. Set earlier, the new folder would already count
    // as fully hovered and would not fade in.
    startFade(before, 0.0);
    startFade(after, 1.0);
    m_hovered = folder;
    // The index is already known, so the cache is filled here and the next paint needs no search.
    m_hoveredIndex = folder ? index : -1;
    m_hoveredGeneration = m_layoutGeneration;
    m_hoveredLayout = &l;
    if (index >= 0)
        dirty += hoverRegion(l.tiles[size_t(index)]);
    if (!dirty.isEmpty())
        update(dirty);
    // Emitted last, when the hover state is complete, as a receiver may call back into the
    // treemap.
    emit hoveredFolderChanged(m_hovered);
}

QRegion NestedTreemapView::hoverRegion(const NestedTreemapTile& tile) const
{
    // Covers the tile at its full hover size; the extra 2 on each side leave room for rounding and
    // antialiased edges.
    const QRect outer = scaled(tile.frame, kHoverScale).toAlignedRect().adjusted(-2, -2, 2, 2);
    if (!tile.showsChildren)
        return outer;
    // A tile showing its children changes only along its border.
    constexpr int kRing = 6;
    const QRect inner = tile.frame.toAlignedRect().adjusted(kRing, kRing, -kRing, -kRing);
    QRegion region(outer);
    // A tile too small to have an inner part is repainted whole.
    if (inner.isValid())
        region -= QRegion(inner);
    return region;
}

void NestedTreemapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A hidden treemap needs no stretching; its next paint lays out at whatever size it then has.
    if (!isVisible())
        return;
    m_resizing = true;
    // The quiet time starts again with every size change, but the frame timer below is left
    // running, or a steady drag would keep pushing it back.
    m_sinceResize.start();
    if (!m_resizeFrame->isActive())
        m_resizeFrame->start();
}

// Finds a picture of the current folder at whatever size it was painted. Null when there is none,
// in which case paintEvent lays out at once despite the resize.
const NestedTreemapView::Layout* NestedTreemapView::staleLayout() const
{
    for (const Layout& l : m_layouts) {
        if (l.folder == m_folder && !l.picture.isNull())
            return &l;
    }
    return nullptr;
}

void NestedTreemapView::mouseMoveEvent(QMouseEvent* event)
{
    updateHover(event->position());
    QWidget::mouseMoveEvent(event);
}

void NestedTreemapView::leaveEvent(QEvent* event)
{
    if (!m_chain.empty()) {
        // With the chain emptied, coming back to the same tile counts as entering it again.
        m_chain.clear();
        setHovered(nullptr, -1);
    }
    QWidget::leaveEvent(event);
}

void NestedTreemapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const std::vector<int> chain = chainAt(event->position());
    if (chain.empty() || event->button() != Qt::LeftButton)
        return;
    const NestedTreemapTile& tile = layout().tiles[size_t(chain.back())];
    // These tiles have no level to open. The click is not handed on to an enclosing tile.
    if (tile.item.isFiles || !tile.item.folder || tile.item.folder->childFolders.empty())
        return;
    // Copies: the signal's receiver may change the folder and so the tiles.
    const std::shared_ptr<const FolderInfo> folder = tile.item.folder;
    const QRectF from = tile.rect;
    emit navigateRequested(folder, from);
}

void NestedTreemapView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_fonts = Fonts();
        // Font heights enter labelRowHeight and so the place of every nested level; new pictures
        // alone would leave the tiles where the old font put them.
        m_layouts.clear();
    }
    // Colours are painted into the pictures, so a palette change needs new ones, while the tiles
    // themselves can stay.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        dropPictures();
    QWidget::changeEvent(event);
}

void NestedTreemapView::dropPictures()
{
    for (Layout& l : m_layouts)
        l.picture = QImage();
    update();
}

void NestedTreemapView::paintPicture(Layout& l) const
{
    const qreal dpr = devicePixelRatioF();
    // Has to round as paintEvent's check does, or the picture would seem outdated at each paint.
    // At a ratio of 1.5 a width of 101 becomes 152 pixels.
    const QSize pixelSize(std::max(1, int(std::ceil(l.size.width() * dpr))),
                          std::max(1, int(std::ceil(l.size.height() * dpr))));
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    // Lets the painter work in the tiles' own coordinates while it draws at full device
    // resolution.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The outermost tiles come first in the list, so the loop ends at the first nested one;
    // paintTile reaches the rest through the child ranges.
    for (size_t i = 0; i < l.tiles.size() && l.tiles[i].parent < 0; ++i)
        paintTile(p, l, int(i));
    // The area's rounded corners are cut once afterwards: painting every tile
    // through a rounded clip would cost far more.
    const QRectF whole(0, 0, l.size.width(), l.size.height());
    QPainterPath corners;
    corners.addRect(whole);
    corners = corners.subtracted(roundedPath(whole, kAreaRadius));
    // This mode erases what lies under the path; in the usual mode a transparent fill would change
    // nothing.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(corners, Qt::transparent);
    // The painter has to let go of the image before it is moved.
    p.end();
    l.picture = std::move(image);
}

// Paints a tile and then its children over it, so the translucent fills of nested levels add up.
// The recursion is shallow, as showsChildren ends it at kMaxDepth.
void NestedTreemapView::paintTile(QPainter& p, const Layout& l, int index) const
{
    const NestedTreemapTile& t = l.tiles[size_t(index)];
    const QRectF& f = t.frame;
    if (f.width() > 0 && f.height() > 0) {
        // The picture holds the resting state only; paintHover adds the hovered look over it, so
        // hovering never needs a new picture.
        const QColor fill = Theme::withAlpha(tileColor(t.item.colorIndex), Rules::fillOpacity(t.showsChildren, false));
        paintTileShape(p, f, int(Rules::cornerRadius(t.depth)), fill, QColor(0, 0, 0, 77), 1);
        if (t.showsLabel)
            paintLabel(p, t);
    }
    for (int c = t.childBegin; c < t.childEnd; ++c)
        paintTile(p, l, c);
}

void NestedTreemapView::paintLabel(QPainter& p, const NestedTreemapTile& t) const
{
    // The size rules are asked about the full rectangle, as in labelRowHeight, while the parts are
    // placed inside the smaller frame. Mixing the two could reserve room for a part that is not
    // drawn.
    const QRectF& r = t.rect;
    const QRectF& f = t.frame;
    const double rowHeight = labelRowHeight(r) - kLabelTop;
    const double top = f.top() + kLabelTop;
    const double left = f.left() + kLabelInset;
    const double right = f.right() - kLabelInset;
    if (right <= left)
        return;

    // The row's parts: the symbol, the size at the trailing edge, the name between.
    double x = left;
    QRectF symbolBox;
    if (Rules::showsSymbol(r, t.item.isFiles)) {
        symbolBox = QRectF(x, top + (rowHeight - kSymbolSize) / 2, kSymbolSize, kSymbolSize);
        x += kSymbolSize + kLabelSpacing;
    }
    // The size text takes its width first and the name gets what is left. For a folder rectangle
    // 100 wide at 0 the row runs from 5 to 95: the symbol ends at 14 and the name starts at 17,
    // and a size text 30 wide ends the name at 62.
    double nameRight = right;
    QString sizeText;
    QRectF sizeBox;
    const QFont& sizeFont = m_fonts.size[pixels(Rules::sizeFontSize(r.width()))];
    if (Rules::showsSize(r)) {
        sizeText = formatByteCount(t.item.folder ? t.item.folder->totalSize : 0);
        const double w = QFontMetricsF(sizeFont).horizontalAdvance(sizeText);
        sizeBox = QRectF(right - w, top, w, rowHeight);
        nameRight = right - w - kLabelSpacing;
    }
    const QFont& nameFont = m_fonts.name[pixels(Rules::nameFontSize(r.width()))];
    QString name;
    QRectF nameBox;
    if (nameRight > x) {
        // displaySafe is applied before shortening, so the text measured is the text drawn. With
        // no room left the name stays empty and is not drawn.
        name = QFontMetricsF(nameFont).elidedText(displaySafe(t.item.folder ? t.item.folder->name : QString()),
                                                  Qt::ElideRight, nameRight - x);
        nameBox = QRectF(x, top, nameRight - x, rowHeight);
    }
    // The row in one colour; the size text at 0.85 of it.
    auto draw = [&](QPainter& q, const QColor& color) {
        if (symbolBox.isValid())
            Symbols::paint(q, symbolBox, QStringLiteral("folder.fill"), color);
        if (!sizeText.isEmpty()) {
            q.setFont(sizeFont);
            q.setPen(Theme::withAlpha(color, 0.85 * color.alphaF()));
            q.drawText(sizeBox, Qt::AlignRight | Qt::AlignVCenter, sizeText);
        }
        if (!name.isEmpty()) {
            q.setFont(nameFont);
            q.setPen(color);
            q.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, name);
        }
    };

    // The row is drawn once, white, with its shadow: black at 0.6, blurred
    // by a radius of 1, one point down.
    LabelShadow::paint(p, QRectF(left, top, right - left, rowHeight),
                       {kShadowOpacity, kShadowRadius, QPointF(0, kShadowOffset)},
                       [&](QPainter& q) { draw(q, Qt::white); });
}

// Draws the hover over the finished picture, at `level` from 0 for resting to 1 for fully hovered.
// At 0 nothing is drawn, as the picture already shows that state.
void NestedTreemapView::paintHover(QPainter& p, const Layout& l, int index, double level) const
{
    const NestedTreemapTile& t = l.tiles[size_t(index)];
    if (t.frame.width() <= 0 || t.frame.height() <= 0 || level <= 0)
        return;
    // Scale, fill and border all move with the one hover level, 0 to 1.
    const QRectF f = scaled(t.frame, 1.0 + (kHoverScale - 1.0) * level);
    const double radius = Rules::cornerRadius(t.depth);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Over the picture's fill of 0.75 this gives a fill from 0.75 to the
    // hovered 0.9; a tile showing its children keeps its fill and gains only
    // the border.
    const double base = Rules::fillOpacity(false, false);
    const double target = base + (Rules::fillOpacity(false, true) - base) * level;
    // Solves 1 - (1 - base)(1 - over) = target for the layer to add. At full level the target is
    // 0.9, so over is 1 - 0.1 / 0.25 = 0.6; at half level the target is 0.825 and over is 0.3.
    const double over = 1.0 - (1.0 - target) / (1.0 - base);
    const QColor fill =
        t.showsChildren ? QColor(Qt::transparent) : Theme::withAlpha(tileColor(t.item.colorIndex), over);
    // The hovered border: white, 2 wide, inside the edge, over the resting one.
    paintTileShape(p, f, int(radius), fill, Theme::withAlpha(Qt::white, level), 2);
    // The added fill lies over the picture's label, so the label is drawn again on top, at its
    // resting place. A tile showing children gets no such fill and its label stays visible.
    if (!t.showsChildren && t.showsLabel)
        paintLabel(p, t);
    p.restore();
}

// A running fade decides first; without one, the hovered tile is at 1 and any other at 0, which
// are the values the fades end on.
double NestedTreemapView::hoverLevel(const QUuid& id) const
{
    for (const HoverFade& fade : m_fades) {
        if (fade.id == id)
            return fade.level();
    }
    return m_hovered && m_hovered->id == id ? 1.0 : 0.0;
}

bool NestedTreemapView::isHoverAnimating() const { return !m_fades.empty(); }

bool NestedTreemapView::isEasing(const QUuid& id) const
{
    return std::any_of(m_fades.begin(), m_fades.end(), [&id](const HoverFade& f) { return f.id == id; });
}

// Computed from elapsed time, not from counted frames, so a late frame catches up. A fade from 0
// to 1 over 100 ms stands at 0.75 after 50 ms, as OutQuad starts fast.
double NestedTreemapView::HoverFade::level() const
{
    const double t = duration > 0 ? std::clamp(double(clock.elapsed()) / duration, 0.0, 1.0) : 1.0;
    return from + (to - from) * QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
}

void NestedTreemapView::startFade(const QUuid& id, double to)
{
    if (id.isNull())
        return;
    // Read before the old fade is removed, so a fade turned round midway continues from where it
    // is: left at 0.75, it falls from 0.75 and does not jump to 1 first.
    const double from = hoverLevel(id);
    m_fades.erase(std::remove_if(m_fades.begin(), m_fades.end(), [&id](const HoverFade& f) { return f.id == id; }),
                  m_fades.end());
    const int ms = AnimationSwitch::duration(kHoverMs);
    // With animations off or nothing to change there is no entry, and hoverLevel answers from
    // m_hovered alone.
    if (ms <= 0 || from == to)
        return;
    HoverFade fade;
    fade.id = id;
    fade.from = from;
    fade.to = to;
    fade.duration = ms;
    fade.clock.start();
    m_fades.push_back(fade);
    if (!m_hoverFrame->isActive())
        m_hoverFrame->start();
}

void NestedTreemapView::hoverFrame()
{
    // Each frame repaints only the tiles still changing.
    Layout& l = layout();
    QRegion dirty;
    for (auto it = m_fades.begin(); it != m_fades.end();) {
        // The tile found last time serves as the hint, so the search through all tiles runs only
        // after a layout change.
        if (const int i = find(l, it->id, it->tile); i >= 0) {
            it->tile = i;
            dirty += hoverRegion(l.tiles[size_t(i)]);
        }
        // Checked after the region is added, so a fade that has just ended gets one last repaint
        // in its final state.
        if (it->clock.elapsed() >= it->duration)
            it = m_fades.erase(it);
        else
            ++it;
    }
    if (m_fades.empty())
        m_hoverFrame->stop();
    if (!dirty.isEmpty())
        update(dirty);
}

// Chooses between three ways to draw: a stretched old picture during a resize, the blend of two
// pictures during a folder change, or a copy of the current picture with the hover on top. The
// picture itself is painted here when the layout has none that fits.
void NestedTreemapView::paintEvent(QPaintEvent* event)
{
    if (m_resizing && !isLaidOutAtCurrentSize()) {
        // Between the frames that lay out, the last picture stretched to the new size.
        if (const Layout* stale = staleLayout()) {
            QPainter p(this);
            const QImage& picture = stale->picture;
            // Picture rows per row of the widget: a picture 800 high in a height of 500 gives 1.6,
            // so a band of 64 reads 102.4 rows.
            const double sy = double(picture.height()) / std::max(1, height());
            for (int top = 0; top < height(); top += kBand) {
                const int rows = std::min(kBand, height() - top);
                p.drawImage(QRectF(0, top, width(), rows), picture, QRectF(0, top * sy, picture.width(), rows * sy));
            }
            // Drawn fresh here so that it keeps its width of 1 at the real edge however far the
            // picture is stretched.
            paintAreaBorder(p);
            return;
        }
    }
    Layout& l = layout();
    // The size in device pixels is compared, so a move to a screen with another pixel ratio also
    // brings a new picture.
    if (l.picture.isNull() || l.picture.size() != QSize(int(std::ceil(l.size.width() * devicePixelRatioF())),
                                                        int(std::ceil(l.size.height() * devicePixelRatioF())))) {
        QElapsedTimer timer;
        timer.start();
        paintPicture(l);
        // What a new size costs: its layout and its picture.
        m_lastLayoutNs = (l.folder == m_folder ? m_lastLayoutNs : 0) + timer.nsecsElapsed();
    }
    QPainter p(this);
    const QRectF area(rect());
    if (m_transition != Transition::none && !m_previous.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double t = m_progress;
        // The old picture fades out while the new one fades in over it; the hover is left out
        // until the transition ends.
        p.setOpacity(1.0 - t);
        p.drawImage(area, m_previous);
        p.setOpacity(t);
        if (m_transition == Transition::zoomIn) {
            // Each side moves in a straight line from m_from to the full area: from x = 100 to 0,
            // half way is 50.
            const QRectF target(m_from.x() + (area.x() - m_from.x()) * t, m_from.y() + (area.y() - m_from.y()) * t,
                                m_from.width() + (area.width() - m_from.width()) * t,
                                m_from.height() + (area.height() - m_from.height()) * t);
            p.drawImage(target, l.picture);
        } else {
            p.drawImage(area, l.picture);
        }
        p.setOpacity(1);
    } else {
        // The source rectangle counts the image's own pixels: at a ratio of 2, a band at y = 64
        // reads from row 128.
        const qreal dpr = l.picture.devicePixelRatio();
        // In bands, like the tiles' fills, so the copy stays on this thread.
        for (const QRect& dirty : event->region()) {
            for (int top = dirty.top(); top <= dirty.bottom(); top += kBand) {
                const QRect band(dirty.left(), top, dirty.width(), std::min(kBand, dirty.bottom() - top + 1));
                p.drawImage(QRectF(band), l.picture,
                            QRectF(band.x() * dpr, band.y() * dpr, band.width() * dpr, band.height() * dpr));
            }
        }
        // Hover drawing can reach beyond the region just copied. Without the clip its translucent
        // fill would land a second time on pixels that still carry it.
        p.setClipRegion(event->region());
        for (HoverFade& fade : m_fades) {
            // The hovered tile is left for last, so its enlarged frame lies above neighbours that
            // are fading out.
            if (m_hovered && fade.id == m_hovered->id)
                continue;
            if (const int i = find(l, fade.id, fade.tile); i >= 0) {
                fade.tile = i;
                paintHover(p, l, i, fade.level());
            }
        }
        if (const int i = hoveredTile(l); i >= 0)
            paintHover(p, l, i, hoverLevel(m_hovered->id));
    }
    paintAreaBorder(p);
}

void NestedTreemapView::paintAreaBorder(QPainter& p) const
{
    // The area's border: 1 wide, inside the edge, in the secondary colour at 0.2.
    p.setRenderHint(QPainter::Antialiasing);
    // The transparent fill makes paintTileShape draw the border alone, leaving the tiles under it
    // as they are.
    paintTileShape(p, QRectF(rect()), int(kAreaRadius), Qt::transparent, Theme::withAlpha(Theme::secondary(), 0.2), 1);
}
