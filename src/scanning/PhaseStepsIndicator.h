#pragma once

#include "scanning/ScanningPhaseLook.h"

#include <QFont>
#include <QWidget>

// The five-step strip of the scan's phases: a dot and a short label per
// step, green once done, blue while current, grey while pending, with short
// connectors between the steps. Where one line is too wide for the room it
// is given, the last two steps go on a second line.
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
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // 1, or 2 where the strip is narrower than its one line.
    int lines() const { return linesFor(width()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kFirstLineSteps = 3;
    int linesFor(int width) const;
    int lineHeight() const;
    // The left edge of every step's dot, on one line or on two.
    std::array<qreal, 5> stepOffsets(int lines) const;
    // The top of the line step `index` stands on.
    qreal lineTop(int index) const;
    // The width of steps [first, last) on one line.
    int runWidth(size_t first, size_t last) const;

    ScanPhase m_phase;
    QFont m_font;
};
