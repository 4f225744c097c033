#include "ui/TextLine.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

TextLine::Metrics TextLine::metrics(const QFont& font)
{
    // Read on the GUI thread only, where every label paints.
    static QHash<QString, Metrics> cache;
    const QString key = font.key();
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // The font's own extent, rounded up, or the ink of capitals with accents
    // and of descenders as hinting lays them on the pixel grid, whichever is more.
    const QFontMetricsF exact(font);
    const QRect ink = QFontMetrics(font).tightBoundingRect(QStringLiteral("\u00C9\u00C5\u00C7\u00D6gjpqy_|"));
    Metrics m;
    m.above = std::max(int(std::ceil(exact.ascent())), -ink.top());
    m.below = std::max(int(std::ceil(exact.descent())), ink.bottom() + 1);
    cache.insert(key, m);
    return m;
}

qreal TextLine::baseline(const QFont& font, const QRectF& box, Qt::Alignment alignment)
{
    const Metrics m = metrics(font);
    qreal top;
    if (alignment & Qt::AlignTop)
        top = box.top();
    else if (alignment & Qt::AlignBottom)
        top = box.bottom() - m.height();
    else
        top = box.top() + (box.height() - m.height()) / 2;
    return std::floor(top + 0.5) + m.above;
}

void TextLine::draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFont font = painter.font();
    qreal x = box.left();
    if (alignment & (Qt::AlignHCenter | Qt::AlignRight)) {
        const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
        x = alignment & Qt::AlignRight ? box.right() - advance : box.center().x() - advance / 2;
    }
    painter.drawText(QPointF(x, baseline(font, box, alignment)), text);
}
