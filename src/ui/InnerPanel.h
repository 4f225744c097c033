#pragma once

#include <QWidget>

class QColor;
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
    // Fills `rect`, rounded by `radius` and antialiased, with `fill`; the
    // painter's state is left as it was.
    static void paint(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill);

protected:
    void paintEvent(QPaintEvent* event) override;
};
