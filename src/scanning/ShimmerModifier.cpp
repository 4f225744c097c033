/*
 * Moves a band of light over a content widget: a timer advances the phase, and an overlay child
 * paints the band through a snapshot of the content's pixels. Showing restarts the clock and the
 * sweep count, hiding stops the timer. Snapshots are requested on show, on resize and at each new
 * sweep, then taken from the event loop. When inactive, overlay and timer stay null.
 */
#include "scanning/ShimmerModifier.h"

#include "scanning/ShimmerOverlay.h"
#include "ui/AnimationSwitch.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kFrameMs = 16;
}

ShimmerModifier::ShimmerModifier(QWidget* content, bool isActive, QWidget* parent)
    : QWidget(parent), m_content(content), m_isActive(isActive)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    if (!m_isActive)
        return;
    m_overlay = new ShimmerOverlay(*this);
    m_overlay->raise();
    m_timer = new QTimer(this);
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, &ShimmerModifier::advance);
}

QRectF ShimmerModifier::bandRect(double phase, const QSizeF& size)
{
    // At width 200 the band spans -50 to 50 at phase 0 and 250 to 350, past the trailing edge, at
    // phase 1.
    return {(1.5 * phase - 0.25) * size.width(), 0, size.width() / 2, size.height()};
}

void ShimmerModifier::setPhase(double phase)
{
    m_phase = phase;
    if (m_overlay)
        m_overlay->update();
}

bool ShimmerModifier::isSweeping() const { return m_timer && m_timer->isActive(); }

void ShimmerModifier::refreshMask()
{
    if (!m_isActive || size().isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    QImage image(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    // Rendering the content rather than this widget keeps the overlay out of its own mask.
    // DrawChildren alone omits the window background, which would otherwise make the mask opaque.
    m_content->render(&image, m_content->pos(), QRegion(), QWidget::DrawChildren);
    m_mask = std::move(image);
    m_overlay->update();
}

void ShimmerModifier::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_isActive)
        return;
    m_phase = 0;
    m_sweeps = 0;
    scheduleMaskRefresh();
    if (AnimationSwitch::enabled()) {
        m_clock.start();
        m_timer->start();
    }
}

void ShimmerModifier::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_timer)
        m_timer->stop();
}

void ShimmerModifier::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_overlay)
        return;
    m_overlay->setGeometry(rect());
    scheduleMaskRefresh();
}

void ShimmerModifier::scheduleMaskRefresh()
{
    // Taken once the content has been laid out, outside any layout or paint pass.
    if (m_maskPending)
        return;
    // Merges requests made before the event loop runs, such as a show and a resize, into one
    // render.
    m_maskPending = true;
    QTimer::singleShot(0, this, [this] {
        m_maskPending = false;
        if (isVisible())
            refreshMask();
    });
}

void ShimmerModifier::advance()
{
    const qint64 ms = m_clock.elapsed();
    const qint64 sweeps = ms / kPeriodMs;
    if (sweeps != m_sweeps) {
        m_sweeps = sweeps;
        scheduleMaskRefresh();
    }
    // 3200 ms is two full sweeps and 200 ms, a phase of about 0.13.
    setPhase(double(ms % kPeriodMs) / kPeriodMs);
}
