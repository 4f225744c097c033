#pragma once

#include "dashboard/NestedTreemapTile.h"
#include "model/FolderInfo.h"

#include <QFont>
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QUuid>
#include <QWidget>

#include <array>
#include <list>
#include <memory>
#include <vector>

class QTimer;
class QVariantAnimation;

// The whole nested folder treemap of one folder as one painted widget: the
// folder's children laid out as tiles, children large enough showing their own
// children inside them, three levels at most.
//
// Hover follows the chain of tiles under the pointer: entering a tile makes
// its folder the hovered one, leaving a tile clears it, and a pointer over a
// nested tile is over its enclosing tiles as well. A double click on the
// innermost tile under the pointer asks to drill into its folder when that has
// child folders.
//
// Tiles are laid out once per (folder, size) and drawn once into a picture;
// a hover change repaints only the tiles it touches.
class NestedTreemapView : public QWidget
{
    Q_OBJECT
public:
    // How a change of folder is shown: at once, zooming out of the tile that
    // was drilled into, or fading across.
    enum class Transition { none, zoomIn, fade };

    explicit NestedTreemapView(QWidget* parent = nullptr);
    ~NestedTreemapView() override;

    void setFolder(std::shared_ptr<const FolderInfo> folder, Transition transition = Transition::none,
                   const QRectF& from = QRectF());
    const std::shared_ptr<const FolderInfo>& folder() const { return m_folder; }

    // The folder under the pointer, or none. Navigation leaves it as it is.
    const std::shared_ptr<const FolderInfo>& hoveredFolder() const { return m_hovered; }

    // The tiles at the current size, in drawing order per level.
    const NestedTreemapTiles& tiles();
    // The tiles under `point`, outermost first.
    std::vector<int> chainAt(const QPointF& point);
    // The tile of the folder with `id`, or -1.
    int tileOf(const QUuid& id);
    // How many times tiles were laid out; a repaint at the same size lays out nothing.
    int layoutCount() const { return m_layoutCount; }
    // Whether the tiles of the folder on show are laid out at the current size.
    bool isLaidOutAtCurrentSize() const;
    // How many layouts are kept for going back.
    size_t keptLayouts() const { return m_layouts.size(); }
    bool isAnimating() const;
    // How far the tile of the folder `id` shows as hovered: 0 at rest, 1
    // hovered, in between while the change eases out.
    double hoverLevel(const QUuid& id) const;
    bool isHoverAnimating() const;
    bool isEasing(const QUuid& id) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void hoveredFolderChanged(const std::shared_ptr<const FolderInfo>& folder);
    // A double click on a tile whose folder has child folders; `rect` is the tile's.
    void navigateRequested(const std::shared_ptr<const FolderInfo>& folder, const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout {
        std::shared_ptr<const FolderInfo> folder;
        QSize size;
        NestedTreemapTiles tiles;
        // Tiles by grid cell, each cell's list in ascending order.
        int columns = 0;
        int rows = 0;
        std::vector<std::vector<int>> grid;
        QImage picture;
    };

    // The fonts of the tile labels by pixel size, 1 to 11, and their line heights.
    struct Fonts {
        Fonts();
        std::array<QFont, 12> name;
        std::array<QFont, 12> size;
        std::array<double, 12> nameHeight{};
        std::array<double, 12> sizeHeight{};
    };

    Layout& layout();
    double labelRowHeight(const QRectF& rect) const;
    void buildLayout(Layout& layout);
    void paintPicture(Layout& layout) const;
    void paintTile(QPainter& painter, const Layout& layout, int index) const;
    void paintLabel(QPainter& painter, const NestedTreemapTile& tile) const;
    void paintHover(QPainter& painter, const Layout& layout, int index, double level) const;
    QRegion hoverRegion(const NestedTreemapTile& tile) const;
    // `index` is the folder's tile in the current layout, or -1.
    void setHovered(const std::shared_ptr<const FolderInfo>& folder, int index);
    // The tile of `id` in `layout`, looked for at `hint` first; -1 when there is none.
    static int find(const Layout& layout, const QUuid& id, int hint = -1);
    void startFade(const QUuid& id, double to);
    void hoverFrame();
    // The hovered folder's tile in `layout`, or -1.
    int hoveredTile(const Layout& layout);
    static void freeAside(std::list<Layout>& layouts, std::list<Layout>::iterator it);
    void updateHover(const QPointF& point);
    void dropPictures();
    void paintAreaBorder(QPainter& painter) const;
    // The latest picture of the folder on show at another size, or none.
    const Layout* staleLayout() const;

    Fonts m_fonts;
    std::shared_ptr<const FolderInfo> m_folder;
    std::shared_ptr<const FolderInfo> m_hovered;
    // The ids of the tiles under the pointer at its last move, outermost first.
    std::vector<QUuid> m_chain;
    // The most recently used layouts first.
    std::list<Layout> m_layouts;
    int m_layoutCount = 0;
    // The items of one level on their way to tiles; kept, memory and all.
    std::vector<NestedTreemapItem> m_scratchItems;
    quint64 m_layoutGeneration = 0;
    qint64 m_lastLayoutNs = 0;
    // Where the hovered folder's tile was last found.
    int m_hoveredIndex = -1;
    quint64 m_hoveredGeneration = 0;
    const Layout* m_hoveredLayout = nullptr;

    // A tile easing towards hovered (1) or resting (0).
    struct HoverFade {
        QUuid id;
        int tile = -1;
        double from = 0;
        double to = 0;
        int duration = 0;
        QElapsedTimer clock;
        double level() const;
    };
    std::vector<HoverFade> m_fades;
    QTimer* m_hoverFrame;
    // Runs once a frame while the size changes.
    QTimer* m_resizeFrame;
    QElapsedTimer m_sinceResize;
    bool m_resizing = false;
    QVariantAnimation* m_animation;
    Transition m_transition = Transition::none;
    QImage m_previous;
    QRectF m_from;
    double m_progress = 1;
};
