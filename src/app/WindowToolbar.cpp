/*
 * Keeps an expanding spacer in front and swaps the actions behind it, which pushes them to the
 * trailing end. The height is fixed once in the constructor, so later swaps change only the
 * content and whether the bar shows.
 */
#include "app/WindowToolbar.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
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
    // One height whatever it holds, so that showing it takes a known room.
    QAction probe(QStringLiteral("Probe"));
    probe.setIcon(QIcon(QPixmap(iconSize())));
    addAction(&probe);
    // Measured while the probe is in the bar, so the height fits a button with icon and text.
    setFixedHeight(sizeHint().height());
    removeAction(&probe);
    hide();
}

void WindowToolbar::setScreenActions(const QList<QAction*>& actions)
{
    // The list holds plain pointers, so an action must live until a later call has removed it.
    for (QAction* action : std::as_const(m_actions))
        removeAction(action);
    m_actions = actions;
    for (QAction* action : std::as_const(m_actions))
        addAction(action);
    setVisible(!m_actions.isEmpty());
}
