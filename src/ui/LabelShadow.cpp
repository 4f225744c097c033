/*
 * Paints a label and its shadow by way of an off-screen image in device pixels. The caller's
 * drawing goes into that image once, blurred() makes the shadow from its alpha, and both are then
 * placed on the target with the transform removed, shadow first.
 */
#include "ui/LabelShadow.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

void LabelShadow::paint(QPainter& p, const QRectF& area, const Look& look, const std::function<void(QPainter&)>& draw)
{
    if (area.isEmpty())
        return;
    // Points to the device's pixels: the painter's transform, then the pixel ratio.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QTransform toDevice = p.worldTransform() * QTransform::fromScale(dpr, dpr);
    // The square root of the determinant is the mean scale of both axes: a pixel ratio of 2 with a
    // hover scale of 1.1 gives 4.84, so 2.2, and a radius of 1 becomes 2 pixels.
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const int radius = std::max(1, int(std::lround(look.radius * scale)));
    // Room for the blur to spread on every side.
    const int pad = radius + 1;
    // Rounded outwards to whole pixels, then widened so that the blur is not cut off at the
    // image's edge.
    const QRect pixels = toDevice.mapRect(area).toAlignedRect().adjusted(-pad, -pad, pad, pad);
    QImage label(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    {
        QPainter q(&label);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::TextAntialiasing);
        // Same mapping as on the target, shifted so that the top left of `pixels` becomes the
        // image's origin.
        q.setTransform(toDevice * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        draw(q);
    }
    QImage shadow = blurred(label, radius);
    // Subtracting the mapped origin removes the translation and leaves only the scaled or rotated
    // offset.
    const QPointF moved = toDevice.map(look.offset) - toDevice.map(QPointF(0, 0));
    // A whole number of pixels, so moving the shadow needs no resampling.
    const QPointF shift(std::round(moved.x()), std::round(moved.y()));
    label.setDevicePixelRatio(dpr);
    shadow.setDevicePixelRatio(dpr);

    // Both images are drawn pixel for pixel where they were painted.
    p.save();
    p.setWorldTransform(QTransform());
    const QPointF at = QPointF(pixels.topLeft()) / dpr;
    const qreal opacity = p.opacity();
    // Multiplied into the painter's own opacity, so a half-transparent painter fades the shadow
    // too.
    p.setOpacity(opacity * look.opacity);
    p.drawImage(at + shift / dpr, shadow);
    p.setOpacity(opacity);
    p.drawImage(at, label);
    p.restore();
}

QImage LabelShadow::blurred(const QImage& image, int radius)
{
    // Running sums of the alpha, once across and once down.
    const int w = image.width();
    const int h = image.height();
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(image.devicePixelRatio());
    if (w == 0 || h == 0)
        return out;
    radius = std::max(0, radius);
    const int span = 2 * radius + 1;
    std::vector<int> across(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Positions beyond the edge repeat the border pixel, so each sum has exactly `span` terms.
        auto at = [&](int x) { return int(qAlpha(line[std::clamp(x, 0, w - 1)])); };
        int sum = 0;
        for (int k = -radius; k <= radius; ++k)
            sum += at(k);
        for (int x = 0; x < w; ++x) {
            across[size_t(y) * size_t(w) + size_t(x)] = sum;
            // Slides the window one pixel on, adding the one that enters and dropping the one that
            // leaves; the cost per pixel does not grow with the radius.
            sum += at(x + radius + 1) - at(x - radius);
        }
    }
    for (int x = 0; x < w; ++x) {
        auto at = [&](int y) { return across[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(x)]; };
        int sum = 0;
        for (int k = -radius; k <= radius; ++k)
            sum += at(k);
        for (int y = 0; y < h; ++y) {
            // The sum covers span x span pixels: with radius 1, a single opaque pixel spreads as
            // 255 / 9 = 28 over nine pixels.
            reinterpret_cast<QRgb*>(out.scanLine(y))[x] = qRgba(0, 0, 0, std::min(255, sum / (span * span)));
            sum += at(y + radius + 1) - at(y - radius);
        }
    }
    return out;
}
