#include "ui/Theme.h"
#include "ui/ThemeColor.h"

#include "support/PaletteSwitch.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A colour taken from the shared look under one appearance resolves to its
// counterpart under the other; a colour of its own stays as it is.
TEST(ThemeColor, ColoursTakenFromTheLookFollowTheAppearance)
{
    PaletteSwitch palette;
    const ThemeColor blue(Theme::color(QStringLiteral("blue")));
    const ThemeColor faintPurple(Theme::withAlpha(Theme::color(QStringLiteral("purple")), 0.6));
    const ThemeColor secondary(Theme::secondary());
    const ThemeColor faintSecondary(Theme::withAlpha(Theme::secondary(), 0.1));
    const ThemeColor own(QColor(0x12, 0x34, 0x56));
    const ThemeColor none;
    EXPECT_TRUE(blue.followsAppearance());
    EXPECT_TRUE(secondary.followsAppearance());
    EXPECT_FALSE(own.followsAppearance());
    EXPECT_FALSE(none.isValid());

    palette.toDark();
    EXPECT_EQ(blue.resolve(), Theme::color(QStringLiteral("blue"), Theme::Appearance::dark));
    EXPECT_EQ(faintPurple.resolve(), Theme::withAlpha(Theme::color(QStringLiteral("purple"), Theme::Appearance::dark), 0.6));
    EXPECT_EQ(secondary.resolve(), Theme::secondary());
    EXPECT_EQ(faintSecondary.resolve().rgb(), Theme::secondary().rgb());
    EXPECT_NEAR(faintSecondary.resolve().alphaF(), 0.1, 0.01);
    EXPECT_EQ(own.resolve(), QColor(0x12, 0x34, 0x56));
    EXPECT_FALSE(none.resolve().isValid());
}

// Text colours set through the look follow a switch of the application
// palette at once; the widget's other roles keep following the palette too.
TEST(ThemeColor, TextColoursOfWidgetsFollowASwitch)
{
    PaletteSwitch palette;
    QWidget window;
    auto* caption = new QLabel(QStringLiteral("caption"), &window);
    Theme::style(caption, Theme::TextStyle::caption, Theme::Emphasis::secondary);
    auto* link = new QPushButton(QStringLiteral("View All"), &window);
    Theme::setTextColor(link, Theme::color(QStringLiteral("blue")));
    auto* fixed = new QLabel(QStringLiteral("fixed"), &window);
    Theme::setTextColor(fixed, QColor(0x12, 0x34, 0x56));
    window.show();

    palette.toDark();
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), Theme::secondary());
    EXPECT_EQ(caption->palette().color(QPalette::Window), Theme::windowBackground());
    EXPECT_EQ(link->palette().color(QPalette::ButtonText), Theme::color(QStringLiteral("blue"), Theme::Appearance::dark));
    EXPECT_EQ(fixed->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));

    palette.toLight();
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), Theme::secondary());
    EXPECT_EQ(link->palette().color(QPalette::ButtonText), Theme::color(QStringLiteral("blue"), Theme::Appearance::light));

    // A later colour replaces the one followed so far.
    Theme::setTextColor(caption, Theme::tertiary());
    palette.toDark();
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), Theme::tertiary());
}

}  // namespace
