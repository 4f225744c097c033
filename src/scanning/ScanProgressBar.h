#pragma once

#include "ui/AnimatedProgressBar.h"

#include <QFont>

// "Progress" with the whole percent, above a thin bar whose blue-to-purple
// fill eases to each new fraction over 0.3 s.
class ScanProgressBar : public AnimatedProgressBar
{
    Q_OBJECT
public:
    explicit ScanProgressBar(double percentage = 0, QWidget* parent = nullptr);

    double percentage() const { return fraction(); }
    // A finite fraction from 0 to 1; anything else is brought into that range.
    void setPercentage(double percentage) { setFraction(percentage); }
    QString percentText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_labelFont;
    QFont m_percentFont;
};
