/*
 * Paints a category tile in a static function that needs no widget; paintEvent() passes it the
 * widget's own rectangle and category.
 */
#include "dashboard/FileIconView.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

FileIconView::FileIconView(QString fileExtension, FileCategory category, QWidget* parent)
    : QWidget(parent), m_fileExtension(std::move(fileExtension)), m_category(category)
{
    setFixedSize(kSize, kSize);
}

void FileIconView::paint(QPainter& painter, const QRectF& rect, FileCategory category)
{
    // Only the centre of `rect` matters: the tile keeps its size, so in a 40 by 40 rectangle it
    // runs from 6 to 34 each way.
    const QRectF tile(rect.center().x() - kSize / 2.0, rect.center().y() - kSize / 2.0, kSize, kSize);
    const QColor color = Theme::color(colorName(category));
    // Saved and restored because the painter belongs to the caller, whose render hints must not
    // change.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(tile, Theme::kBarRadius, Theme::kBarRadius);
    painter.fillPath(path, Theme::withAlpha(color, 0.15));
    // The system font at size 12: a glyph about 14 pixels high.
    const qreal glyph = Symbols::pixelSizeFor(Theme::systemFont(12));
    Symbols::paint(painter, QRectF(tile.center().x() - glyph / 2, tile.center().y() - glyph / 2, glyph, glyph),
                   icon(category), color);
    painter.restore();
}

void FileIconView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), m_category);
}
