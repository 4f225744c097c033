#include "scanning/ShimmerModifier.h"
#include "scanning/ShimmerOverlay.h"
#include "ui/AnimationSwitch.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Two opaque grey tiles with a transparent gap between them.
class Tiles : public QWidget
{
public:
    Tiles() { setFixedSize(300, 60); }
    static constexpr QRect kLeft{0, 0, 100, 60};
    static constexpr QRect kRight{200, 0, 100, 60};

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(kLeft, QColor(100, 100, 100));
        p.fillRect(kRight, QColor(100, 100, 100));
    }
};

QImage shot(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    w.render(&image);
    return image;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

TEST(ShimmerModifier, BandPathAcrossTheContent)
{
    const QSizeF size(400, 80);
    struct Case {
        double phase;
        double left;
        double right;
    };
    // At the start the band's leading half lies before the content; at the end it lies wholly beyond.
    const Case cases[] = {{0, -100, 100}, {0.5, 200, 400}, {1, 500, 700}};
    for (const Case& c : cases) {
        const QRectF band = ShimmerModifier::bandRect(c.phase, size);
        EXPECT_DOUBLE_EQ(band.left(), c.left) << c.phase;
        EXPECT_DOUBLE_EQ(band.right(), c.right) << c.phase;
        EXPECT_DOUBLE_EQ(band.top(), 0);
        EXPECT_DOUBLE_EQ(band.height(), 80);
    }
}

TEST(ShimmerModifier, InactiveLeavesTheContentAsItIs)
{
    Tiles plain;
    plain.show();
    ShimmerModifier modifier(new Tiles, false);
    modifier.show();
    settle();
    EXPECT_TRUE(modifier.findChildren<ShimmerOverlay*>().isEmpty());
    EXPECT_FALSE(modifier.isSweeping());
    EXPECT_EQ(shot(modifier), shot(plain));
}

TEST(ShimmerModifier, HighlightShowsOnlyWhereTheContentDraws)
{
    ShimmerModifier modifier(new Tiles, true);
    modifier.show();
    settle();
    ASSERT_FALSE(modifier.mask().isNull());
    modifier.setPhase(1);  // the band wholly beyond the trailing edge
    const QImage unlit = shot(modifier);
    // Band from x = 75 to 225: over the end of the left tile, the gap and the start of the right one.
    modifier.setPhase((75.0 / 300 + 0.25) / 1.5);
    const QImage lit = shot(modifier);
    const QColor tile(100, 100, 100);
    EXPECT_EQ(unlit.pixelColor(110 - 20, 30), tile);
    EXPECT_GT(lit.pixelColor(110 - 20, 30).red(), tile.red());  // lit tiles on both sides of the gap
    EXPECT_GT(lit.pixelColor(210, 30).red(), tile.red());
    EXPECT_EQ(lit.pixelColor(150, 30), unlit.pixelColor(150, 30));  // the gap stays untouched
    EXPECT_EQ(lit.pixelColor(20, 30), tile);                        // outside the band
    modifier.setPhase(0);  // the band's trailing half over the leading quarter
    const QImage start = shot(modifier);
    EXPECT_GT(start.pixelColor(2, 30).red(), tile.red());
    EXPECT_EQ(start.pixelColor(250, 30), tile);
}

TEST(ShimmerModifier, SweepsWhileShownWithAnimationsOn)
{
    AnimationSwitch::setEnabled(true);
    {
        ShimmerModifier active(new Tiles, true);
        ShimmerModifier inactive(new Tiles, false);
        active.show();
        inactive.show();
        EXPECT_TRUE(active.isSweeping());
        EXPECT_DOUBLE_EQ(active.phase(), 0);
        EXPECT_FALSE(inactive.isSweeping());
        active.hide();
        EXPECT_FALSE(active.isSweeping());
    }
    AnimationSwitch::setEnabled(false);
}
