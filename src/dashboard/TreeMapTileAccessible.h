#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class TreeMapArea;
struct TreeMapCell;

// One tile of the category treemap as one accessible element: its label
// ("Images category"), its value ("1.2 GB, 33 percent") and its rectangle;
// what the tile draws inside is not exposed as children. It stands for the
// tile at its index in the current layout.
class TreeMapTileAccessible : public QAccessibleInterface
{
public:
    TreeMapTileAccessible(TreeMapArea* area, int index);

    TreeMapArea* area() const { return m_area; }
    int index() const { return m_index; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override;

private:
    const TreeMapCell* cell() const;

    QPointer<TreeMapArea> m_area;
    int m_index;
};
