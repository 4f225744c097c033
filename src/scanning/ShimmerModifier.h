#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QRectF>
#include <QWidget>

class QTimer;
class ShimmerOverlay;

// Wraps a content widget and, when active, sweeps a soft white band across
// it from the leading to the trailing side every 1.5 s. The band shows only
// where the content draws something. An inactive modifier shows the content
// exactly as it is and starts nothing.
class ShimmerModifier : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 1500;

    // Takes `content` as its child.
    ShimmerModifier(QWidget* content, bool isActive, QWidget* parent = nullptr);

    bool isActive() const { return m_isActive; }
    QWidget* content() const { return m_content; }
    // The sweep position, 0 when the content comes on screen, running to 1.
    double phase() const { return m_phase; }
    void setPhase(double phase);
    bool isSweeping() const;

    // The band for a sweep position over content of `size`: half the width,
    // the full height, moved by (1.5 × phase − 0.25) × width from the leading edge.
    static QRectF bandRect(double phase, const QSizeF& size);

    // The content's own pixels, whose alpha masks the band; refreshed when
    // the content is resized and at every new sweep.
    const QImage& mask() const { return m_mask; }
    void refreshMask();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void advance();
    void scheduleMaskRefresh();

    QWidget* m_content;
    bool m_isActive;
    double m_phase = 0;
    ShimmerOverlay* m_overlay = nullptr;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_sweeps = 0;
    QImage m_mask;
    bool m_maskPending = false;
};
