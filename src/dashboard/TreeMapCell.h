#pragma once

#include "model/CategoryStats.h"

#include <QRectF>
#include <QString>

class QPainter;

// One tile of the category treemap: its category's record, its rectangle from
// the layout and whether it is selected or hovered. Plain values, rebuilt on
// every layout pass; the card draws it.
struct TreeMapCell {
    enum class Label { none, symbol, full };

    CategoryStats stat;
    QRectF rect;
    qint64 totalSize = 0;
    bool isSelected = false;
    bool isHovered = false;

    // What the tile's rectangle leaves room for: the symbol above 60 x 40,
    // also the name and size above 100 x 60 (both strict).
    static Label labelFor(const QRectF& rect);
    // The drawn tile: 1 point in from every edge, at least 1 x 1.
    static QRectF drawnRect(const QRectF& rect);
    // "Images category" and "1.2 MB, 33 percent".
    QString accessibleName() const;
    QString accessibleValue() const;

    // Draws the tile. `hover` runs from 0 (resting) to 1 (hovered): the fill
    // goes from 70 % to 90 % and the tile grows by 2 % about `areaCentre`.
    // `selection` is the opacity of the selection border.
    void paint(QPainter& painter, qreal hover, qreal selection, const QPointF& areaCentre) const;
};
