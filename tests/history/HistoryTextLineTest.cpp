// The history screen's one-line labels keep the whole line of "Ég_y": the
// underscore and descenders below the baseline, the accent above the capital.
#include "HistoryTestSupport.h"
#include "support/TextInk.h"

#include "history/ComparisonSheet.h"
#include "history/HistoryView.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using historytest::scan;

TEST(HistoryTextLine, TheScreensLabelsKeepTheWholeLine)
{
    // "Work" is stored twice because the trend section, and with it the "Storage Trend" label,
    // needs a folder that repeats. The three results also give the count text looked up below.
    historytest::StoredHistory history({scan(QStringLiteral("/data/Work"), 1, 5'000),
                                        scan(QStringLiteral("/data/Work"), 2, 9'000),
                                        scan(QStringLiteral("/data/Photos"), 3, 7'000)});
    HistoryView view(*history.state);
    view.resize(800, 560);
    view.show();
    // The labels need their final size and font before their pixels are examined, so the test
    // waits for the window and then handles the events still queued.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    for (const QString& text : {QStringLiteral("Scan History"), QStringLiteral("3 scans saved"), QStringLiteral("Sort"),
                                QStringLiteral("Storage Trend")}) {
        QLabel* label = textink::labelShowing(view, text);
        ASSERT_TRUE(label) << text.toStdString();
        // The expected rows come from the label's own font and the shared probe, not from fixed
        // pixel heights, so the check holds for whatever font the platform supplies.
        EXPECT_EQ(textink::rowsInkedIn(*label), textink::freeRows(label->font(), textink::probe(), 255))
            << text.toStdString();
    }
}

TEST(HistoryTextLine, TheEmptyStatesAndTheComparisonsTitlesKeepTheWholeLine)
{
    historytest::StoredHistory history({});
    HistoryView view(*history.state);
    view.resize(800, 560);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    // The sheet gets its two scans directly, since an empty history has none to select.
    ComparisonSheet sheet(scan(QStringLiteral("/data/Work"), 1, 5'000), scan(QStringLiteral("/data/Work"), 2, 9'000));
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QCoreApplication::processEvents();
    const struct {
        QWidget* root;
        const char* text;
    } cases[] = {{&view, "No Scan History"}, {&sheet, "Comparison"}, {&sheet, "Change"}};
    // The labels live in two separate windows, so each case names the one to search.
    for (const auto& c : cases) {
        QLabel* label = textink::labelShowing(*c.root, QString::fromUtf8(c.text));
        ASSERT_TRUE(label) << c.text;
        EXPECT_EQ(textink::rowsInkedIn(*label), textink::freeRows(label->font(), textink::probe(), 255)) << c.text;
    }
}

}  // namespace
