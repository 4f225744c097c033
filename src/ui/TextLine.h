#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// One line of text with room for all of its font's ink. A font's integer
// metrics round its ascent and descent, and hinting moves ink a pixel
// further, so a box of QFontMetrics::height() cuts off the underscore and
// the bottom of descenders at some sizes, and the top of an accent on a
// capital at others. This line box holds the full ascent above a
// whole-pixel baseline and the full descent below it, at every size.
class TextLine
{
public:
    struct Metrics {
        int above = 0;  // rows of ink room above the baseline
        int below = 0;  // rows below it
        int height() const { return above + below; }
    };

    static Metrics metrics(const QFont& font);
    // The height a single line of `font` needs.
    static int height(const QFont& font) { return metrics(font).height(); }

    // The baseline of a line of `font` placed in `box`: at its top, its
    // bottom or (otherwise) its middle, on a whole pixel.
    static qreal baseline(const QFont& font, const QRectF& box, Qt::Alignment alignment);
    // Draws `text` on one line in the painter's font inside `box`, aligned
    // left, right or centred and placed vertically as `baseline` says. Nothing
    // is clipped and nothing is elided: elide to the box's width first.
    static void draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text);
};
