/*
 * Drives the app shell with fake pickers to pin down the geometry of its window, and beside that
 * its standard shortcuts and the folder dialog. The fixture fills a history and shows a whole
 * application; its size test then walks that application from screen to screen through AppState,
 * running the event loop before it measures. The other tests build just what they need: a size
 * calculation, a main window whose state already holds an error, key lists, or one file dialog.
 */
#include "support/WideProgress.h"
#include "support/SampleResult.h"
#include "support/ShellHarness.h"
#include "support/TestSupport.h"

#include "app/ContentView.h"
#include "app/CorvellianspurApp.h"
#include "app/DialogFolderPicker.h"
#include "app/ErrorAlert.h"
#include "app/MainWindow.h"
#include "model/AppError.h"
#include "ui/StandardKeys.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WindowSizeTest : public ::testing::Test
{
protected:
    // The reference to the state is bound in the initialiser list, and the history is filled,
    // before takeState() hands the state over to the app.
    WindowSizeTest() : pickerLog(std::make_shared<FakeFolderPicker::Log>()), state(harness.state())
    {
        harness.addToHistory({resultAt(QStringLiteral("/data/a"), 10), resultAt(QStringLiteral("/data/b"), 20),
                              resultAt(QStringLiteral("/data/c"), 30), resultAt(QStringLiteral("/data/d"), 40),
                              resultAt(QStringLiteral("/data/e"), 50), resultAt(QStringLiteral("/data/f"), 60)});
        CorvellianspurApp::Options options;
        options.state = harness.takeState();
        options.picker = std::make_unique<FakeFolderPicker>(pickerLog);
        app = std::make_unique<CorvellianspurApp>(std::move(options));
        app->show();
        // A constructor cannot hold a fatal ASSERT, as that returns from the enclosing function; a
        // failed wait is recorded here and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&app->mainWindow()));
    }

    MainWindow& window() { return app->mainWindow(); }

    // Lets layouts settle after a change of screen.
    void settle()
    {
        // Handling one round of events can post further ones, such as a layout request from a
        // resized child, so a single pass could measure too early.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Declaration order matters: the harness has to exist before the reference into it is bound,
    // and the app, declared last, is destroyed first.
    ShellHarness harness;
    std::shared_ptr<FakeFolderPicker::Log> pickerLog;
    AppState& state;
    std::unique_ptr<CorvellianspurApp> app;
};

// Every screen, the scanning one with counts at their widest, leaves the
// window's minimum where it was and the window at the size the user gave it.
TEST_F(WindowSizeTest, NoScreenChangesTheWindowsMinimumOrItsSize)
{
    window().resize(800, 560);
    settle();
    const QSize minimum = window().minimumSizeHint();
    EXPECT_EQ(minimum, MainWindow::kMinimumSize);
    EXPECT_EQ(window().minimumSize(), MainWindow::kMinimumSize);

    AppState& s = app->appState();
    // The steps run in this order and lean on each other: the dashboard needs the result set just
    // before it, and the wide counts need the scanner that the scan step started. The last two
    // change screens while that scan is still going.
    std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"landing with history", [&] { s.setCurrentView(AppView::landing); }},
        {"dashboard", [&] {
             s.setCurrentResult(testsupport::sampleResult(40));
             s.setCurrentView(AppView::dashboard);
         }},
        {"history", [&] { s.setCurrentView(AppView::history); }},
        {"scanning", [&] { s.startScan(QUrl::fromLocalFile(harness.folder(QStringLiteral("big")))); }},
        {"scanning with wide counts", [&] {
             const ScanProgress p = testsupport::wideProgress();
             harness.scanners.back()->publish(p);
             // The progress reaches the state through the event loop. Measuring before 99,999,999
             // shows up there would test narrower numbers than intended.
             processEventsUntil([&] { return s.scanProgress() && s.scanProgress()->filesScanned == 99'999'999; });
         }},
        {"landing during a scan", [&] { s.setCurrentView(AppView::landing); }},
        {"back to the dashboard", [&] { s.setCurrentView(AppView::dashboard); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        settle();
        // The hint is what the window asks for and minimumSize() is what is set on it; a screen
        // could move one without the other, so both are compared.
        EXPECT_EQ(window().minimumSizeHint(), minimum) << name;
        EXPECT_EQ(window().minimumSize(), minimum) << name;
        // What the content itself needs stays within that minimum.
        const QSize needed = window().layout()->totalMinimumSize();
        // QSize has no ordering, so the two sides are compared one by one.
        EXPECT_LE(needed.width(), minimum.width()) << name;
        EXPECT_LE(needed.height(), minimum.height()) << name;
        EXPECT_EQ(window().size(), QSize(800, 560)) << name;
    }
    s.cancelScan();
}

TEST(MainWindowSize, OpensAtTheDefaultOrWithinTheAvailableArea)
{
    struct Case {
        QSize available;
        QSize expected;
    };
    const QSize frame = MainWindow::kFrameAllowance;
    // Each side is the default cut to the available length less the frame, but no smaller than the
    // minimum. At 1366 x 768 the width stays 1200, while the height gives way to 768 less the
    // frame. An invalid QSize() has sides of -1, so the same sum would yield the minimum; it has
    // to be told apart to give 1200 x 800.
    const Case cases[] = {
        {QSize(1920, 1080), QSize(1200, 800)},
        {QSize(1366, 768), QSize(1200, 768 - frame.height())},
        {QSize(1024, 600), QSize(1024 - frame.width(), 600 - frame.height())},
        // A screen narrower than the window's minimum and its frame: the minimum.
        {QSize(800, 600), QSize(MainWindow::kMinimumSize.width(), 600 - frame.height())},
        {QSize(), QSize(1200, 800)},  // no screen known: the default
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::initialSize(c.available), c.expected) << c.available.width() << "x" << c.available.height();
}

// The alert about a history that could not be read stands centred on the
// main window, and stays so when the window moves.
TEST(ErrorAlertPlacement, TheAlertIsCentredOnTheMainWindow)
{
    ShellHarness harness;
    // The error is in the state before the window exists, so the window has to pick it up while
    // being built or shown, not from a later change.
    harness.state().setError(AppError::loadFailed(Error(QStringLiteral("Unreadable history"))));
    MainWindow window(harness.state(), std::make_unique<FakeFolderPicker>(std::make_shared<FakeFolderPicker::Log>()));
    window.setGeometry(100, 80, 900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMessageBox* box = window.contentView()->errorAlert().box();
    ASSERT_TRUE(box);
    ASSERT_TRUE(processEventsUntil([&] { return box->isVisible(); }));
    // Both centres are in screen coordinates. The distance adds the offsets of both axes: 2 and 2
    // pass, 3 and 2 do not. This leaves room for the rounding of integer centres, as a width of
    // 900 has its centre at 449.
    auto centred = [&] {
        const QPoint windowCentre = window.mapToGlobal(window.rect().center());
        const QPoint boxCentre = box->geometry().center();
        return (windowCentre - boxCentre).manhattanLength() <= 4;
    };
    EXPECT_TRUE(processEventsUntil(centred));
    // move() places the frame whereas setGeometry() placed the client area. The check reads the
    // real position each time, so the difference does not matter.
    window.move(300, 200);
    EXPECT_TRUE(processEventsUntil(centred));
}

TEST(StandardKeys, AKeyThePlatformLeavesEmptyFallsBackToItsPlainCtrlForm)
{
    struct Case {
        QKeySequence::StandardKey key;
        QKeySequence plain;
    };
    const Case cases[] = {
        {QKeySequence::Quit, QKeySequence(QStringLiteral("Ctrl+Q"))},
        {QKeySequence::Close, QKeySequence(QStringLiteral("Ctrl+W"))},
        {QKeySequence::Copy, QKeySequence(QStringLiteral("Ctrl+C"))},
        {QKeySequence::SelectAll, QKeySequence(QStringLiteral("Ctrl+A"))},
        {QKeySequence::Find, QKeySequence(QStringLiteral("Ctrl+F"))},
    };
    for (const Case& c : cases) {
        // A platform can leave a key empty in two ways, with no sequences at all or with a list
        // holding one empty sequence. Both must give the plain form.
        EXPECT_EQ(StandardKeys::withFallback({}, c.key), QList<QKeySequence>{c.plain});
        EXPECT_EQ(StandardKeys::withFallback({QKeySequence()}, c.key), QList<QKeySequence>{c.plain});
        // What the platform gives is kept.
        const QList<QKeySequence> platform{QKeySequence(QStringLiteral("Alt+F4"))};
        // The list comes back unchanged: the plain Ctrl form is not added to it.
        EXPECT_EQ(StandardKeys::withFallback(platform, c.key), platform);
        EXPECT_FALSE(StandardKeys::bindings(c.key).isEmpty());
    }
}

TEST_F(WindowSizeTest, QuitAlwaysHasAShortcut)
{
    QAction* quit = nullptr;
    for (QAction* menu : window().menuBar()->actions()) {
        // An entry of the menu bar can be a plain action, whose menu() is null.
        if (!menu->menu())
            continue;
        for (QAction* a : menu->menu()->actions()) {
            if (a->text() == QStringLiteral("Quit"))
                quit = a;
        }
    }
    ASSERT_TRUE(quit);
    EXPECT_FALSE(quit->shortcuts().isEmpty());
    EXPECT_EQ(quit->shortcuts(), StandardKeys::bindings(QKeySequence::Quit));
}

TEST(DialogFolderPicker, OpensInTheHomeFolder)
{
    // The current directory is moved away first, so that a dialog opening there would not pass by
    // chance. It belongs to the whole process and is therefore put back at the end.
    const QString saved = QDir::currentPath();
    testsupport::ScratchDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    QWidget window;
    QFileDialog* dialog = DialogFolderPicker::createDialog(&window);
    // Canonical paths resolve links on both sides, so a home folder reached through a symbolic
    // link still compares equal.
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir::home().canonicalPath());
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    delete dialog;
    QDir::setCurrent(saved);
}

}  // namespace
