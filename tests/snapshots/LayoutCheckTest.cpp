// The layout check itself, on widgets placed by hand to show each fault.
#include "LayoutCheck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A parent with two labels side by side in a layout, shown.
struct Row {
    QWidget parent;
    QLabel* a = new QLabel(QStringLiteral("first"));
    QLabel* b = new QLabel(QStringLiteral("second"));
    Row()
    {
        auto* layout = new QHBoxLayout(&parent);
        layout->addWidget(a);
        layout->addWidget(b);
        parent.resize(300, 100);
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
};

TEST(LayoutCheck, ALaidOutRowHasNoFault)
{
    Row r;
    EXPECT_EQ(LayoutCheck::faults(r.parent), QStringList());
}

TEST(LayoutCheck, FindsAChildOutsideItsParentAndSiblingsOverOneAnother)
{
    struct Case {
        const char* name;
        QRect a;  // where the first label is put, past its layout
        int outside;
        int overlaps;
    };
    const Case cases[] = {
        {"past the right edge", QRect(250, 10, 100, 20), 1, 0},
        {"above the top", QRect(10, -5, 100, 20), 1, 0},
        {"over its sibling", QRect(140, 10, 100, 20), 0, 1},
        {"edge to edge, not over", QRect(0, 0, 1, 1), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row r;
        r.b->setGeometry(150, 10, 100, 20);
        r.a->setGeometry(c.a);
        const QStringList faults = LayoutCheck::faults(r.parent);
        EXPECT_EQ(faults.filter(QStringLiteral("lies outside")).size(), c.outside) << faults.join('\n').toStdString();
        EXPECT_EQ(faults.filter(QStringLiteral("overlaps")).size(), c.overlaps) << faults.join('\n').toStdString();
    }
}

// A card held below what its parts ask for, as a fixed minimum beside a
// shorter neighbour holds it.
TEST(LayoutCheck, FindsAWidgetGivenLessThanItAsksFor)
{
    QWidget window;
    auto* row = new QWidget(&window);  // placed by hand, at whatever size it is given
    auto* layout = new QHBoxLayout(row);
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    auto* tall = new QLabel(QStringLiteral("tall"));
    tall->setMinimumHeight(300);
    column->addWidget(tall);
    layout->addWidget(card);
    window.resize(320, 120);
    row->setGeometry(0, 0, 300, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_LT(card->height(), 300);
    const QStringList faults = LayoutCheck::faults(window);
    EXPECT_EQ(faults.filter(QStringLiteral("smaller than the least it asks for")).size(), 1)
        << faults.join('\n').toStdString();
}

TEST(LayoutCheck, HiddenWidgetsAndAScrollAreasContentPass)
{
    Row r;
    r.b->setGeometry(0, 0, 100, 20);
    r.a->setGeometry(0, 0, 100, 20);
    r.b->hide();
    EXPECT_EQ(LayoutCheck::faults(r.parent), QStringList());

    // The content of a scroll area is larger than its viewport by design.
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* scroll = new QScrollArea;
    auto* tall = new QLabel(QStringLiteral("tall"));
    tall->setMinimumSize(200, 1000);
    scroll->setWidget(tall);
    column->addWidget(scroll);
    page.resize(300, 200);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(LayoutCheck::faults(page), QStringList());

    // A page that scrolls downwards only must hold its content's width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    tall->setMinimumWidth(600);
    QCoreApplication::processEvents();
    const QStringList faults = LayoutCheck::faults(page);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QStringLiteral("lies outside"))) << faults[0].toStdString();
    // A row that scrolls sideways without bars, as a breadcrumb does, may be wider.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QCoreApplication::processEvents();
    EXPECT_EQ(LayoutCheck::faults(page), QStringList());
}

}  // namespace
