#pragma once

#include "scanning/ScanningPhaseLook.h"

#include <QFont>
#include <QWidget>

// The five-step strip of the scan's phases: a dot and a short label per
// step, green once done, blue while current, grey while pending, with short
// connectors between the steps.
class PhaseStepsIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit PhaseStepsIndicator(ScanPhase phase = ScanPhase::initializing, QWidget* parent = nullptr);

    ScanPhase phase() const { return m_phase; }
    void setPhase(ScanPhase phase);
    std::array<ScanStepState, 5> stepStates() const { return scanStepStates(m_phase); }

    // Where step `index` (0..4) draws its dot, and the connector after it
    // (an empty rectangle for the last step, which has none).
    QRectF dotRect(int index) const;
    QRectF connectorRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The left edge of every step's dot.
    std::array<qreal, 5> stepOffsets() const;

    ScanPhase m_phase;
    QFont m_font;
};
