/*
 * Checks a symbol and a text that share one label: colour and font set on the whole reach both
 * parts, until the symbol gets a colour of its own.
 */
#include "ui/ElidingLabel.h"
#include "ui/SymbolLabel.h"
#include "ui/SymbolTextLabel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

TEST(SymbolTextLabelTest, SymbolTakesTheTextColourUnlessTinted)
{
    SymbolTextLabel label(QStringLiteral("clock"), QStringLiteral("<i>12.5 seconds</i>"));
    label.setTextColor(QColor(1, 2, 3));
    EXPECT_EQ(label.symbolLabel()->color(), QColor(1, 2, 3));
    // From here on the symbol keeps its own colour, so the next text colour reaches the text
    // alone.
    label.setSymbolColor(QColor(200, 0, 0));
    label.setTextColor(QColor(4, 5, 6));
    EXPECT_EQ(label.symbolLabel()->color(), QColor(200, 0, 0));
    EXPECT_EQ(label.textLabel()->palette().color(QPalette::WindowText), QColor(4, 5, 6));
    // The text is shown as it stands.
    EXPECT_EQ(label.textLabel()->displayedText(), QStringLiteral("<i>12.5 seconds</i>"));
}

TEST(SymbolTextLabelTest, SymbolFollowsTheLabelFont)
{
    SymbolTextLabel label(QStringLiteral("doc"), QStringLiteral("3 files"));
    label.setFont(Theme::font(Theme::TextStyle::caption));
    const int small = label.symbolLabel()->sizeHint().height();
    label.setFont(Theme::font(Theme::TextStyle::largeTitle));
    EXPECT_GT(label.symbolLabel()->sizeHint().height(), small);
    // The text must not be taller than the symbol beside it, here at the largest style used.
    EXPECT_LE(label.textLabel()->sizeHint().height(), label.symbolLabel()->sizeHint().height());
}
