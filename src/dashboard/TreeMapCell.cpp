/*
 * Works out what a tile says and paints it, holding no animation state itself. paint takes the
 * hover and selection strengths as numbers, insets the layout rectangle, fills it, adds the border
 * and then fits the label to the room there is. The label level and the accessible texts come from
 * the cell's own record and rectangle, so a hover does not change them.
 */
#include "dashboard/TreeMapCell.h"

#include "model/Formatting.h"
#include "ui/LabelShadow.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

TreeMapCell::Label TreeMapCell::labelFor(const QRectF& rect)
{
    // Both sides must pass: 200 x 50 is wide enough for the full label but gets the symbol, and
    // 200 x 40 gets nothing.
    if (rect.width() > 100 && rect.height() > 60)
        return Label::full;
    if (rect.width() > 60 && rect.height() > 40)
        return Label::symbol;
    return Label::none;
}

QRectF TreeMapCell::drawnRect(const QRectF& rect)
{
    // A 100 x 50 cell is drawn 98 x 48, which leaves 2 points between neighbours. A 2 point sliver
    // would vanish, so it keeps 1 point about its centre.
    const qreal w = std::max(rect.width() - 2, 1.0);
    const qreal h = std::max(rect.height() - 2, 1.0);
    return {rect.center().x() - w / 2, rect.center().y() - h / 2, w, h};
}

QString TreeMapCell::accessibleName() const { return rawValue(stat.category) + QStringLiteral(" category"); }

QString TreeMapCell::accessibleValue() const
{
    // The divisor is at least 1, so an empty total still gives a number. The share is cut, not
    // rounded: 2 of 3 reads 66 percent.
    const double share = double(stat.totalSize) / double(std::max<qint64>(totalSize, 1)) * 100.0;
    return formatByteCount(stat.totalSize) + QStringLiteral(", ") + QString::number(qint64(std::trunc(share)))
           + QStringLiteral(" percent");
}

void TreeMapCell::paint(QPainter& p, qreal hover, qreal selection, const QPointF& areaCentre) const
{
    const QColor color = Theme::color(colorName(stat.category));
    // The caller draws all its tiles with one painter, so the scaling, pen and font set here must
    // be undone at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Growth is about the area's centre, so a hovered tile also moves outwards: at full hover a
    // point 200 away shifts by 4.
    const qreal scale = 1.0 + 0.02 * hover;
    p.translate(areaCentre);
    p.scale(scale, scale);
    p.translate(-areaCentre);

    const QRectF tile = drawnRect(rect);
    QPainterPath path;
    path.addRoundedRect(tile, Theme::kBarRadius, Theme::kBarRadius);
    p.fillPath(path, Theme::withAlpha(color, 0.7 + 0.2 * hover));
    if (selection > 0) {
        // The border lies inside the tile's edge.
        QPainterPath inner;
        // The inset is half the 3 point pen, so the stroke's outer side meets the tile's edge. A
        // tile 3 points wide or less gets no border.
        const QRectF in = tile.adjusted(1.5, 1.5, -1.5, -1.5);
        if (in.width() > 0 && in.height() > 0) {
            inner.addRoundedRect(in, std::max(0.0, Theme::kBarRadius - 1.5), std::max(0.0, Theme::kBarRadius - 1.5));
            p.setPen(QPen(Theme::withAlpha(Qt::white, selection), 3));
            p.setBrush(Qt::NoBrush);
            p.drawPath(inner);
        }
    }

    // Judged by the layout rectangle, before the inset and the hover scale.
    const Label label = labelFor(rect);
    if (label != Label::none) {
        const QFont symbolFont = Theme::font(label == Label::full ? Theme::TextStyle::title3 : Theme::TextStyle::caption);
        const qreal glyph = Symbols::pixelSizeFor(symbolFont);
        const QFont nameFont = Theme::font(Theme::TextStyle::caption, QFont::Medium);
        const QFont sizeFont = Theme::font(Theme::TextStyle::caption2);
        const QFontMetricsF nm(nameFont), sm(sizeFont);
        const qreal height = label == Label::full ? glyph + 2 + nm.height() + 2 + sm.height() : glyph;
        qreal y = tile.center().y() - height / 2;
        const qreal cx = tile.center().x();
        // One line of the label, centred across the tile less 2 points either side.
        struct Line {
            QString text;
            QRectF box;
        };
        const auto line = [&](const QFontMetricsF& m, const QString& s, qreal top) {
            const QString shown = m.elidedText(s, Qt::ElideRight, tile.width() - 4);
            const qreal w = std::min(m.horizontalAdvance(shown), tile.width() - 4);
            return Line{shown, QRectF(cx - w / 2, top, w, m.height())};
        };
        const QRectF glyphRect(cx - glyph / 2, y, glyph, glyph);
        QRectF area = glyphRect;
        Line name, size;
        if (label == Label::full) {
            y += glyph + 2;
            name = line(nm, rawValue(stat.category), y);
            y += nm.height() + 2;
            size = line(sm, formatByteCount(stat.totalSize), y);
            area = area.united(name.box).united(size.box);
        }
        // The whole label in white with its soft shadow: black at 0.3,
        // blurred by a radius of 1, one point down.
        LabelShadow::paint(p, area.adjusted(-1, -1, 1, 1), {0.3, 1, QPointF(0, 1)}, [&](QPainter& q) {
            Symbols::paint(q, glyphRect, icon(stat.category), Qt::white);
            // The name and size lines are filled in for the full label only.
            if (label != Label::full)
                return;
            const int centred = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip;
            q.setFont(nameFont);
            q.setPen(Qt::white);
            q.drawText(name.box, centred, name.text);
            q.setFont(sizeFont);
            q.setPen(Theme::withAlpha(Qt::white, 0.9));
            q.drawText(size.box, centred, size.text);
        });
    }
    p.restore();
}
