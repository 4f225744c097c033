/*
 * Paints the treemap and turns mouse input into calls on the card, which holds the cells, the
 * hover state and the fades. A resize asks the card for a new layout; painting and hit testing
 * then read the resulting cells. Hit testing uses the layout rectangles, not the inset or enlarged
 * shapes that are drawn.
 */
#include "dashboard/TreeMapArea.h"

#include "dashboard/CategorySelection.h"
#include "dashboard/TreeMapAccessible.h"
#include "dashboard/TreeMapView.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace {
constexpr int kMinAreaHeight = 300;
}

TreeMapArea::TreeMapArea(TreeMapView& card) : QWidget(&card), m_card(card)
{
    // A static initialiser runs once, so further areas do not install the factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(&TreeMapAccessible::create);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("treeMapArea"));
    // Without tracking, moves arrive only while a button is held and hovering would go unnoticed.
    setMouseTracking(true);
    setMinimumHeight(kMinAreaHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

const std::vector<TreeMapCell>& TreeMapArea::cells() const { return m_card.cells(); }

int TreeMapArea::cellIndexAt(const QPointF& pos) const
{
    const auto& all = cells();
    for (int i = int(all.size()) - 1; i >= 0; --i)
        if (all[size_t(i)].rect.contains(pos))
            return i;
    return -1;
}

std::optional<FileCategory> TreeMapArea::categoryAt(const QPointF& pos) const
{
    const int index = cellIndexAt(pos);
    if (index < 0)
        return std::nullopt;
    return cells()[size_t(index)].stat.category;
}

void TreeMapArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_card.relayout();
}

void TreeMapArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), Theme::kChartRadius, Theme::kChartRadius);
    // Rounds the corners of the whole map and holds in the tiles that grow on hover.
    p.setClipPath(clip);
    const QPointF centre = QRectF(rect()).center();
    for (const TreeMapCell& cell : cells())
        cell.paint(p, m_card.hoverProgress(cell.stat.category), m_card.m_selectionFades.of(cell.stat.category),
                   centre);
}

void TreeMapArea::mouseMoveEvent(QMouseEvent* event) { m_card.setHoveredCategory(categoryAt(event->position())); }

void TreeMapArea::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_card.setHoveredCategory(std::nullopt);
}

void TreeMapArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = categoryAt(event->position());
}

void TreeMapArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Taken and cleared before the toggle, so a release uses up its press.
    const std::optional<FileCategory> pressed = std::exchange(m_pressed, std::nullopt);
    // A release off the tiles gives nullopt, which never equals a pressed category.
    if (pressed && categoryAt(event->position()) == pressed)
        m_card.m_selection.toggle(*pressed);
}
