#include "app/MainWindow.h"

#include "app/ContentView.h"
#include "app/FolderPicker.h"
#include "app/WindowToolbar.h"

#include <QCloseEvent>

MainWindow::MainWindow(AppState& state, std::unique_ptr<FolderPicker> picker, QWidget* parent)
    : QMainWindow(parent), m_content(new ContentView(state, std::move(picker), this)),
      m_toolbar(new WindowToolbar(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setCentralWidget(m_content);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    m_toolbar->setScreenActions(m_content->toolbarActions());
    connect(m_content, &ContentView::toolbarActionsChanged, m_toolbar, &WindowToolbar::setScreenActions);
    setWindowTitle(m_content->windowTitle());
    resize(1200, 800);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
