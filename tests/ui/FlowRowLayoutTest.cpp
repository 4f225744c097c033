#include "ui/FlowRowLayout.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A part that asks for a width and a height of its own, and can be made narrower.
class Part : public QWidget
{
public:
    Part(QSize hint, QWidget* parent) : QWidget(parent), m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return {0, m_hint.height()}; }

private:
    QSize m_hint;
};

// A row of two parts 100 wide and one 200 wide that yields down to 80, 10
// apart, lines 5 apart, each part 20 high.
struct Row {
    // The row's widget, owned here unless a parent is given.
    std::unique_ptr<QWidget> owned;
    QWidget& widget;
    FlowRowLayout* layout = new FlowRowLayout(&widget);
    std::vector<Part*> parts;

    explicit Row(FlowRowLayout::LineAlignment alignment, bool yielding = true, QWidget* parent = nullptr)
        : owned(parent ? nullptr : new QWidget), widget(parent ? *new QWidget(parent) : *owned)
    {
        layout->setSpacing(10);
        layout->setLineSpacing(5);
        layout->setLineAlignment(alignment);
        for (int width : {100, 100, 200}) {
            parts.push_back(new Part(QSize(width, 20), &widget));
            layout->addWidget(parts.back());
        }
        if (yielding)
            layout->setYielding(parts[2], 80);
    }
    std::vector<QRect> placesAt(int width)
    {
        layout->setGeometry(QRect(0, 0, width, 200));
        std::vector<QRect> places;
        for (Part* p : parts)
            places.push_back(p->geometry());
        return places;
    }
};

TEST(FlowRowLayout, TheYieldingPartGivesWayBeforeAnythingWraps)
{
    struct Case {
        int width;
        std::vector<QRect> places;
        int lines;
    };
    const Case cases[] = {
        // Room for everything.
        {500, {{0, 0, 100, 20}, {110, 0, 100, 20}, {220, 0, 200, 20}}, 1},
        // The last part narrows, down to its least width.
        {400, {{0, 0, 100, 20}, {110, 0, 100, 20}, {220, 0, 180, 20}}, 1},
        {300, {{0, 0, 100, 20}, {110, 0, 100, 20}, {220, 0, 80, 20}}, 1},
        // Narrower still: it goes to a line of its own, at its own width.
        {299, {{0, 0, 100, 20}, {110, 0, 100, 20}, {0, 25, 200, 20}}, 2},
        // A line too narrow for a part alone: the line's width, no more.
        {150, {{0, 0, 100, 20}, {0, 25, 100, 20}, {0, 50, 150, 20}}, 3},
    };
    Row row(FlowRowLayout::LineAlignment::leading);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(row.placesAt(c.width), c.places);
        EXPECT_EQ(row.layout->lineCountFor(c.width), c.lines);
        EXPECT_EQ(row.layout->heightFor(c.width), c.lines * 20 + (c.lines - 1) * 5);
    }
}

TEST(FlowRowLayout, WithoutAYieldingPartTheLastPartWrapsWhole)
{
    Row row(FlowRowLayout::LineAlignment::leading, false);
    EXPECT_EQ(row.placesAt(400)[2], QRect(0, 25, 200, 20));
    EXPECT_EQ(row.layout->minimumSize().width(), 200);
    Row yielding(FlowRowLayout::LineAlignment::leading);
    EXPECT_EQ(yielding.layout->minimumSize().width(), 100);
    EXPECT_EQ(yielding.layout->sizeHint().width(), 420);
}

TEST(FlowRowLayout, LinesStandCentredOrSpreadAsAsked)
{
    Row centred(FlowRowLayout::LineAlignment::centred);
    // One line of 420 in 500: 40 either side.
    EXPECT_EQ(centred.placesAt(500)[0].left(), 40);
    EXPECT_EQ(centred.placesAt(500)[2].right(), 459);
    // Two lines: each centred on its own.
    const std::vector<QRect> two = centred.placesAt(250);
    EXPECT_EQ(two[0].left(), 20);
    EXPECT_EQ(two[2], QRect(25, 25, 200, 20));

    Row spread(FlowRowLayout::LineAlignment::spread, false);
    // On one line, the first part at the leading edge, the rest at the trailing edge.
    const std::vector<QRect> one = spread.placesAt(600);
    EXPECT_EQ(one[0].left(), 0);
    EXPECT_EQ(one[2].right(), 599);
    EXPECT_EQ(one[1].right() + 10, one[2].left() - 1);
    // Wrapped, every line at the leading edge.
    const std::vector<QRect> wrapped = spread.placesAt(300);
    EXPECT_EQ(wrapped[1].left(), 110);
    EXPECT_EQ(wrapped[2].topLeft(), QPoint(0, 25));
}

TEST(FlowRowLayout, HiddenPartsTakeNoPlace)
{
    Row row(FlowRowLayout::LineAlignment::leading);
    row.parts[0]->hide();
    const std::vector<QRect> places = row.placesAt(310);
    EXPECT_EQ(places[1].left(), 0);
    EXPECT_EQ(places[2], QRect(110, 0, 200, 20));
}

// In a column, the row asks for the height of the lines its width needs,
// and the part below it moves down or up as the width changes.
TEST(FlowRowLayout, TheColumnGivesTheRowTheHeightItsWidthNeeds)
{
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto row = std::make_unique<Row>(FlowRowLayout::LineAlignment::leading, false, &column);
    row->widget.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* below = new Part(QSize(50, 10), &column);
    layout->addWidget(&row->widget);
    layout->addWidget(below);
    layout->addStretch(1);
    column.show();
    for (int width : {500, 250, 150, 500}) {
        SCOPED_TRACE(width);
        column.resize(width, 300);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const int lines = row->layout->lineCountFor(width);
        EXPECT_EQ(row->widget.height(), lines * 20 + (lines - 1) * 5);
        EXPECT_EQ(below->y(), row->widget.geometry().bottom() + 1);
        for (Part* p : row->parts)
            EXPECT_TRUE(row->widget.rect().contains(p->geometry()));
    }
}

}  // namespace
