#include "app/MainWindow.h"

#include "app/ContentView.h"
#include "app/FolderPicker.h"
#include "app/WindowToolbar.h"

#include <QCloseEvent>
#include <QScreen>

MainWindow::MainWindow(AppState& state, std::unique_ptr<FolderPicker> picker, QWidget* parent)
    : QMainWindow(parent), m_content(new ContentView(state, std::move(picker), this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setCentralWidget(m_content);
    setWindowTitle(m_content->windowTitle());
    // An explicit minimum: the layout would otherwise hand the window the
    // content's and the toolbar's minimum, which changes with the screen.
    setMinimumSize(kMinimumSize);
    const QScreen* screen = this->screen();
    resize(initialSize(screen ? screen->availableSize() : QSize()));
}

WindowToolbar* MainWindow::toolbar() const { return m_content->toolbar(); }

QSize MainWindow::initialSize(const QSize& available)
{
    if (!available.isValid() || available.isEmpty())
        return kDefaultSize;
    // Room for the window manager's frame and title bar around the content.
    const QSize room = (available - kFrameAllowance).expandedTo(QSize(1, 1));
    // Never below the window's minimum, which the window manager keeps anyway.
    return kDefaultSize.boundedTo(room).expandedTo(kMinimumSize);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
