// The layout check itself, on widgets placed by hand to show each fault.
#include "LayoutCheck.h"

#include "ui/ElidingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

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


// A widget that draws one line of text at a place of its choosing.
class LineAt : public QWidget
{
public:
    LineAt(QString text, QPointF baseline) : m_text(std::move(text)), m_baseline(baseline) {}
    QSize sizeHint() const override { return {120, 20}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawText(m_baseline, m_text);
    }

private:
    QString m_text;
    QPointF m_baseline;
};

QStringList cutTexts(const QWidget& root) { return LayoutCheck::faults(root).filter(QStringLiteral(" draws ")); }

TEST(LayoutCheck, FindsATextCutAtAnEdge)
{
    const QString longText = QStringLiteral("3,230 / 17,180 folders");
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        const char* edge;  // empty: the text is whole
    };
    const Case cases[] = {
        {"a label narrower than its text",
         [&] {
             auto* l = new QLabel(longText);
             l->setFixedWidth(QFontMetrics(l->font()).horizontalAdvance(longText) / 2);
             return l;
         },
         "right"},
        {"a label as wide as its text", [&] { return new QLabel(longText); }, ""},
        {"an eliding label narrower than its text",
         [&] {
             auto* l = new ElidingLabel(longText, Qt::ElideMiddle);
             l->setFixedWidth(60);
             return l;
         },
         ""},
        {"a line drawn below the widget's bottom", [] { return new LineAt(QStringLiteral("Finding"), {4, 30}); },
         "bottom"},
        {"a line whose descenders hang below the bottom", [] { return new LineAt(QStringLiteral("Finding"), {4, 19}); },
         "bottom"},
        {"a line begun left of the widget", [] { return new LineAt(QStringLiteral("18%"), {-12, 14}); }, "left"},
        {"a line inside", [] { return new LineAt(QStringLiteral("18%"), {4, 14}); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(c.make(), 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addStretch();
        window.resize(400, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = cutTexts(window);
        if (*c.edge == 0) {
            EXPECT_EQ(faults, QStringList());
        } else {
            ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
            EXPECT_TRUE(faults[0].contains(QStringLiteral("cut at the %1").arg(QLatin1String(c.edge))))
                << faults[0].toStdString();
        }
    }
}

// A parent narrower than its child cuts the child's text too; the clip a
// painter sets around a text does as well.
TEST(LayoutCheck, FindsATextCutByAnAncestorOrByItsPaintersClip)
{
    QWidget window;
    auto* narrow = new QWidget(&window);
    narrow->setGeometry(10, 10, 50, 30);
    auto* label = new QLabel(QStringLiteral("Finding all files and folders"), narrow);
    label->adjustSize();
    window.resize(400, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList faults = cutTexts(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("cut at the right"))) << faults[0].toStdString();

    // A button whose label is clipped to its contents, inside its own frame.
    label->hide();
    auto* button = new QPushButton(QStringLiteral("Build Folder Treemap"), &window);
    button->setGeometry(100, 10, 60, 30);
    button->show();
    QCoreApplication::processEvents();
    faults = cutTexts(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("QPushButton draws"))) << faults[0].toStdString();
}

// What a scroll area's viewport hides is scrolled away, not cut: a row that
// scrolls sideways and a page that scrolls downwards pass.
TEST(LayoutCheck, ATextScrolledPastAViewportsEdgePasses)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea;
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    for (int i = 0; i < 6; ++i)
        rowLayout->addWidget(new QLabel(QStringLiteral("Very_Long_Folder_Name_%1").arg(i)));
    scroll->setWidget(row);
    column->addWidget(scroll);
    window.resize(300, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(cutTexts(window), QStringList());
}

}  // namespace
