// The keyboard shortcuts the help window shows are the keys the menu commands
// really answer to.
#include "support/ShellHarness.h"

#include "app/CorvellianspurApp.h"
#include "app/MainWindow.h"
#include "help/HelpView.h"
#include "help/HelpWindow.h"
#include "help/KeyboardShortcutRow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

// The menu command each shortcut row describes.
const std::map<QString, QString>& commandOfRow()
{
    // Maps the description in the help window to the exact title of the menu action. The two
    // differ for some rows, so the descriptions cannot be used to look up the action.
    static const std::map<QString, QString> commands{
        {"New Scan - Open folder picker", "New Scan..."},
        {"View History", "View History"},
        {"Close Window", "Close Window"},
        {"Quit Application", "Quit"},
    };
    return commands;
}

// The key combination a row shows: its modifier badge, then its key badge.
QKeySequence keysOf(const KeyboardShortcutRow* row)
{
    // A key badge can hold a modifier of its own with blanks around the plus. "Ctrl" with "Shift +
    // H" becomes "Ctrl+Shift+H", which the portable format reads the same way on every platform.
    QString key = row->shortcut();
    key.remove(QLatin1Char(' '));
    return QKeySequence::fromString(row->modifiers() + QLatin1Char('+') + key, QKeySequence::PortableText);
}

class HelpShortcutsTest : public ::testing::Test
{
protected:
    // The picker is a fake that writes to a log shared with the test, so opening it can be counted
    // without a dialog. The help window is opened through its own action and switched to the
    // shortcuts section, since the tests read the rows from the section on show.
    HelpShortcutsTest() : pickerLog(std::make_shared<FakeFolderPicker::Log>())
    {
        CorvellianspurApp::Options options;
        options.state = harness.takeState();
        options.picker = std::make_unique<FakeFolderPicker>(pickerLog);
        app = std::make_unique<CorvellianspurApp>(std::move(options));
        app->show();
        app->helpAction()->trigger();
        help = app->helpWindow();
        help->helpView()->selectSection(HelpView::HelpSection::shortcuts);
    }

    // Looks one level deep for an exact title and returns null if there is none. Entries of the
    // menu bar without a menu are skipped.
    QAction* menuCommand(const QString& title) const
    {
        for (QAction* menu : app->mainWindow().menuBar()->actions()) {
            if (!menu->menu())
                continue;
            for (QAction* a : menu->menu()->actions()) {
                if (a->text() == title)
                    return a;
            }
        }
        return nullptr;
    }

    // The row whose description is `description`, from the help window on show.
    KeyboardShortcutRow* row(const QString& description) const
    {
        for (KeyboardShortcutRow* r : help->findChildren<KeyboardShortcutRow*>()) {
            if (r->description() == description)
                return r;
        }
        return nullptr;
    }

    // Shortcuts are matched against the active window, so the key tests call this first. A failed
    // ASSERT leaves only this function and not the test that called it.
    static void activate(QWidget* window)
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The app is declared after the harness and the log it uses, so it is destroyed before them.
    ShellHarness harness;
    std::shared_ptr<FakeFolderPicker::Log> pickerLog;
    std::unique_ptr<CorvellianspurApp> app;
    // Turns null by itself when the window is deleted, which is how the close test sees that it is
    // gone.
    QPointer<HelpWindow> help;
};

TEST_F(HelpShortcutsTest, EveryShownShortcutIsRegisteredByItsMenuCommand)
{
    const QList<KeyboardShortcutRow*> rows = help->findChildren<KeyboardShortcutRow*>();
    // Equal counts together with the lookup of each row below catch a row added to the help window
    // without a command here.
    ASSERT_EQ(rows.size(), qsizetype(commandOfRow().size()));
    for (KeyboardShortcutRow* r : rows) {
        SCOPED_TRACE(r->description().toStdString());
        const auto command = commandOfRow().find(r->description());
        ASSERT_NE(command, commandOfRow().end());
        QAction* action = menuCommand(command->second);
        ASSERT_TRUE(action);
        const QKeySequence keys = keysOf(r);
        ASSERT_FALSE(keys.isEmpty());
        EXPECT_TRUE(action->shortcuts().contains(keys)) << keys.toString().toStdString();
        // It answers in the help window as in the main window.
        EXPECT_EQ(action->shortcutContext(), Qt::ApplicationShortcut);
    }
}

TEST_F(HelpShortcutsTest, NavigationKeysShownInTheHelpWindowWorkThere)
{
    activate(help);
    QTest::keySequence(help, keysOf(row(QStringLiteral("View History"))));
    EXPECT_EQ(app->appState().currentView(), AppView::history);

    // The help window is made active again, because the command before may have brought another
    // window to the front.
    activate(help);
    QTest::keySequence(help, keysOf(row(QStringLiteral("New Scan - Open folder picker"))));
    EXPECT_TRUE(app->appState().showFolderPicker());
    EXPECT_EQ(pickerLog->opened, 1);
}

TEST_F(HelpShortcutsTest, CloseWindowKeyClosesTheHelpWindowOnly)
{
    // The keys are read first, because the row is gone once the window closes.
    const QKeySequence keys = keysOf(row(QStringLiteral("Close Window")));
    QSignalSpy mainClosed(&app->mainWindow(), &MainWindow::closed);
    activate(help);
    QTest::keySequence(help, keys);
    // A deletion put off with deleteLater waits for the event loop. This carries it out now, so
    // the pointer checks below see its result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(help);
    EXPECT_FALSE(app->helpWindow());
    EXPECT_TRUE(app->mainWindow().isVisible());
    EXPECT_EQ(mainClosed.count(), 0);
}

TEST_F(HelpShortcutsTest, CloseWindowAndQuitKeysOnTheMainWindowEndTheProgram)
{
    for (const char* description : {"Close Window", "Quit Application"}) {
        SCOPED_TRACE(description);
        // Each pass reads its row from the help window, which therefore has to outlast the closing
        // of the main window in the first pass.
        const QKeySequence keys = keysOf(row(QString::fromLatin1(description)));
        // The first pass leaves the main window hidden, so it is shown again here. The spy is new
        // in each pass and expects exactly one signal.
        activate(&app->mainWindow());
        QSignalSpy mainClosed(&app->mainWindow(), &MainWindow::closed);
        QTest::keySequence(&app->mainWindow(), keys);
        EXPECT_EQ(mainClosed.count(), 1);
        EXPECT_FALSE(app->mainWindow().isVisible());
    }
}

}  // namespace
