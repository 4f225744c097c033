/*
 * Paints the owner's band into an off-screen buffer, cuts it to the alpha of the owner's mask and
 * copies the result to the widget. Phase and mask are read from the owner at each paint, and
 * nothing is drawn until a first mask exists.
 */
#include "scanning/ShimmerOverlay.h"

#include "scanning/ShimmerModifier.h"

#include <QLinearGradient>
#include <QPainter>

ShimmerOverlay::ShimmerOverlay(ShimmerModifier& owner) : QWidget(&owner), m_owner(owner)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ShimmerOverlay::paintEvent(QPaintEvent*)
{
    const QImage& mask = m_owner.mask();
    if (mask.isNull())
        return;
    const QRectF band = ShimmerModifier::bandRect(m_owner.phase(), size());
    const QRect area = band.toAlignedRect().intersected(rect());
    if (area.isEmpty())
        return;
    const qreal dpr = mask.devicePixelRatio();
    if (m_buffer.size() != mask.size()) {
        m_buffer = QImage(mask.size(), QImage::Format_ARGB32_Premultiplied);
        m_buffer.setDevicePixelRatio(dpr);
    }
    {
        QPainter b(&m_buffer);
        b.setClipRect(area);
        // Source mode replaces pixels. Blending transparent over them would leave the last frame,
        // or the undefined contents of a new buffer, in place.
        b.setCompositionMode(QPainter::CompositionMode_Source);
        b.fillRect(area, Qt::transparent);
        QLinearGradient gradient(band.topLeft(), band.topRight());
        gradient.setColorAt(0, QColor(255, 255, 255, 0));
        gradient.setColorAt(0.5, QColor(255, 255, 255, 102));
        gradient.setColorAt(1, QColor(255, 255, 255, 0));
        b.setCompositionMode(QPainter::CompositionMode_SourceOver);
        b.fillRect(band, gradient);
        // Keep the band only where the content has drawn something.
        b.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        b.drawImage(QPointF(0, 0), mask);
    }
    QPainter p(this);
    // The source rectangle is in buffer pixels: at ratio 2, x 50 reads from 100.
    p.drawImage(area, m_buffer, QRectF(area.topLeft() * dpr, area.size() * dpr));
}
