#pragma once

#include <QWidget>

// A thin separator line, horizontal (full width) or vertical (of a given height).
class ScanningDivider : public QWidget
{
    Q_OBJECT
public:
    // `length` 0 stretches the line along its direction.
    explicit ScanningDivider(Qt::Orientation orientation, int length = 0, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    int m_length;
};
