/*
 * Drives the assembled application through menu actions, key presses and window closing, then
 * checks the app state, the picker's log and the help window. The fixture builds a new app for
 * each test around the harness's state and a fake picker, so the test decides what the user picks
 * and when. Scans advance while events are processed, which is why tests pump the event loop
 * before they assert on them. The last test stands outside the fixture and tears the app down
 * while a scan is held inside a folder read.
 */
#include "support/BlockingDirectoryReader.h"
#include "support/ShellHarness.h"
#include "support/TestSupport.h"

#include "app/ContentView.h"
#include "app/CorvellianspurApp.h"
#include "help/HelpWindow.h"
#include "app/MainWindow.h"
#include "help/HelpView.h"
#include "services/Job.h"
#include "services/PersistenceService.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

class CorvellianspurAppTest : public ::testing::Test
{
protected:
    CorvellianspurAppTest() : pickerLog(std::make_shared<FakeFolderPicker::Log>())
    {
        CorvellianspurApp::Options options;
        options.state = harness.takeState();
        // The app takes over the picker, so the shared log is how a test still counts its openings
        // and answers it.
        options.picker = std::make_unique<FakeFolderPicker>(pickerLog);
        app = std::make_unique<CorvellianspurApp>(std::move(options));
        app->show();
    }

    // Compares menu titles without their ampersands, which Qt uses to mark mnemonics, so "&File"
    // matches "File". Item texts are returned as they stand, in menu order and without separators;
    // an unknown title gives an empty list.
    QStringList menuTitles(const QString& menuTitle) const
    {
        QStringList titles;
        for (QAction* menu : app->mainWindow().menuBar()->actions()) {
            if (menu->text().remove(QLatin1Char('&')) != menuTitle || !menu->menu())
                continue;
            for (QAction* a : menu->menu()->actions()) {
                if (!a->isSeparator())
                    titles << a->text();
            }
        }
        return titles;
    }

    // Members are destroyed in reverse order: the app goes first, while the harness its state came
    // from still exists.
    ShellHarness harness;
    std::shared_ptr<FakeFolderPicker::Log> pickerLog;
    std::unique_ptr<CorvellianspurApp> app;
};

TEST_F(CorvellianspurAppTest, MainWindowOpensOnTheLandingScreen)
{
    MainWindow& window = app->mainWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Corvellian Spur"));
    // 1200 by 800, or less where the screen has less room.
    EXPECT_EQ(window.size(), MainWindow::initialSize(window.screen()->availableSize()));
    EXPECT_EQ(app->appState().currentView(), AppView::landing);
    EXPECT_FALSE(app->helpWindow());
}

TEST_F(CorvellianspurAppTest, MenusHoldTheThreeCommands)
{
    EXPECT_EQ(menuTitles(QStringLiteral("File")), (QStringList{"New Scan...", "View History", "Close Window", "Quit"}));
    EXPECT_EQ(menuTitles(QStringLiteral("Help")), QStringList{"Corvellian Spur Help"});
    EXPECT_EQ(app->newScanAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(app->viewHistoryAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+H")));
    EXPECT_EQ(app->helpAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+?")), QKeySequence(Qt::Key_F1)}));
    // With this context a shortcut fires whichever of the application's windows is active. Qt's
    // default, the window context, would tie it to one window and break
    // CommandsWorkFromTheHelpWindow.
    for (QAction* a : {app->newScanAction(), app->viewHistoryAction(), app->helpAction()})
        EXPECT_EQ(a->shortcutContext(), Qt::ApplicationShortcut) << a->text().toStdString();
}

TEST_F(CorvellianspurAppTest, NewScanOpensThePickerAlsoDuringAScan)
{
    app->newScanAction()->trigger();
    EXPECT_TRUE(app->appState().showFolderPicker());
    EXPECT_EQ(pickerLog->opened, 1);
    // Plays the user's answer by calling the callback the picker left in the log, with one folder
    // chosen. The second trigger then really falls into a running scan.
    pickerLog->pending(FolderPicker::Outcome{{QUrl::fromLocalFile(harness.folder(QStringLiteral("a")))}, {}});
    ASSERT_TRUE(app->appState().isScanning());

    app->newScanAction()->trigger();
    EXPECT_EQ(pickerLog->opened, 2);
}

TEST_F(CorvellianspurAppTest, ViewHistoryDuringAScanLetsItRunOn)
{
    AppState& state = app->appState();
    state.startScan(QUrl::fromLocalFile(harness.folder(QStringLiteral("a"))));
    app->viewHistoryAction()->trigger();
    EXPECT_EQ(state.currentView(), AppView::history);
    EXPECT_TRUE(state.isScanning());
    // The task must have begun before its scanner is released; the cast holds because the harness
    // supplies fake scanners.
    ASSERT_TRUE(processEventsUntil([&] { return state.currentScanTask()->hasStarted(); }));
    static_cast<FakeScanner*>(state.currentScanTask()->scanner().get())->release();
    ASSERT_TRUE(processEventsUntil([&] { return !state.isScanning(); }));
    EXPECT_EQ(state.currentView(), AppView::dashboard);
}

TEST_F(CorvellianspurAppTest, HelpCommandOpensOneHelpWindow)
{
    app->helpAction()->trigger();
    HelpWindow* help = app->helpWindow();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Corvellian Spur Help"));
    EXPECT_EQ(help->objectName(), QStringLiteral("help"));
    EXPECT_EQ(help->size(), QSize(850, 650));
    EXPECT_TRUE(help->helpView());

    app->helpAction()->trigger();
    EXPECT_EQ(app->helpWindow(), help);
    int helpWindows = 0;
    // Counts visible windows as well, because an unchanged helpWindow() pointer would not reveal a
    // second window.
    for (QWidget* w : QApplication::topLevelWidgets())
        helpWindows += qobject_cast<HelpWindow*>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(helpWindows, 1);

    // Closed, it opens afresh on the next command.
    help->close();
    // Closing only posts the deletion. Delivering it here destroys the window at once, so that
    // helpWindow() can be checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(app->helpWindow());
    app->helpAction()->trigger();
    ASSERT_TRUE(app->helpWindow());
    EXPECT_TRUE(app->helpWindow()->isVisible());
}

TEST_F(CorvellianspurAppTest, CommandsWorkFromTheHelpWindow)
{
    app->helpAction()->trigger();
    HelpWindow* help = app->helpWindow();
    ASSERT_TRUE(help);
    QApplication::setActiveWindow(help);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(app->appState().currentView(), AppView::history);
    QApplication::setActiveWindow(help);
    QTest::keyClick(help, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(app->appState().showFolderPicker());
}

TEST_F(CorvellianspurAppTest, QuittingDuringAScanStopsIt)
{
    AppState& state = app->appState();
    state.startScan(QUrl::fromLocalFile(harness.folder(QStringLiteral("a"))));
    ASSERT_TRUE(processEventsUntil([&] { return state.currentScanTask() && state.currentScanTask()->hasStarted(); }));
    // This copy of the shared pointer keeps the scanner alive after the app is gone; the state
    // reference above dangles from the reset on.
    const std::shared_ptr<Scanner> scanner = state.currentScanTask()->scanner();
    app.reset();
    EXPECT_TRUE(static_cast<FakeScanner*>(scanner.get())->wasCancelled());
}

// Closing the main window while a scan is stuck in a folder that does not
// answer (a dead network mount): the program's objects are gone within the
// stop bound, the stuck scan is abandoned, and it ends by itself, touching
// nothing freed, once the folder answers.
TEST(CorvellianspurAppQuit, ClosingTheWindowDuringAStuckScanEndsWithinTheBound)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + QStringLiteral("/root");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/stuck/inner")));
    testsupport::writeFile(root + QStringLiteral("/stuck/inner/a.dat"), 100);
    BlockingDirectoryReader reader(root + QStringLiteral("/stuck"));
    ASSERT_TRUE(reader.isValid());
    // The state gets only a raw pointer to the store, so the store is declared before the app and
    // outlives it.
    PersistenceService store(dir.path() + QStringLiteral("/history"));

    CorvellianspurApp::Options options;
    options.state = std::make_unique<AppState>(AppState::Dependencies{{}, &store});
    options.picker = std::make_unique<FakeFolderPicker>(std::make_shared<FakeFolderPicker::Log>());
    auto app = std::make_unique<CorvellianspurApp>(std::move(options));
    app->show();
    app->appState().startScan(QUrl::fromLocalFile(root));
    // Closing earlier could find a scan that has not reached the stuck folder yet, and nothing
    // would be abandoned.
    ASSERT_TRUE(processEventsUntil([&] { return reader.blocked() >= 1; }));

    // The count is static and so shared by the whole process; comparing with its earlier value
    // keeps jobs left by other tests out of the result.
    const int abandonedBefore = Job::abandonedRunning();
    const auto started = std::chrono::steady_clock::now();
    app->mainWindow().close();
    app.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));  // a hang check
    EXPECT_EQ(Job::abandonedRunning(), abandonedBefore + 1);

    reader.release();
    EXPECT_TRUE(processEventsUntil([&] { return Job::abandonedRunning() == abandonedBefore; }));
    // The folder "inner" lies below the stuck one, so a scan that carried on after its release
    // would go on to read it and raise this count.
    EXPECT_EQ(reader.readsOfOtherFoldersAfterRelease(), 0);
}

}  // namespace
