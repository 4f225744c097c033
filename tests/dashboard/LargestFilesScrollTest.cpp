#include "dashboard/LargestFilesSection.h"
#include "support/FakeFileActions.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace {

// A hundred files, the largest first, every tenth a ".gz".
std::vector<FileInfo> hundredFiles()
{
    std::vector<FileInfo> files;
    for (int i = 0; i < 100; ++i) {
        FileInfo f;
        const QString ext = i % 10 == 3 ? QStringLiteral("gz") : QStringLiteral("txt");
        f.name = QStringLiteral("file%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(ext);
        f.path = QStringLiteral("/data/") + f.name;
        f.fileExtension = ext;
        f.size = 1'000'000 - i;
        f.modificationDate = QDateTime::currentDateTimeUtc().addDays(-i);
        files.push_back(f);
    }
    return files;
}

// The card on a page that scrolls: room above and below it.
struct Page {
    FakeFileActions actions;
    QScrollArea page;
    LargestFilesSection* section = nullptr;

    Page()
    {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        auto* above = new QWidget(column);
        above->setFixedHeight(300);
        layout->addWidget(above);
        section = new LargestFilesSection(actions, column);
        section->setFiles(hundredFiles());
        layout->addWidget(section);
        auto* below = new QWidget(column);
        below->setFixedHeight(600);
        layout->addWidget(below);
        page.setWidgetResizable(true);
        page.setWidget(column);
        page.resize(900, 500);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
        // The table in view, halfway down the page.
        page.verticalScrollBar()->setValue(250);
    }

    QTableView* table() const { return section->table(); }
    QScrollBar* tableBar() const { return table()->verticalScrollBar(); }
    QScrollBar* pageBar() const { return page.verticalScrollBar(); }

    // One notch of a mouse wheel over the middle of the table: down when
    // `down`, up otherwise; or one move of a touchpad gesture.
    void wheel(bool down, Qt::ScrollPhase phase = Qt::NoScrollPhase, int notches = 1)
    {
        QWidget* viewport = table()->viewport();
        const QPointF at = QPointF(viewport->rect().center());
        const QPoint angle(0, (down ? -120 : 120) * notches);
        const QPoint pixels = phase == Qt::NoScrollPhase ? QPoint() : QPoint(0, (down ? -40 : 40) * notches);
        QWheelEvent event(at, viewport->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false,
                          phase == Qt::NoScrollPhase ? Qt::MouseEventNotSynthesized : Qt::MouseEventSynthesizedBySystem);
        // As from the window system: only such an event goes on to the page.
        // (sendEvent would mark it as the program's own).
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(viewport, &event);
    }
};

// A new query, a cleared query and a new sort each show the table from its
// first row, so that the largest matches are never above what shows.
TEST(LargestFilesScroll, ANewQueryAClearedQueryAndANewSortShowTheFirstRow)
{
    Page p;
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a new query", [&] { QTest::keyClicks(p.section->searchField(), QStringLiteral("g")); }},
        {"a longer query", [&] { QTest::keyClicks(p.section->searchField(), QStringLiteral("z")); }},
        {"the cleared query", [&] { QTest::mouseClick(p.section->clearButton(), Qt::LeftButton); }},
        {"a new sort", [&] {
             QHeaderView* header = p.table()->horizontalHeader();
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                               QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        p.tableBar()->setValue(p.tableBar()->maximum());
        ASSERT_GT(p.tableBar()->value(), 0);
        s.act();
        QCoreApplication::processEvents();
        // Not before the model has rows: the table shows its first one.
        ASSERT_GT(p.section->model().displayedCount(), 0);
        EXPECT_EQ(p.tableBar()->value(), 0);
        EXPECT_EQ(p.table()->rowAt(0), 0);
    }
    // After "gz" the first row shown is the largest ".gz".
    QTest::keyClicks(p.section->searchField(), QStringLiteral("gz"));
    EXPECT_EQ(p.section->model().fileAt(p.table()->rowAt(0)).name, QStringLiteral("file003.gz"));
}

// The wheel over the table scrolls the table; at its end the page goes on;
// the page keeps still while the table has room to scroll either way.
TEST(LargestFilesScroll, TheWheelScrollsTheTableThenThePage)
{
    Page p;
    ASSERT_GT(p.tableBar()->maximum(), 0);
    struct Case {
        const char* name;
        int tableAt;  // -1: the top, 1: the end, 0: halfway
        bool down;
        bool tableMoves;
        bool pageMoves;
    };
    const Case cases[] = {
        {"down at the top", -1, true, true, false},
        {"up at the top", -1, false, false, true},
        {"down halfway", 0, true, true, false},
        {"up halfway", 0, false, true, false},
        {"down at the end", 1, true, false, true},
        {"up at the end", 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int start = c.tableAt < 0 ? 0 : c.tableAt > 0 ? p.tableBar()->maximum() : p.tableBar()->maximum() / 2;
        p.tableBar()->setValue(start);
        p.pageBar()->setValue(250);
        p.wheel(c.down);
        EXPECT_EQ(p.tableBar()->value() != start, c.tableMoves);
        EXPECT_EQ(p.pageBar()->value() != 250, c.pageMoves);
        if (c.pageMoves) {
            EXPECT_EQ(p.pageBar()->value() > 250, c.down);
        }
    }
}

// A touchpad gesture that brings the table to its top stays with the table
// to its end: the page does not jump; the next gesture moves the page.
TEST(LargestFilesScroll, AGestureThatReachesTheTablesTopLeavesThePageStill)
{
    Page p;
    p.tableBar()->setValue(60);
    p.pageBar()->setValue(250);
    p.wheel(false, Qt::ScrollBegin, 0);
    for (int i = 0; i < 12; ++i)
        p.wheel(false, Qt::ScrollUpdate);
    for (int i = 0; i < 12; ++i)
        p.wheel(false, Qt::ScrollMomentum);
    p.wheel(false, Qt::ScrollEnd, 0);
    EXPECT_EQ(p.tableBar()->value(), 0);
    EXPECT_EQ(p.pageBar()->value(), 250);

    p.wheel(false, Qt::ScrollBegin, 0);
    p.wheel(false, Qt::ScrollUpdate);
    p.wheel(false, Qt::ScrollEnd, 0);
    EXPECT_LT(p.pageBar()->value(), 250);
}

}  // namespace
