#pragma once

#include "app/ScanningPhaseLook.h"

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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScanPhase m_phase;
    QFont m_font;
};
