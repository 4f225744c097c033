#pragma once

#include <QPointF>

#include <functional>

class QImage;
class QPainter;
class QRectF;

// The soft drop shadow under a tile label: the label is drawn once into a
// small image of its own, at the pixels it will cover, and its shadow is that
// image's alpha, box-blurred, in black, drawn first at an opacity and an
// offset; the label goes over it. The painter's transform (a hover scale, the
// screen's pixel ratio) is taken into the image, so text keeps its sharpness.
class LabelShadow
{
public:
    struct Look {
        double opacity = 0.3;
        // The blur, in points either side of a pixel.
        double radius = 1;
        // How far the shadow lies from the label, in points.
        QPointF offset = QPointF(0, 1);
    };

    // Paints what `draw` paints into `painter`, with its shadow under it.
    // `draw` paints in `painter`'s coordinates and only inside `area`; the
    // painter's state is left as it was.
    static void paint(QPainter& painter, const QRectF& area, const Look& look,
                      const std::function<void(QPainter&)>& draw);

    // The shadow of `image`: black at its alpha blurred by a box of
    // 2 x `radius` + 1 pixels, once across and once down.
    static QImage blurred(const QImage& image, int radius);
};
