/*
 * Checks a button's colours by grabbing it as an image and reading pixels, first with the accent
 * colour, then with a named tint, then held down. The pointer is moved away first, since hovering
 * would change the fill.
 */
#include "ui/ProminentButton.h"

#include "ui/AccentColor.h"
#include "ui/Theme.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Four pixels in from the left at half height lies on the fill, clear of the rounded corners and
// the centred text.
QColor fillAt(ProminentButton& b) { return b.grab().toImage().pixelColor(4, b.height() / 2); }

// Whether the button's middle holds white ink: its text.
bool hasWhiteText(ProminentButton& b)
{
    // Only the middle half of the width is searched, which keeps light pixels around the corners
    // from counting as text.
    const QImage image = b.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
            if (image.pixelColor(x, y).lightness() > 240)
                return true;
    return false;
}

}  // namespace

TEST(ProminentButton, FillsWithItsTintAndDarkensWhilePressed)
{
    QWidget host;
    host.resize(300, 120);
    ProminentButton b(QStringLiteral("Export"), &host);
    b.setGeometry(QRect(QPoint(10, 10), b.sizeHint()));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The pointer over the host, away from the button: no hover shade.
    QTest::mouseMove(&host, QPoint(280, 110));
    ASSERT_FALSE(b.underMouse());
    EXPECT_EQ(fillAt(b).rgb(), accentColor().rgb());
    EXPECT_TRUE(hasWhiteText(b));

    b.setTintName(QStringLiteral("orange"));
    EXPECT_EQ(fillAt(b).rgb(), Theme::color(QStringLiteral("orange")).rgb());

    b.setDown(true);
    EXPECT_LT(fillAt(b).lightness(), Theme::color(QStringLiteral("orange")).lightness());
}
