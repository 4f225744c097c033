#pragma once

#include "model/AnalysisResult.h"

#include <QDateTime>
#include <QRectF>
#include <QString>

class QPainter;

// One row of the history list: the selection mark, the folder tile, the
// folder's name and path, its size and file count, and when it was scanned,
// as a date and relative to now, then a chevron. The card only draws; the
// list that paints it handles clicks and menus. Colours and fonts are read
// each time it is drawn, so a switch between light and dark shows at once.
class HistoryScanCard
{
public:
    static constexpr int kSpacing = 16;        // between the parts of the row
    static constexpr int kMarkSize = 20;       // the selection mark
    static constexpr int kTileSize = 48;       // the folder tile
    static constexpr int kStatsSpacing = 24;   // between the size and the date
    static constexpr int kDateWidth = 120;     // the date column
    static constexpr qreal kBorderWidth = 2;   // the selection border, inside the edge

    // Where each part is drawn inside a card's rectangle.
    struct Geometry {
        QRectF card, mark, tile, name, path, size, files, date, relative, chevron;
    };

    // The lengths every card shares in the current fonts; the list takes
    // them once per layout, so laying out many rows measures no text but names.
    struct Metrics {
        qreal oneLineHeight = 0;  // the content height while the name fits on one line
        qreal fixedWidth = 0;     // everything in a row but the name and path column and the size column
        qreal sizeColumn = 0;     // the size column's least width: a long size and file count
        qreal nameLineSpacing = 0;
        qreal pathHeight = 0;
    };
    static Metrics metrics();

    // What a card measures of its own texts, once per scan.
    struct TextWidths {
        qreal name = 0;     // the name on one line
        qreal figures = 0;  // the wider of the size and the file count
    };

    HistoryScanCard(const AnalysisResult& result, bool isSelected);

    // The name's width on one line.
    qreal nameAdvance() const;
    TextWidths textWidths() const;

    const AnalysisResult& result() const { return m_result; }
    bool isSelected() const { return m_selected; }

    // The texts the card shows. Name and path are made safe for one line.
    QString nameText() const;
    QString pathText() const;
    QString sizeText() const;
    QString fileCountText() const;
    QString dateText() const;
    QString relativeDateText(const QDateTime& now) const;

    // The card's height at `width`: the name wraps onto further lines when
    // it does not fit beside the figures.
    int heightForWidth(int width) const;
    // The same from the shared metrics and the widths taken before. Not
    // exact, a wrapped name is counted as its width over the column's, in
    // whole lines, which measures nothing: for layouts trying widths.
    int heightForWidth(int width, const Metrics& metrics, const TextWidths& widths, bool exact = true) const;
    // The width left to the name and the path in a card `width` wide.
    static qreal nameColumnWidth(qreal width, const Metrics& metrics, const TextWidths& widths);
    Geometry geometry(const QRectF& rect) const;
    // The path as drawn in `geometry`, elided in the middle.
    QString displayedPath(const Geometry& geometry) const;

    // Draws the card into `rect`; the relative date is told against `now`.
    void paint(QPainter& painter, const QRectF& rect, const QDateTime& now) const;

private:
    // The parts that do not depend on the scan: frame, mark, tile, chevron.
    void paintFrame(QPainter& painter, const Geometry& geometry) const;

    const AnalysisResult& m_result;
    bool m_selected;
};
