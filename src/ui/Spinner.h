#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QWidget>

class QTimer;

// An indeterminate progress indicator: a ring of fading spokes that turns while
// the widget is shown. With animations off it shows a still frame.
class Spinner : public QWidget
{
    Q_OBJECT
public:
    explicit Spinner(int diameter = 16, QWidget* parent = nullptr);

    int diameter() const { return m_diameter; }
    void setDiameter(int diameter);
    void setColor(const QColor& color);
    // The step of the turn, 0..11; advances on every tick.
    int step() const { return m_step; }
    void tick();
    bool isTurning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    int m_diameter;
    int m_step = 0;
    ThemeColor m_color;
};
