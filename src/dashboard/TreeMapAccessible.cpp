/*
 * Exposes the treemap area to assistive tools as a chart with one child per tile. Child interfaces
 * are made on demand, registered with Qt and remembered by id, so that a position in m_tiles
 * equals a tile index. The child count comes from the area's current cells, so m_tiles may hold
 * more entries than there are children after the layout shrinks.
 */
#include "dashboard/TreeMapAccessible.h"

#include "dashboard/TreeMapArea.h"
#include "dashboard/TreeMapTileAccessible.h"

TreeMapAccessible::TreeMapAccessible(TreeMapArea* area)
    : QAccessibleWidget(area, QAccessible::Chart, QStringLiteral("Storage Treemap"))
{
}

TreeMapAccessible::~TreeMapAccessible()
{
    // Registered interfaces stay in Qt's cache until they are removed by id, so they go together
    // with their parent.
    for (QAccessible::Id id : m_tiles)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* TreeMapAccessible::create(const QString& className, QObject* object)
{
    if (className == QLatin1String("TreeMapArea"))
        if (auto* area = qobject_cast<TreeMapArea*>(object))
            return new TreeMapAccessible(area);
    return nullptr;
}

TreeMapArea* TreeMapAccessible::area() const { return static_cast<TreeMapArea*>(widget()); }

int TreeMapAccessible::childCount() const { return int(area()->cells().size()); }

QAccessibleInterface* TreeMapAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Fills the gap up to the index: asking for child 3 first makes 0 to 3.
    while (int(m_tiles.size()) <= index) {
        auto* tile = new TreeMapTileAccessible(area(), int(m_tiles.size()));
        m_tiles.push_back(QAccessible::registerAccessibleInterface(tile));
    }
    return QAccessible::accessibleInterface(m_tiles[size_t(index)]);
}

int TreeMapAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* tile = dynamic_cast<const TreeMapTileAccessible*>(child);
    if (!tile || tile->area() != area() || tile->index() >= childCount())
        return -1;
    return tile->index();
}

QAccessibleInterface* TreeMapAccessible::childAt(int x, int y) const
{
    // Off the tiles cellIndexAt gives -1, which child() turns into null.
    return child(area()->cellIndexAt(QPointF(area()->mapFromGlobal(QPoint(x, y)))));
}

QString TreeMapAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return QStringLiteral("Storage Treemap");
    return QAccessibleWidget::text(t);
}
