#pragma once

#include "dashboard/TreeMapCell.h"
#include "model/FileCategory.h"

#include <QWidget>

#include <optional>
#include <vector>

class TreeMapView;

// The category treemap's painted area: lays the tiles out at every resize,
// draws them and turns pointer moves into hover and clicks into selection. A
// click selects on release over the tile it was pressed on; a press dragged
// off its tile selects nothing. Its accessible children are the tiles.
class TreeMapArea : public QWidget
{
    Q_OBJECT
public:
    explicit TreeMapArea(TreeMapView& card);

    // The tiles in drawing order (largest first).
    const std::vector<TreeMapCell>& cells() const;
    // The index of the topmost tile under `pos`, or -1: later tiles draw over earlier ones.
    int cellIndexAt(const QPointF& pos) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<FileCategory> categoryAt(const QPointF& pos) const;

    TreeMapView& m_card;
    std::optional<FileCategory> m_pressed;
};
