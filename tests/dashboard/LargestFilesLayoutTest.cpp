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
        f.size = 1000 - i;
        f.modificationDate = QDateTime::currentDateTimeUtc().addDays(-1);
        out.push_back(f);
    }
    return out;
}

// The card in a column, as tall as it asks to be, as on the dashboard.
struct Column {
    FakeFileActions actions;
    QWidget page;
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
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    QTableView* table() const { return section->table(); }
    QHeaderView* header() const { return table()->horizontalHeader(); }
    QPoint rowCentre(int row) const { return table()->visualRect(section->model().index(row, 0)).center(); }
    // Where the table's rows stand in the window.
    QPoint tableAt() const { return table()->viewport()->mapTo(&page, QPoint()); }
    int width(int column) const { return header()->sectionSize(column); }

    // Drags the right edge of a column's header by `dx`, as the mouse does.
    void dragEdge(int column, int dx)
    {
        QWidget* bar = header()->viewport();
        const QPoint from(header()->sectionViewportPosition(column) + header()->sectionSize(column) - 1,
                          header()->height() / 2);
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), QPointF(bar->mapToGlobal(at)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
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
    QWidget* rows = c.table()->viewport();

    QTest::mouseClick(rows, Qt::LeftButton, {}, c.rowCentre(1));
    QCoreApplication::processEvents();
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

}  // namespace
