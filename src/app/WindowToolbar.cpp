#include "app/WindowToolbar.h"

#include <QAction>
#include <QSizePolicy>
#include <QWidget>

WindowToolbar::WindowToolbar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("windowToolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setContextMenuPolicy(Qt::PreventContextMenu);
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_spacer = addWidget(spacer);
    hide();
}

void WindowToolbar::setScreenActions(const QList<QAction*>& actions)
{
    for (QAction* action : std::as_const(m_actions))
        removeAction(action);
    m_actions = actions;
    for (QAction* action : std::as_const(m_actions))
        addAction(action);
    setVisible(!m_actions.isEmpty());
}
