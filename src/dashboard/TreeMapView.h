#pragma once

#include "dashboard/TreeMapCell.h"
#include "model/CategoryStats.h"
#include "ui/CardFrame.h"

#include <QEasingCurve>

#include <map>
#include <optional>
#include <vector>

class CategorySelection;
class QFrame;
class QLabel;
class QVariantAnimation;
class SymbolLabel;

// The category treemap card: one tile per category, its area its share of
// the bytes. Hovering a tile shows a detail line under the treemap (its room
// is kept, so the treemap never moves under the pointer); clicking selects
// the category in the dashboard's shared selection, or clears it.
class TreeMapView : public CardFrame
{
    Q_OBJECT
public:
    TreeMapView(CategorySelection& selection, QWidget* parent = nullptr);

    void setCategories(std::vector<CategoryStats> categories, qint64 totalSize);
    const std::vector<CategoryStats>& categories() const { return m_categories; }

    // The tiles of the current layout, in drawing order.
    const std::vector<TreeMapCell>& cells() const { return m_cells; }
    const std::optional<FileCategory>& hoveredCategory() const { return m_hovered; }
    void setHoveredCategory(std::optional<FileCategory> category);
    // The treemap area, in the card's coordinates.
    QWidget* treemapArea() const { return m_area; }
    QWidget* detailLine() const { return m_detail; }
    // The line between the category and the figures of the detail line.
    QFrame* detailDivider() const { return m_divider; }
    bool isDetailShown() const;
    // The detail line's texts: name, size, files, share.
    QStringList detailTexts() const;

    // The share of the detail line: "33.9%".
    static QString detailShare(qint64 size, qint64 totalSize);

private:
    friend class TreeMapArea;
    void relayout();
    void refreshDetail();
    void selectionChanged();
    // How far a tile's hover (fill and scale) and selection border have come in, 0 to 1.
    struct Fades {
        std::map<FileCategory, qreal> progress;
        std::map<FileCategory, QVariantAnimation*> animations;
        qreal of(FileCategory category) const;
    };
    qreal hoverProgress(FileCategory category) const { return m_hoverFades.of(category); }
    void animateHover(FileCategory category, bool on);
    void animate(Fades& fades, FileCategory category, qreal target, int ms, QEasingCurve::Type curve);
    void syncColors();
    void changeEvent(QEvent* event) override;

    CategorySelection& m_selection;
    std::vector<CategoryStats> m_categories;
    qint64 m_totalSize = 0;
    std::vector<TreeMapCell> m_cells;
    std::optional<FileCategory> m_hovered;
    Fades m_hoverFades;
    Fades m_selectionFades;
    std::optional<FileCategory> m_shownSelection;
    QLabel* m_hint;
    QWidget* m_area;
    QWidget* m_detail;
    SymbolLabel* m_detailSymbol;
    QFrame* m_divider = nullptr;
    QLabel* m_detailName;
    QLabel* m_detailSize;
    QLabel* m_detailFiles;
    QLabel* m_detailShare;
    std::vector<QLabel*> m_bullets;
};
