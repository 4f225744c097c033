/*
 * Builds the state and the main window that works on it, then connects the menu commands to both.
 * A command that changes what the main window shows brings that window forward first and then sets
 * a value on the state. The help window is made on demand and deletes itself when closed. The main
 * window's closed signal ends the event loop, and the Quit command takes the same road.
 */
#include "app/CorvellianspurApp.h"

#include "state/AppState.h"
#include "app/FolderPicker.h"
#include "help/HelpWindow.h"
#include "app/MainWindow.h"
#include "services/Job.h"
#include "ui/StandardKeys.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

CorvellianspurApp::CorvellianspurApp() : CorvellianspurApp(Options{}) {}

// The window is handed a reference to the state, so m_appState has to be declared, and so
// initialised, before m_mainWindow.
CorvellianspurApp::CorvellianspurApp(Options options)
    : m_appState(options.state ? std::move(options.state) : std::make_unique<AppState>()),
      m_mainWindow(std::make_unique<MainWindow>(*m_appState, std::move(options.picker)))
{
    buildMenus();
    // Closing the main window ends the program, help window and all.
    connect(m_mainWindow.get(), &MainWindow::closed, this, [] { QCoreApplication::quit(); });
}

CorvellianspurApp::~CorvellianspurApp()
{
    // The screens' folder-tree builds and the state's scan and save all wait
    // for their workers until one deadline; a worker stuck in the file system
    // past it is abandoned to the process's exit.
    const Job::ShutdownScope shutdown;
    // The help window has no parent, so it is deleted here; once closed and gone, the QPointer is
    // null and the delete does nothing.
    delete m_helpWindow.data();
    // The window goes before the state because it was built on a reference to it.
    m_mainWindow.reset();
    m_appState.reset();
}

void CorvellianspurApp::buildMenus()
{
    QMenuBar* bar = m_mainWindow->menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));

    m_newScan = file->addAction(QStringLiteral("New Scan..."));
    m_newScan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(m_newScan, &QAction::triggered, this, [this] {
        bringMainWindowForward();
        m_appState->setShowFolderPicker(true);
    });

    m_viewHistory = file->addAction(QStringLiteral("View History"));
    m_viewHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    connect(m_viewHistory, &QAction::triggered, this, [this] {
        bringMainWindowForward();
        m_appState->setCurrentView(AppView::history);
    });

    file->addSeparator();
    // Closes the active window; the main window's close ends the program.
    m_closeWindow = file->addAction(QStringLiteral("Close Window"));
    QList<QKeySequence> closeKeys = StandardKeys::bindings(QKeySequence::Close);
    // Taking Ctrl+W out before putting it in front keeps it in the list once and makes it the
    // primary shortcut, the one the menu shows: {Ctrl+F4, Ctrl+W} becomes {Ctrl+W, Ctrl+F4}.
    closeKeys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W));
    closeKeys.prepend(QKeySequence(Qt::CTRL | Qt::Key_W));
    m_closeWindow->setShortcuts(closeKeys);
    connect(m_closeWindow, &QAction::triggered, this, [] {
        // Null when no window of the program is active; the command then does nothing.
        if (QWidget* window = QApplication::activeWindow())
            window->close();
    });

    QAction* quit = file->addAction(QStringLiteral("Quit"));
    quit->setShortcuts(StandardKeys::bindings(QKeySequence::Quit));
    quit->setMenuRole(QAction::QuitRole);
    // Closes the window instead of quitting directly, so that its close event runs first.
    connect(quit, &QAction::triggered, m_mainWindow.get(), &QWidget::close);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    m_help = help->addAction(QStringLiteral("Corvellian Spur Help"));
    m_help->setShortcuts({QKeySequence(QStringLiteral("Ctrl+?")), QKeySequence(Qt::Key_F1)});
    connect(m_help, &QAction::triggered, this, &CorvellianspurApp::openHelpWindow);

    // The commands answer in the help window too.
    for (QAction* action : {m_newScan, m_viewHistory, m_closeWindow, m_help, quit})
        action->setShortcutContext(Qt::ApplicationShortcut);
}

void CorvellianspurApp::show() { m_mainWindow->show(); }

void CorvellianspurApp::bringMainWindowForward()
{
    if (!m_mainWindow->isVisible())
        m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void CorvellianspurApp::openHelpWindow()
{
    // WA_DeleteOnClose empties the QPointer once the closed window is deleted, so a later call
    // builds a new one.
    if (!m_helpWindow) {
        m_helpWindow = new HelpWindow;
        m_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}
