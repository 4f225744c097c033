#pragma once

#include <QWidget>

// The thin separator line of the help window, across its container (or down
// it), with `padding` above and below it (left and right of a vertical one).
// Its colour is read when it paints.
class HelpDivider : public QWidget
{
    Q_OBJECT
public:
    explicit HelpDivider(Qt::Orientation orientation = Qt::Horizontal, int padding = 0, QWidget* parent = nullptr);

    int padding() const { return m_padding; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    int m_padding;
};
