/*
 * Selection changes go through setSelected(), which stores the new value before it emits
 * changed(), so a slot that reads selected() sees the new state.
 */
#include "dashboard/CategorySelection.h"

#include "dashboard/CategoryChartRules.h"

CategorySelection::CategorySelection(QObject* parent) : QObject(parent) {}

void CategorySelection::setSelected(std::optional<FileCategory> category)
{
    if (m_selected == category)
        return;
    m_selected = category;
    emit changed();
}

void CategorySelection::toggle(FileCategory category)
{
    setSelected(CategoryChartRules::toggled(m_selected, category));
}
