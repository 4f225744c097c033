#include "support/ShellHarness.h"

#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/WindowToolbar.h"
#include "dashboard/DashboardView.h"

#include <QAction>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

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
    QPointer<QWidget> dashboard = window.contentView()->detailView();
    ASSERT_TRUE(qobject_cast<DashboardView*>(dashboard));

    // While the change of screen is handled, the toolbar already holds nothing of the old one.
    std::vector<qsizetype> handed;
    QObject::connect(window.contentView(), &ContentView::toolbarActionsChanged,
                     [&](const QList<QAction*>& a) { handed.push_back(a.size()); });
    harness.state().setCurrentView(AppView::history);
    ASSERT_FALSE(handed.empty());
    EXPECT_EQ(handed.front(), 0);
    EXPECT_TRUE(window.toolbar()->screenActions().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dashboard);
    EXPECT_TRUE(window.toolbar()->screenActions().isEmpty());
}

}  // namespace
