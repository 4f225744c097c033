#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The table from every symbol name the screens use ("folder.fill",
// "doc.text.magnifyingglass", ...) to a glyph of the embedded icon font, and
// the ways to draw one tinted at any size.
//
// Convention: a symbol name in code is a string literal given directly to
// Symbols::icon / pixmap / paint / name / contains, to the SymbolLabel or
// SymbolTextLabel constructor or to setSymbol. A name kept in a table before it is
// drawn is wrapped in Symbols::name, the literal inside it. The symbol test reads the sources
// for these uses and fails on a name the table lacks.
class Symbols
{
public:
    // True when `name` has a glyph in the table.
    static bool contains(const QString& name);
    // Every name in the table, sorted.
    static QStringList names();
    // The font codepoint for `name`, or 0 when unknown.
    static char32_t codepoint(const QString& name);
    // Identity; marks a symbol name written in code for the symbol test.
    static QString name(const char* literal) { return QString::fromLatin1(literal); }
    static QString name(const QString& literal) { return literal; }

    // The family of the embedded icon font (loaded on first use).
    static QString fontFamily();
    // The icon font at a pixel size.
    static QFont font(qreal pixelSize);
    // The pixel size that makes a glyph the height of text in `textFont`.
    static qreal pixelSizeFor(const QFont& textFont);

    // Draws the symbol centred in `rect`, as large as fits, in `color`. An
    // unknown name draws a crossed box.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);
    // The symbol as a square pixmap of `size` device-independent pixels.
    static QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 0);
    static QIcon icon(const QString& name, const QColor& color, int size = 16);
};
