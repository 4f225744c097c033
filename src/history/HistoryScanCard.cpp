/*
 * Measures and paints one row of the history list from a scan result it refers to but does not
 * own. metrics() and textWidths() give the lengths that depend on the fonts, nameColumnWidth()
 * turns them into the width left for the name, and heightForWidth() and geometry() both wrap the
 * name to that width. A caller asks for the height first and then gives paint() a rectangle of
 * that height, since geometry() centres the parts vertically and clips nothing. The gaps between
 * stacked texts appear in both computations and have to change together.
 */
#include "history/HistoryScanCard.h"

#include "model/Formatting.h"
#include "ui/AccentColor.h"
#include "ui/DateText.h"
#include "ui/DisplaySafe.h"
#include "ui/RelativeDate.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace {

QFont nameFont() { return Theme::font(Theme::TextStyle::headline); }
QFont pathFont() { return Theme::font(Theme::TextStyle::caption); }
QFont sizeFont() { return Theme::font(Theme::TextStyle::subheadline, QFont::Medium, Theme::Design::standard, true); }
QFont captionFont() { return Theme::font(Theme::TextStyle::caption); }
QFont caption2Font() { return Theme::font(Theme::TextStyle::caption2); }

// Wrapping anywhere lets a long name without spaces break inside a word instead of running out of
// its column. Measuring and drawing share these flags, so the lines counted are the lines painted.
constexpr int kNameFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

}  // namespace

// The card keeps a reference to the result, not a copy, so the result has to outlive the card; a
// temporary would leave it dangling.
HistoryScanCard::HistoryScanCard(const AnalysisResult& result, bool isSelected) : m_result(result), m_selected(isSelected)
{
}

QString HistoryScanCard::nameText() const { return displaySafe(m_result.rootName); }
QString HistoryScanCard::pathText() const { return displaySafe(m_result.rootPath); }
QString HistoryScanCard::sizeText() const { return formatByteCount(m_result.totalSize); }
QString HistoryScanCard::fileCountText() const { return formatNumber(m_result.fileCount) + QStringLiteral(" files"); }
QString HistoryScanCard::dateText() const { return mediumDateShortTimeText(m_result.scanDate); }
// The leading :: reaches the free function, which the member of the same name would otherwise
// hide.
QString HistoryScanCard::relativeDateText(const QDateTime& now) const { return ::relativeDateText(m_result.scanDate, now); }

HistoryScanCard::TextWidths HistoryScanCard::textWidths() const
{
    // Neither width depends on the card's width, so a caller can keep them until the fonts change.
    // The figures are rounded up so that their column is not a fraction too narrow for the text.
    return {nameAdvance(), std::ceil(std::max(QFontMetricsF(sizeFont()).horizontalAdvance(sizeText()),
                                              QFontMetricsF(captionFont()).horizontalAdvance(fileCountText())))};
}

// The size column is as wide as a long size and file count ("888.88 GB",
// "88,888,888 files"), so that the name columns of most rows of one width
// agree, or as this card's own figures when they are wider: the name never
// runs under them.
qreal HistoryScanCard::nameColumnWidth(qreal width, const Metrics& metrics, const TextWidths& widths)
{
    // With a width of 600, a fixed width of 320 and a size column of 110, figures 90 wide leave
    // 170 for the name, while figures 130 wide leave 150. A card too narrow for its fixed parts
    // gives 0, not a negative width.
    return std::max<qreal>(0, width - metrics.fixedWidth - std::max(metrics.sizeColumn, widths.figures));
}

HistoryScanCard::Metrics HistoryScanCard::metrics()
{
    const QFontMetricsF name(nameFont()), path(pathFont()), size(sizeFont()), caption(captionFont()),
        caption2(caption2Font());
    Metrics m;
    // The tallest of the four stacks beside each other sets the height: the tile, name over path,
    // size over file count, and date over relative date. The 4 and the 2 are the same gaps
    // geometry() puts between the texts.
    m.oneLineHeight = std::max({qreal(kTileSize), name.height() + 4 + path.height(), size.height() + 2 + caption.height(),
                                caption.height() + 2 + caption2.height()});
    m.sizeColumn = std::ceil(std::max(size.horizontalAdvance(QStringLiteral("888.88 GB")),
                                      caption.horizontalAdvance(QStringLiteral("88,888,888 files"))));
    m.nameLineSpacing = name.lineSpacing();
    m.pathHeight = path.height();
    // From left to right: padding, mark, gap, tile, gap, name column, gap, size column, the wider
    // gap, date column, gap, chevron, padding. Any part added to geometry() has to be added here
    // too, or the name column will overlap its neighbour.
    m.fixedWidth = 2 * Theme::kPadding + kMarkSize + kSpacing + kTileSize + kSpacing + kSpacing + kStatsSpacing +
                   kDateWidth + kSpacing + Symbols::pixelSizeFor(captionFont());
    return m;
}

HistoryScanCard::Geometry HistoryScanCard::geometry(const QRectF& rect) const
{
    Geometry g;
    g.card = rect;
    const QRectF inner = rect.adjusted(Theme::kPadding, Theme::kPadding, -Theme::kPadding, -Theme::kPadding);
    const qreal midY = inner.center().y();

    g.mark = QRectF(inner.left(), midY - kMarkSize / 2.0, kMarkSize, kMarkSize);
    g.tile = QRectF(g.mark.right() + kSpacing, midY - kTileSize / 2.0, kTileSize, kTileSize);

    const qreal chevronSide = Symbols::pixelSizeFor(captionFont());
    g.chevron = QRectF(inner.right() - chevronSide, midY - chevronSide / 2, chevronSide, chevronSide);

    // The figures, right to left: the date column, then the size column.
    const QFontMetricsF sizeMetrics(sizeFont()), caption(captionFont()), caption2(caption2Font());
    const qreal dateRight = g.chevron.left() - kSpacing;
    const qreal dateHeight = caption.height() + 2 + caption2.height();
    const qreal dateTop = midY - dateHeight / 2;
    g.date = QRectF(dateRight - kDateWidth, dateTop, kDateWidth, caption.height());
    g.relative = QRectF(dateRight - kDateWidth, g.date.bottom() + 2, kDateWidth, caption2.height());
    // The size column is found by the same rule as in nameColumnWidth(), so the name ends one
    // kSpacing before it.
    const Metrics m = metrics();
    const TextWidths widths = textWidths();
    const qreal sizeColumn = std::max(m.sizeColumn, widths.figures);
    const qreal sizeRight = g.date.left() - kStatsSpacing;
    const qreal sizeHeight = sizeMetrics.height() + 2 + caption.height();
    const qreal sizeTop = midY - sizeHeight / 2;
    g.size = QRectF(sizeRight - sizeColumn, sizeTop, sizeColumn, sizeMetrics.height());
    g.files = QRectF(sizeRight - sizeColumn, g.size.bottom() + 2, sizeColumn, caption.height());

    // The name and the path take what is left between the tile and the figures.
    const qreal textLeft = g.tile.right() + kSpacing;
    // This takes the width of the whole card, not of the padded inner rectangle, because
    // fixedWidth already includes both paddings.
    const qreal textWidth = nameColumnWidth(rect.width(), m, widths);
    const QFontMetricsF nameMetrics(nameFont()), pathMetrics(pathFont());
    // The height of 1e6 is a bound no name reaches, so only the width limits the wrapping. An
    // empty name gives an empty box, and the next line still reserves one line for it.
    const QRectF nameBox = nameMetrics.boundingRect(QRectF(0, 0, textWidth, 1e6), kNameFlags, nameText());
    const qreal nameHeight = std::max(nameMetrics.height(), nameBox.height());
    const qreal textHeight = nameHeight + 4 + pathMetrics.height();
    const qreal textTop = midY - textHeight / 2;
    g.name = QRectF(textLeft, textTop, textWidth, nameHeight);
    g.path = QRectF(textLeft, g.name.bottom() + 4, textWidth, pathMetrics.height());
    return g;
}

qreal HistoryScanCard::nameAdvance() const { return QFontMetricsF(nameFont()).horizontalAdvance(nameText()); }

int HistoryScanCard::heightForWidth(int width) const { return heightForWidth(width, metrics(), textWidths()); }

int HistoryScanCard::heightForWidth(int width, const Metrics& metrics, const TextWidths& widths, bool exact) const
{
    // The least width of 1 keeps the division below from dividing by zero when the card has no
    // room for a name.
    const qreal textWidth = std::max<qreal>(1, nameColumnWidth(width, metrics, widths));
    const qreal nameAdvance = widths.name;
    // A name that fits on one line needs no wrapping, so both modes give the same height here
    // without measuring text.
    if (nameAdvance <= textWidth)
        return int(std::ceil(metrics.oneLineHeight)) + 2 * Theme::kPadding;
    // The estimate counts a name 250 wide in a column of 100 as ceil(2.5) = 3 lines. Real line
    // breaks can leave unused space at the line ends, so the exact height may be larger.
    const qreal nameHeight =
        exact ? QFontMetricsF(nameFont()).boundingRect(QRectF(0, 0, textWidth, 1e6), kNameFlags, nameText()).height()
              : std::ceil(nameAdvance / textWidth) * metrics.nameLineSpacing;
    // A wrapped name makes the card taller only once it and the path outgrow the tallest of the
    // other stacks.
    const qreal content = std::max(metrics.oneLineHeight, nameHeight + 4 + metrics.pathHeight);
    return int(std::ceil(content)) + 2 * Theme::kPadding;
}

QString HistoryScanCard::displayedPath(const Geometry& geometry) const
{
    return QFontMetricsF(pathFont()).elidedText(pathText(), Qt::ElideMiddle, geometry.path.width());
}

void HistoryScanCard::paintFrame(QPainter& p, const Geometry& g) const
{
    const QColor accent = accentColor();
    const QColor blue = Theme::color(QStringLiteral("blue"));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // The material, then the border inside the edge: clear unless selected,
    // so both states have the same size and place.
    QPainterPath card;
    card.addRoundedRect(g.card, Theme::kCardRadius, Theme::kCardRadius);
    p.fillPath(card, Theme::regularMaterial());
    // A pen is centred on its path, so moving the path in by half the border's width of 2 keeps
    // the whole stroke inside the card. The radius shrinks by the same 1, which keeps the two
    // curves parallel.
    const qreal inset = kBorderWidth / 2;
    QPainterPath border;
    border.addRoundedRect(g.card.adjusted(inset, inset, -inset, -inset), Theme::kCardRadius - inset,
                          Theme::kCardRadius - inset);
    if (m_selected) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(accent, kBorderWidth));
        p.drawPath(border);
    }

    // Selection mark: a filled accent dot with a white check, or a faint ring.
    const QRectF ring = g.mark.adjusted(1, 1, -1, -1);
    p.setBrush(m_selected ? QBrush(accent) : QBrush(Qt::NoBrush));
    p.setPen(QPen(m_selected ? accent : Theme::withAlpha(Theme::secondary(), 0.3), 2));
    p.drawEllipse(ring);
    if (m_selected)
        Symbols::paint(p, g.mark.adjusted(3, 3, -3, -3), QStringLiteral("checkmark"), Qt::white);

    // Folder tile.
    QPainterPath tile;
    tile.addRoundedRect(g.tile, Theme::kChartRadius, Theme::kChartRadius);
    p.fillPath(tile, Theme::withAlpha(blue, 0.1));
    const qreal folderSide = Symbols::pixelSizeFor(Theme::font(Theme::TextStyle::title2));
    Symbols::paint(p, QRectF(g.tile.center().x() - folderSide / 2, g.tile.center().y() - folderSide / 2, folderSide,
                             folderSide),
                   QStringLiteral("folder.fill"), blue);
    Symbols::paint(p, g.chevron, QStringLiteral("chevron.right"), Theme::tertiary());
    p.restore();
}

void HistoryScanCard::paint(QPainter& p, const QRectF& rect, const QDateTime& now) const
{
    const Geometry g = geometry(rect);
    p.save();

    // The frame, mark, tile and chevron are the same for every card of one
    // size and state: drawn once into a picture and reused, so a list of
    // cards costs little more than its texts.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize size = rect.size().toSize();
    // A picture is reused only while size, selection, pixel ratio and these four colours all
    // agree. A change in any of them makes a new key, so the old picture is not drawn again.
    const QString key = QStringLiteral("HistoryScanCard:%1x%2:%3:%4:%5:%6:%7:%8")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(m_selected))
                            .arg(dpr)
                            .arg(Theme::windowBackground().rgba())
                            .arg(Theme::primary().rgba())
                            .arg(accentColor().rgba())
                            .arg(Theme::regularMaterial().rgba());
    QPixmap frame;
    if (!QPixmapCache::find(key, &frame)) {
        // The picture is allocated in device pixels, so 600 by 80 at a ratio of 2 becomes 1200 by
        // 160. Setting the ratio lets paintFrame() go on working in logical units.
        frame = QPixmap((QSizeF(size) * dpr).toSize());
        frame.setDevicePixelRatio(dpr);
        // A new pixmap has undefined contents, and the area outside the rounded corners is not
        // painted over.
        frame.fill(Qt::transparent);
        QPainter fp(&frame);
        // The geometry is taken at the origin, so the picture holds no position and serves cards
        // anywhere in the list.
        paintFrame(fp, geometry(QRectF(QPointF(0, 0), QSizeF(size))));
        // Painting has to end before the pixmap is handed to the cache. The local copy is drawn
        // below, so the card appears even if the cache does not keep it.
        fp.end();
        QPixmapCache::insert(key, frame);
    }
    p.drawPixmap(rect.topLeft(), frame);

    // Name (wrapping) and path (one line, elided in the middle).
    p.setFont(nameFont());
    p.setPen(Theme::primary());
    p.drawText(g.name, kNameFlags, nameText());
    p.setFont(pathFont());
    p.setPen(Theme::secondary());
    p.drawText(g.path, Qt::AlignLeft | Qt::AlignVCenter, displayedPath(g));

    // Figures, trailing-aligned.
    p.setFont(sizeFont());
    p.setPen(Theme::primary());
    // Size and file count are not elided, because their column is at least as wide as the wider of
    // the two.
    p.drawText(g.size, Qt::AlignRight | Qt::AlignVCenter, sizeText());
    p.setFont(captionFont());
    p.setPen(Theme::secondary());
    p.drawText(g.files, Qt::AlignRight | Qt::AlignVCenter, fileCountText());
    const QFontMetricsF caption(captionFont()), caption2(caption2Font());
    // The date column has a fixed width, so a long date loses its beginning and stays aligned to
    // the right edge.
    p.drawText(g.date, Qt::AlignRight | Qt::AlignVCenter, caption.elidedText(dateText(), Qt::ElideLeft, g.date.width()));
    p.setFont(caption2Font());
    p.setPen(Theme::tertiary());
    p.drawText(g.relative, Qt::AlignRight | Qt::AlignVCenter,
               caption2.elidedText(relativeDateText(now), Qt::ElideLeft, g.relative.width()));

    p.restore();
}
