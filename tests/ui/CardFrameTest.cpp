/*
 * Checks a card and a spinner by what they lay out and draw: the card's geometry is read after a
 * forced layout pass and its fill from pixels rendered into an image, while the spinner is ticked
 * by hand so the result does not depend on time.
 */
#include "ui/AnimationSwitch.h"
#include "ui/CardFrame.h"
#include "ui/Spinner.h"
#include "ui/Theme.h"

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(CardFrameTest, PadsItsPartsAndPaintsTheMaterialInsideRoundedCorners)
{
    CardFrame card;
    auto* a = new QLabel(QStringLiteral("one"));
    auto* b = new QLabel(QStringLiteral("two"));
    card.contentLayout()->addWidget(a);
    card.contentLayout()->addWidget(b);
    card.resize(200, 120);
    card.show();
    card.layout()->activate();
    EXPECT_EQ(a->geometry().left(), Theme::kPadding);
    EXPECT_EQ(a->geometry().top(), Theme::kPadding);
    EXPECT_EQ(b->geometry().top() - a->geometry().bottom() - 1, Theme::kCardSpacing);

    card.setFill(QColor(200, 0, 0));
    QImage image(card.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the window's own background out, so a pixel
    // outside the rounded shape stays transparent.
    card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(100, 110).red(), 200);
    // The corner lies outside the rounded rectangle.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(card.fill(), QColor(200, 0, 0));
    // An invalid colour takes the card back to the theme's material.
    card.setFill(QColor());
    EXPECT_EQ(card.fill(), Theme::regularMaterial());
}

TEST(SpinnerTest, StandsStillWithAnimationsOffAndStepsOnTicks)
{
    ASSERT_FALSE(AnimationSwitch::enabled());
    Spinner spinner(20);
    spinner.show();
    EXPECT_FALSE(spinner.isTurning());
    EXPECT_EQ(spinner.sizeHint(), QSize(20, 20));
    const int first = spinner.step();
    const QImage before = spinner.grab().toImage();
    spinner.tick();
    // Steps run from 0 to 11 and wrap: this tick and the eleven below make twelve, which lead back
    // to the first step.
    EXPECT_EQ(spinner.step(), (first + 1) % 12);
    EXPECT_NE(spinner.grab().toImage(), before);
    for (int i = 0; i < 11; ++i)
        spinner.tick();
    EXPECT_EQ(spinner.step(), first);
}
