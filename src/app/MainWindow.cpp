#include "app/MainWindow.h"

#include "app/ContentView.h"
#include "app/FolderPicker.h"
#include "app/WindowToolbar.h"

#include <QCloseEvent>
#include <QScreen>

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
    // An explicit minimum: the layout would otherwise hand the window the
    // content's and the toolbar's minimum, which changes with the screen.
    setMinimumSize(kMinimumSize);
    const QScreen* screen = this->screen();
    resize(initialSize(screen ? screen->availableSize() : QSize()));
}

QSize MainWindow::initialSize(const QSize& available)
{
    if (!available.isValid() || available.isEmpty())
        return kDefaultSize;
    // Room for the window manager's frame and title bar around the content.
    const QSize room = (available - kFrameAllowance).expandedTo(QSize(1, 1));
    return kDefaultSize.boundedTo(room);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
