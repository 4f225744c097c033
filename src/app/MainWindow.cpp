#include "app/MainWindow.h"

#include "app/ContentView.h"
#include "app/FolderPicker.h"

#include <QCloseEvent>

MainWindow::MainWindow(AppState& state, std::unique_ptr<FolderPicker> picker, QWidget* parent)
    : QMainWindow(parent), m_content(new ContentView(state, std::move(picker), this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setCentralWidget(m_content);
    setWindowTitle(m_content->windowTitle());
    resize(1200, 800);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
