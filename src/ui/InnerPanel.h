#pragma once

#include <QWidget>

class QPainter;
class QRectF;

// A region inside a card (an information bar, a search box, a detail line):
// rounded, in the secondary colour at 10 %, read when painting so it follows
// a switch between light and dark.
class InnerPanel : public QWidget
{
public:
    using QWidget::QWidget;

    // Fills `rect` with the panel's background, for widgets that paint one of
    // their own.
    static void paint(QPainter& painter, const QRectF& rect, qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;
};
