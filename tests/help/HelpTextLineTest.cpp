// The help window's texts that stand on one line keep the whole line of
// "Ég_y": the underscore and descenders below the baseline, the accent above
// the capital, in every style the window uses.
#include "support/TextInk.h"

#include "help/HelpText.h"
#include "help/HelpView.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

HelpText* helpTextShowing(QWidget& root, const QString& text)
{
    for (HelpText* t : root.findChildren<HelpText*>())
        if (t->text() == text && t->isVisibleTo(&root))
            return t;
    return nullptr;
}

TEST(HelpTextLine, TheWindowsOneLineTextsKeepTheWholeLine)
{
    HelpView view;
    view.resize(800, 560);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    for (const QString& text : {QStringLiteral("Corvellian Spur Help"), QStringLiteral("Corvellian Spur"),
                                QStringLiteral("Getting Started")}) {
        HelpText* line = helpTextShowing(view, text);
        ASSERT_TRUE(line) << text.toStdString();
        const int rows = textink::rowsInked(*line, [&](const QString& t) { line->setText(t); });
        line->setText(text);
        EXPECT_EQ(rows, textink::freeRows(line->font(), textink::probe(), 255)) << text.toStdString();
    }
}

// Every style at the height it asks for on one line.
TEST(HelpTextLine, EveryStyleAsksForTheWholeLine)
{
    using S = Theme::TextStyle;
    const struct {
        const char* name;
        S style;
        int weight;
    } styles[] = {{"caption2", S::caption2, Theme::kDefaultWeight}, {"caption medium", S::caption, QFont::Medium},
                  {"body", S::body, Theme::kDefaultWeight},         {"body semibold", S::body, QFont::DemiBold},
                  {"title3 semibold", S::title3, QFont::DemiBold},  {"title2 bold", S::title2, QFont::Bold},
                  {"largeTitle bold", S::largeTitle, QFont::Bold}};
    for (const auto& s : styles) {
        HelpText line(textink::probe(), s.style, s.weight);
        line.resize(400, line.heightForWidth(400));
        EXPECT_EQ(textink::rowsInked(line, [&](const QString& t) { line.setText(t); }),
                  textink::freeRows(line.font(), textink::probe(), 255))
            << s.name;
    }
}

}  // namespace
