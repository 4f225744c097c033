#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <vector>

class TreeMapArea;

// The accessible face of the painted category treemap: one child per tile,
// in tile order (largest first), each a TreeMapTileAccessible.
class TreeMapAccessible : public QAccessibleWidget
{
public:
    explicit TreeMapAccessible(TreeMapArea* area);
    ~TreeMapAccessible() override;

    // The factory for QAccessible::installFactory: this interface for a TreeMapArea.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;

    TreeMapArea* area() const;

private:
    // The tiles' interfaces, made when first asked for and kept by index, so
    // that a tile keeps its identity across layout passes.
    mutable std::vector<QAccessible::Id> m_tiles;
};
