/*
 * Checks that the largest files card keeps its geometry steady under real mouse input: selecting
 * rows must not shift the table, and column widths must respect their minimums when dragged or
 * squeezed. Each test works on a Column, which shows the card in a page of its own and offers
 * helpers for positions and header drags. Layout changes arrive through the event loop, so the
 * tests process events before they measure.
 */
#include "dashboard/LargestFilesSection.h"
#include "support/FakeFileActions.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

std::vector<FileInfo> files(int count)
{
    std::vector<FileInfo> out;
    for (int i = 0; i < count; ++i) {
        FileInfo f;
        f.name = QStringLiteral("file%1.txt").arg(i);
        f.path = QStringLiteral("/data/") + f.name;
        f.fileExtension = QStringLiteral("txt");
        // Sizes fall by one per file, so no two of them tie when sorted by size.
        f.size = 1000 - i;
        f.modificationDate = QDateTime::currentDateTimeUtc().addDays(-1);
        out.push_back(f);
    }
    return out;
}

// The card in a column, as tall as it asks to be, as on the dashboard.
struct Column {
    // Declared before the page, so it is destroyed after the page and the section that was handed
    // a reference to it.
    FakeFileActions actions;
    QWidget page;
    // Owned by the page as its child widget; not to be deleted here.
    LargestFilesSection* section = nullptr;

    explicit Column(int width = 900, int count = 30)
    {
        auto* layout = new QVBoxLayout(&page);
        section = new LargestFilesSection(actions, &page);
        section->setFiles(files(count));
        layout->addWidget(section);
        layout->addStretch(1);
        page.resize(width, 900);
        page.show();
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    QTableView* table() const { return section->table(); }
    QHeaderView* header() const { return table()->horizontalHeader(); }
    // In the coordinates of the table's viewport, which is the widget the clicks are sent to.
    QPoint rowCentre(int row) const { return table()->visualRect(section->model().index(row, 0)).center(); }
    // Where the table's rows stand in the window.
    QPoint tableAt() const { return table()->viewport()->mapTo(&page, QPoint()); }
    int width(int column) const { return header()->sectionSize(column); }

    // Drags the right edge of a column's header by `dx`, as the mouse does.
    void dragEdge(int column, int dx)
    {
        QWidget* bar = header()->viewport();
        // Position plus size is the first pixel of the next column; one less is the last pixel of
        // this one, where the header takes hold of the edge.
        const QPoint from(header()->sectionViewportPosition(column) + header()->sectionSize(column) - 1,
                          header()->height() / 2);
        // The buttons argument is the state after the event: held for the press and the moves,
        // none for the release.
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), QPointF(bar->mapToGlobal(at)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        // The last step covers the full distance, so the release comes where the last move ended:
        // a `dx` of -500 passes -125, -250 and -375 first.
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // In steps, as a hand moves.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + QPoint(dx * step / 4, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
        QCoreApplication::processEvents();
    }
};

TEST(LargestFilesLayout, SelectingARowMovesNothingUnderThePointer)
{
    Column c;
    const QPoint tableAt = c.tableAt();
    const int height = c.section->height();
    // Where the second row stands before anything is selected.
    const QPoint second = c.rowCentre(2);
    // The point for the second click is taken before the first one, so a table that shifted would
    // put another row under it.
    QWidget* rows = c.table()->viewport();

    QTest::mouseClick(rows, Qt::LeftButton, {}, c.rowCentre(1));
    QCoreApplication::processEvents();
    // Without the button on show, the unchanged position and height below would prove nothing.
    ASSERT_TRUE(c.section->revealButton()->isVisible());
    EXPECT_EQ(c.tableAt(), tableAt);
    EXPECT_EQ(c.section->height(), height);

    // The second click lands on the row that was under the pointer.
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, second);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.section->selection(),
              (QSet<QUuid>{c.section->model().fileAt(1).id, c.section->model().fileAt(2).id}));
    EXPECT_EQ(c.tableAt(), tableAt);

    // Clearing the selection hides the button and moves nothing either.
    c.table()->clearSelection();
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.section->revealButton()->isHidden());
    EXPECT_EQ(c.tableAt(), tableAt);
    EXPECT_EQ(c.section->height(), height);
}

TEST(LargestFilesLayout, DraggedColumnsKeepTheirMinimumWidths)
{
    // The drags of -500 go far past each minimum, so the column must stop there. Size starts at
    // 100, hence 140 after 40 more. A drag of 2000 is wider than the whole page: the column grows
    // only until "Name" is down to 200.
    const struct {
        const char* what;
        int column;
        int dx;
        int expected;  // -1: "Name" at exactly its minimum
    } cases[] = {
        {"Size narrowed", LargestFilesModel::sizeColumn, -500, 80},
        {"Type narrowed", LargestFilesModel::typeColumn, -500, 60},
        {"Modified narrowed", LargestFilesModel::modifiedColumn, -500, 80},
        {"Size a little wider", LargestFilesModel::sizeColumn, 40, 140},
        {"Depth stays fixed", LargestFilesModel::depthColumn, -40, 50},
        {"Depth stays fixed", LargestFilesModel::depthColumn, 40, 50},
        {"Size as wide as it goes", LargestFilesModel::sizeColumn, 2000, -1},
        {"Modified as wide as it goes", LargestFilesModel::modifiedColumn, 2000, -1},
    };
    for (const auto& k : cases) {
        // A new card for each case, so that no width carries over from the drag before.
        Column c;
        c.dragEdge(k.column, k.dx);
        const int room = c.table()->viewport()->width();
        int total = 0;
        for (int col = 0; col < LargestFilesModel::columnCount_; ++col)
            total += c.width(col);
        if (k.expected < 0)
            EXPECT_EQ(c.width(LargestFilesModel::nameColumn), 200) << k.what;
        else
            EXPECT_EQ(c.width(k.column), k.expected) << k.what;
        EXPECT_GE(c.width(LargestFilesModel::nameColumn), 200) << k.what;
        EXPECT_LE(total, room) << k.what << ": nothing runs off the side";
        EXPECT_EQ(c.width(LargestFilesModel::depthColumn), 50) << k.what;
    }
}

TEST(LargestFilesLayout, ANarrowTableKeepsNameAtItsMinimumAndGivesTheColumnsBackWhenWide)
{
    Column c;
    // From 100 to 160, a width that differs from the starting one and can be recognised after the
    // resizing.
    c.dragEdge(LargestFilesModel::sizeColumn, 60);
    ASSERT_EQ(c.width(LargestFilesModel::sizeColumn), 160);

    // As narrow as the card goes: every column at least its minimum, "Name" its 200.
    c.page.resize(c.page.minimumSizeHint().width(), 900);
    QCoreApplication::processEvents();
    // Indexed by column number, so the order must follow the model's columns, with one entry for
    // each: a column added to the model needs its minimum here, or the loop reads past the end.
    const int minimums[] = {200, 80, 60, 80, 50};
    int total = 0;
    for (int col = 0; col < LargestFilesModel::columnCount_; ++col) {
        EXPECT_GE(c.width(col), minimums[col]) << col;
        total += c.width(col);
    }
    EXPECT_LE(total, c.table()->viewport()->width());

    // Wide again: the widths the columns had.
    c.page.resize(1200, 900);
    QCoreApplication::processEvents();
    // The squeeze must not replace the chosen widths: Size returns to the dragged 160, while Type
    // and Modified, which were not dragged, return to 80 and 100.
    EXPECT_EQ(c.width(LargestFilesModel::sizeColumn), 160);
    EXPECT_EQ(c.width(LargestFilesModel::typeColumn), 80);
    EXPECT_EQ(c.width(LargestFilesModel::modifiedColumn), 100);
}

}  // namespace
