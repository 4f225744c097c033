// The dashboard's one-line labels keep the whole line of "Ég_y": the
// underscore and descenders below the baseline, the accent above the capital.
#include "support/SampleResult.h"
#include "support/TextInk.h"

#include "dashboard/DashboardView.h"
#include "dashboard/FolderBarChartView.h"
#include "dashboard/FolderDetailsBar.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::sampleFolder;

// Three widgets are shown at the sizes they are used at, then each label is looked up by its text
// and its inked rows are compared with the rows the same font yields with free space around it.
// Fewer rows mean that the label cuts the line off.
TEST(DashboardTextLine, TheHeaderTheLargestFilesAndTheFolderChartsKeepTheWholeLine)
{
    QTemporaryDir dir;
    PersistenceService store(dir.path());
    AppState state(AppState::Dependencies{{}, &store});
    AnalysisResult result = testsupport::sampleResult(5);
    result.scanDuration = 2.5;
    DashboardView dashboard(state, result);
    dashboard.resize(800, 560);
    dashboard.show();
    FolderBarChartView chart({sampleFolder(QStringLiteral("/r/p"), 80), sampleFolder(QStringLiteral("/r/q"), 20)}, 2, 100, 15);
    chart.show();
    FolderDetailsBar bar;
    bar.setFolder(sampleFolder(QStringLiteral("/r"), 100, {sampleFolder(QStringLiteral("/r/p"), 80)}));
    // The bar gets the height it asks for itself, so a size hint that is too small shows up as a
    // clipped label.
    bar.resize(900, bar.sizeHint().height());
    bar.show();
    // The casts give the list one element type; three different widget pointers would not compile
    // here.
    for (QWidget* w : {static_cast<QWidget*>(&dashboard), static_cast<QWidget*>(&chart), static_cast<QWidget*>(&bar)})
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();

    const struct {
        QWidget* root;
        // The texts must match the data above, such as (5) for the five files asked of
        // sampleResult.
        QString text;
    } cases[] = {
        {&dashboard, QStringLiteral("Scanned in ") + result.formattedDuration()},
        {&dashboard, QStringLiteral("Largest Files")},
        {&dashboard, QStringLiteral("(5)")},
        {&chart, QStringLiteral("2 folders")},
        {&bar, QStringLiteral("Double-click to drill down")},
    };
    for (const auto& c : cases) {
        QLabel* label = textink::labelShowing(*c.root, c.text);
        // Stops before the null pointer would be used when a label's wording has changed.
        ASSERT_TRUE(label) << c.text.toStdString();
        EXPECT_EQ(textink::rowsInkedIn(*label), textink::freeRows(label->font(), textink::probe(), 255))
            << c.text.toStdString();
    }
}

}  // namespace
