#pragma once

#include <QLayout>
#include <QList>

// The bookkeeping every layout of our own shares: it owns its items in the
// order they were added and deletes them when it goes. A layout that places
// its items in a way of its own derives from it and reads items().
class ItemListLayout : public QLayout
{
public:
    explicit ItemListLayout(QWidget* parent = nullptr);
    ~ItemListLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

protected:
    const QList<QLayoutItem*>& items() const { return m_items; }

private:
    QList<QLayoutItem*> m_items;
};
