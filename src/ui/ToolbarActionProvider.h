#pragma once

#include <QAction>
#include <QList>

// A screen that offers actions in the main window's toolbar. The window asks
// for them when the screen is shown and drops them before the screen goes;
// the screen owns the actions.
class ToolbarActionProvider
{
public:
    virtual ~ToolbarActionProvider() = default;
    // The actions in the order they stand, leading to trailing.
    virtual QList<QAction*> toolbarActions() const = 0;
};
