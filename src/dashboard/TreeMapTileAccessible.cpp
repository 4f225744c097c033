/*
 * Answers accessibility queries for one tile by looking it up afresh in the area's cells. Only the
 * area and an index are stored, so the answers follow the latest layout, and another category may
 * stand at that index after a relayout. When the area is gone or the index is out of range, text
 * and rectangle come back empty and the state is invalid.
 */
#include "dashboard/TreeMapTileAccessible.h"

#include "dashboard/TreeMapArea.h"
#include "dashboard/TreeMapCell.h"

#include <QWidget>
#include <QWindow>

TreeMapTileAccessible::TreeMapTileAccessible(TreeMapArea* area, int index) : m_area(area), m_index(index) {}

const TreeMapCell* TreeMapTileAccessible::cell() const
{
    // The pointer returned leads into a vector that the card rebuilds on relayout, so it must not
    // be kept beyond the current call.
    if (!m_area || m_index < 0 || m_index >= int(m_area->cells().size()))
        return nullptr;
    return &m_area->cells()[size_t(m_index)];
}

bool TreeMapTileAccessible::isValid() const { return cell() != nullptr; }

QWindow* TreeMapTileAccessible::window() const
{
    return m_area ? m_area->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TreeMapTileAccessible::parent() const
{
    return m_area ? QAccessible::queryAccessibleInterface(m_area.data()) : nullptr;
}

QString TreeMapTileAccessible::text(QAccessible::Text t) const
{
    const TreeMapCell* c = cell();
    if (!c)
        return {};
    switch (t) {
    case QAccessible::Name:
        return c->accessibleName();
    case QAccessible::Value:
        return c->accessibleValue();
    default:
        return {};
    }
}

QRect TreeMapTileAccessible::rect() const
{
    const TreeMapCell* c = cell();
    if (!c)
        return {};
    // Rounded outwards to whole pixels: 10.4 to 20.2 becomes 10 to 21.
    const QRect local = c->rect.toAlignedRect();
    return QRect(m_area->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State TreeMapTileAccessible::state() const
{
    QAccessible::State s;
    const TreeMapCell* c = cell();
    if (!c) {
        s.invalid = true;
        return s;
    }
    s.selectable = true;
    s.selected = c->isSelected;
    if (m_area && !m_area->isVisible())
        s.invisible = true;
    return s;
}
