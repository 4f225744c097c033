/*
 * Follows a screen's actions from the content view to the window's toolbar: which ones stand
 * there, when the bar hides, and that the actions of a replaced screen leave before the screen
 * itself. Screens are changed through the harness's AppState, with a result set before the
 * dashboard is chosen. The last test carries on from a toolbar action through the export sheet and
 * a fake save picker to the window's error alert.
 */
#include "support/ShellHarness.h"
#include "support/FakeSaveLocationPicker.h"

#include "app/ErrorAlert.h"
#include "dashboard/ExportSheet.h"

#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/WindowToolbar.h"
#include "dashboard/DashboardView.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps the order of the actions, so comparing the texts checks their order too.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << a->text();
    return out;
}

TEST(WindowToolbar, ShowsTheScreensActionsAndHidesWithoutThem)
{
    ShellHarness harness;
    MainWindow window(harness.state(), std::make_unique<FakeFolderPicker>(std::make_shared<FakeFolderPicker::Log>()));
    window.show();
    WindowToolbar* bar = window.toolbar();
    EXPECT_FALSE(bar->isMovable());
    EXPECT_TRUE(bar->screenActions().isEmpty());
    EXPECT_FALSE(bar->isVisible());  // the landing screen offers none

    harness.state().setCurrentResult(resultAt(QStringLiteral("/nonexistent/a"), 10));
    harness.state().setCurrentView(AppView::dashboard);
    // No events are processed since the change of view, so the toolbar has to be up to date by the
    // time setCurrentView() returns.
    EXPECT_EQ(texts(bar->screenActions()), (QStringList{QStringLiteral("Export"), QStringLiteral("New Scan")}));
    EXPECT_TRUE(bar->isVisible());
    // The items stand at the trailing end.
    QWidget* newScan = bar->widgetForAction(bar->screenActions().last());
    ASSERT_TRUE(newScan);
    EXPECT_GT(newScan->geometry().left(), bar->width() / 2);

    harness.state().setCurrentView(AppView::history);
    EXPECT_TRUE(bar->screenActions().isEmpty());
    EXPECT_FALSE(bar->isVisible());
}

TEST(WindowToolbar, TheOldScreensActionsGoBeforeTheScreen)
{
    ShellHarness harness;
    MainWindow window(harness.state(), std::make_unique<FakeFolderPicker>(std::make_shared<FakeFolderPicker::Log>()));
    harness.state().setCurrentResult(resultAt(QStringLiteral("/nonexistent/a"), 10));
    harness.state().setCurrentView(AppView::dashboard);
    // A QPointer turns null when its object is destroyed, which lets the test see the old screen
    // go without touching freed memory.
    QPointer<QWidget> dashboard = window.contentView()->detailView();
    ASSERT_TRUE(qobject_cast<DashboardView*>(dashboard));

    // While the change of screen is handled, the toolbar already holds nothing of the old one.
    std::vector<qsizetype> handed;
    // Records the size of each list handed over, in order. The first must be 0: the old actions
    // are withdrawn before those of the next screen arrive.
    QObject::connect(window.contentView(), &ContentView::toolbarActionsChanged,
                     [&](const QList<QAction*>& a) { handed.push_back(a.size()); });
    harness.state().setCurrentView(AppView::history);
    ASSERT_FALSE(handed.empty());
    EXPECT_EQ(handed.front(), 0);
    EXPECT_TRUE(window.toolbar()->screenActions().isEmpty());
    // A deferred deletion waits for an event loop to deliver it, and none runs here, so it is sent
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dashboard);
    EXPECT_TRUE(window.toolbar()->screenActions().isEmpty());
}

TEST(WindowToolbar, ExportFromTheToolbarReportsAFailureInTheWindowsAlert)
{
    ShellHarness harness;
    MainWindow window(harness.state(), std::make_unique<FakeFolderPicker>(std::make_shared<FakeFolderPicker::Log>()));
    auto picker = std::make_unique<FakeSaveLocationPicker>();
    // The content view takes ownership of the picker; this plain pointer stays usable only as long
    // as the view keeps it.
    FakeSaveLocationPicker* answers = picker.get();
    window.contentView()->setSaveLocationPicker(std::move(picker));
    window.show();
    harness.state().setCurrentResult(resultAt(QStringLiteral("/nonexistent/Projects"), 10));
    harness.state().setCurrentView(AppView::dashboard);

    window.toolbar()->screenActions().front()->trigger();  // "Export"
    auto* dashboard = qobject_cast<DashboardView*>(window.contentView()->detailView());
    ASSERT_TRUE(dashboard && dashboard->exportSheet());
    QTest::mouseClick(dashboard->exportSheet()->exportButton(), Qt::LeftButton);
    // The fake holds the request until answer() is called, so the proposed name can be checked
    // first. It is built from the last part of the scanned path, "Projects".
    ASSERT_EQ(answers->requests.size(), 1u);
    EXPECT_EQ(answers->requests.front().proposedName, QStringLiteral("analysis_Projects.json"));
    answers->answer(QStringLiteral("/nonexistent/folder/analysis_Projects.json"));

    // The write fails on its worker; the alert follows through the event loop.
    ASSERT_TRUE(processEventsUntil([&] { return window.contentView()->errorAlert().box() != nullptr; }));
    EXPECT_TRUE(window.contentView()->errorAlert().box()->text().startsWith(QStringLiteral("Export failed: ")));
    EXPECT_TRUE(dashboard->exportSheet());  // the sheet stays for another try
}

}  // namespace
