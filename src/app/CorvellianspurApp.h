#pragma once

#include "help/HelpWindow.h"

#include <QObject>
#include <QPointer>

#include <memory>

class AppState;
class FolderPicker;

class MainWindow;
class QAction;

// The application: the one AppState, the main window, the help window on
// demand, and the menu commands "New Scan..." (Ctrl+N), "View History"
// (Ctrl+Shift+H), "Close Window" (Ctrl+W) and "Corvellian Spur Help" (Ctrl+?,
// F1), which work from either window. Destroying it closes the windows first
// and then the state, which stops a running scan and lets a running save
// finish; the whole shutdown waits for workers Job::kStopWait at most.
class CorvellianspurApp : public QObject
{
    Q_OBJECT

public:
    struct Options {
        // Null: the real scanner, store and folder dialog.
        std::unique_ptr<AppState> state;
        std::unique_ptr<FolderPicker> picker;
    };

    CorvellianspurApp();
    explicit CorvellianspurApp(Options options);
    ~CorvellianspurApp() override;

    AppState& appState() const { return *m_appState; }
    MainWindow& mainWindow() const { return *m_mainWindow; }
    // The help window while it is open, else null.
    HelpWindow* helpWindow() const { return m_helpWindow.data(); }

    QAction* newScanAction() const { return m_newScan; }
    QAction* viewHistoryAction() const { return m_viewHistory; }
    QAction* helpAction() const { return m_help; }
    QAction* closeWindowAction() const { return m_closeWindow; }

    // Shows the main window (the one shown at launch).
    void show();
    // Opens the help window, or brings the open one to the front.
    void openHelpWindow();

private:
    void buildMenus();
    void bringMainWindowForward();

    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<MainWindow> m_mainWindow;
    QPointer<HelpWindow> m_helpWindow;
    QAction* m_newScan = nullptr;
    QAction* m_viewHistory = nullptr;
    QAction* m_help = nullptr;
    QAction* m_closeWindow = nullptr;
};
