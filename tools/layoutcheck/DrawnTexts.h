#pragma once

#include <QRectF>
#include <QString>

#include <vector>

class QWidget;

// The texts a widget draws itself (its children apart), as a painter hands
// them to the paint engine: each run of one font with the box its ink
// covers and, where the painter clipped the run, the clip's bounds, both in
// the widget's coordinates and before any clipping. The widget is painted
// into a recording device of its own metrics, so the layout of its text is
// the one the screen shows.
namespace DrawnTexts {

struct Text {
    QString text;
    QRectF ink;
    // Null where the painter did not clip.
    QRectF clip;
};

std::vector<Text> of(QWidget& widget);

}  // namespace DrawnTexts
