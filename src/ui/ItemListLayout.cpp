/*
 * Stores layout items in a list until takeAt() hands one, and its deletion, to the caller.
 */
#include "ui/ItemListLayout.h"

ItemListLayout::ItemListLayout(QWidget* parent) : QLayout(parent) {}

ItemListLayout::~ItemListLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ItemListLayout::addItem(QLayoutItem* item) { m_items.append(item); }

// value() gives null out of range, where at() would assert.
QLayoutItem* ItemListLayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem* ItemListLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int ItemListLayout::count() const { return int(m_items.size()); }
