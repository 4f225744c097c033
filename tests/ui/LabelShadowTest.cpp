#include "ui/LabelShadow.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kGrey = 128;

// A grey card with a white 4 x 4 square (at 12, 7 in points) drawn as a
// label with its shadow, through a painter scaled by `scale`.
QImage squareWithShadow(double opacity, double scale = 1)
{
    QImage image(QSize(40, 24) * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(kGrey, kGrey, kGrey));
    QPainter p(&image);
    p.scale(scale, scale);
    LabelShadow::paint(p, QRectF(10, 5, 10, 10), {opacity, 1, QPointF(0, 1)},
                       [](QPainter& q) { q.fillRect(QRectF(12, 7, 4, 4), Qt::white); });
    return image;
}

int grey(const QImage& image, int x, int y) { return qRed(image.pixel(x, y)); }

}  // namespace

TEST(LabelShadowTest, TheBlurSpreadsEachPixelOverABox)
{
    QImage dot(7, 7, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    dot.setPixel(3, 3, qRgba(255, 255, 255, 255));
    const struct {
        int radius;
        int alpha;
    } cases[] = {{0, 255}, {1, 255 / 9}, {2, 255 / 25}};
    for (const auto& c : cases) {
        const QImage shadow = LabelShadow::blurred(dot, c.radius);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const bool inside = std::abs(x - 3) <= c.radius && std::abs(y - 3) <= c.radius;
                const QRgb px = shadow.pixel(x, y);
                EXPECT_EQ(qAlpha(px), inside ? c.alpha : 0) << c.radius << " at " << x << "," << y;
                EXPECT_EQ(qRed(px) | qGreen(px) | qBlue(px), 0) << "the shadow is black";
            }
        }
    }
}

TEST(LabelShadowTest, TheLabelStandsOverASoftShadowOnePointDown)
{
    const QImage image = squareWithShadow(0.3);
    // The label itself, whole and white.
    for (int y = 7; y < 11; ++y)
        for (int x = 12; x < 16; ++x)
            EXPECT_EQ(grey(image, x, y), 255) << x << "," << y;
    // Below the square's bottom edge the shadow fades over two rows: the
    // square moved one down and blurred by one is 2/3 strong in the first
    // row and 1/3 in the second, at 0.3; the third row is untouched.
    const int first = grey(image, 13, 11), second = grey(image, 13, 12);
    EXPECT_NEAR(first, kGrey * (1 - 0.3 * 2 / 3), 2);
    EXPECT_NEAR(second, kGrey * (1 - 0.3 / 3), 2);
    EXPECT_LT(first, second);
    EXPECT_EQ(grey(image, 13, 13), kGrey);
    // Beside the square as well, and not above it.
    EXPECT_LT(grey(image, 11, 9), kGrey);
    EXPECT_LT(grey(image, 16, 9), kGrey);
    EXPECT_EQ(grey(image, 13, 5), kGrey);
    // Elsewhere the card is as it was.
    EXPECT_EQ(grey(image, 2, 2), kGrey);
    EXPECT_EQ(grey(image, 30, 20), kGrey);
}

TEST(LabelShadowTest, OpacityAndTheTransformAreTheCallers)
{
    // A darker shadow at 0.6.
    const QImage dark = squareWithShadow(0.6);
    EXPECT_NEAR(grey(dark, 13, 11), kGrey * (1 - 0.6 * 2 / 3), 2);

    // At twice the scale the label covers four times the pixels, sharp, and
    // the shadow lies two pixels down, blurred over twice the pixels.
    const QImage large = squareWithShadow(0.3, 2);
    EXPECT_EQ(grey(large, 24, 14), 255);
    EXPECT_EQ(grey(large, 31, 21), 255);
    EXPECT_LT(grey(large, 32, 17), kGrey);
    EXPECT_EQ(grey(large, 34, 17), kGrey);
    EXPECT_LT(grey(large, 27, 22), grey(large, 27, 24));
    EXPECT_LT(grey(large, 27, 24), grey(large, 27, 25));
    EXPECT_LT(grey(large, 27, 25), kGrey);
    EXPECT_EQ(grey(large, 27, 26), kGrey);
}
