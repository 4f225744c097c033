// The sidebar's one-line labels keep the whole line of "Ég_y": the underscore
// and descenders below the baseline, the accent above the capital.
#include "support/TextInk.h"

#include "app/SidebarView.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ShellTextLine, TheSidebarsSectionTitlesKeepTheWholeLine)
{
    QTemporaryDir dir;
    PersistenceService store(dir.path());
    AppState state(AppState::Dependencies{{}, &store});
    SidebarView sidebar(state);
    sidebar.resize(220, 560);
    sidebar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
    QCoreApplication::processEvents();
    for (const QString& text : {QStringLiteral("Analyze"), QStringLiteral("History")}) {
        QLabel* label = textink::labelShowing(sidebar, text);
        ASSERT_TRUE(label) << text.toStdString();
        EXPECT_EQ(textink::rowsInkedIn(*label), textink::freeRows(label->font(), textink::probe(), 255))
            << text.toStdString();
    }
}

}  // namespace
