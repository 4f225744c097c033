#pragma once

#include <QList>
#include <QToolBar>

class QAction;

// The main window's toolbar: fixed in place, its items at the trailing end,
// hidden while the shown screen offers none.
class WindowToolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit WindowToolbar(QWidget* parent = nullptr);

    // Shows exactly these actions, in order; none hides the bar.
    void setScreenActions(const QList<QAction*>& actions);
    const QList<QAction*>& screenActions() const { return m_actions; }

private:
    QAction* m_spacer;
    QList<QAction*> m_actions;
};
