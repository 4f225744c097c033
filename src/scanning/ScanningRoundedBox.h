#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QWidget>

// A container that fills its whole rectangle with one colour, clipped to a
// rounded rectangle; its children are laid out by the layout it is given.
class ScanningRoundedBox : public QWidget
{
    Q_OBJECT
public:
    ScanningRoundedBox(const QColor& fill, qreal radius, QWidget* parent = nullptr);

    void setFill(const QColor& fill);
    QColor fill() const { return m_fill.resolve(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeColor m_fill;
    qreal m_radius;
};
