/*
 * Checks the table that maps symbol names to code points of an embedded icon font, and the drawing
 * built on it. The font is read in two ways, as raw outlines and through the drawing calls, so a
 * missing glyph and a failed drawing show up apart. A text scan then collects the symbol names
 * written in the program's sources and looks each one up in the table, which catches a misspelt
 * name that would otherwise appear only as a placeholder box. The scan itself is tested on sample
 * lines first.
 */
#include "ui/SymbolLabel.h"
#include "ui/Symbols.h"

#include "model/FileCategory.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Loads the font straight from the resources, without the font database and its fallback fonts. A
// font that cannot be opened comes back invalid, so callers check isValid() before using it.
QRawFont rawIconFont()
{
    QFile f(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QRawFont raw;
    raw.loadFromData(f.readAll(), 48, QFont::PreferDefaultHinting);
    return raw;
}

// Pixels of `image` whose alpha is above a trace.
int inkedPixels(const QImage& image)
{
    // A comparison adds 1 or 0, so this counts the pixels with an alpha of 17 or more; fainter
    // antialiasing is left out.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 16;
    return n;
}

// The symbol names a piece of source code hands to the drawing calls, by the
// convention written in Symbols.h.
QSet<QString> symbolUses(const QString& source)
{
    // Matches a literal that is the first argument after a known name, in parentheses or braces,
    // bare or wrapped in QStringLiteral, QLatin1String or a u prefix. The optional angle bracket
    // admits std::make_unique<SymbolTextLabel>(u"doc"_s, text). A name held in a variable or
    // chosen by a condition is not seen.
    static const QRegularExpression direct(
        QStringLiteral(R"re((?:Symbols::(?:icon|pixmap|name|contains|codepoint)|SymbolLabel|SymbolTextLabel|setSymbol)>?\s*[({]\s*)re"
                       R"re((?:QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*|u8?)?"([^"\\]*)")re"));
    // In paint the name comes after the painter and the rectangle, so this takes the first quoted
    // string before any semicolon.
    static const QRegularExpression painted(
        QStringLiteral(R"re(Symbols::paint\s*\([^;"]*"([^"\\]*)")re"));
    QSet<QString> out;
    for (const QRegularExpression* re : {&direct, &painted}) {
        auto it = re->globalMatch(source);
        while (it.hasNext())
            out.insert(it.next().captured(1));
    }
    return out;
}

} // namespace

TEST(SymbolsTest, EmbeddedFontIsInTheResources)
{
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")));
    EXPECT_FALSE(Symbols::fontFamily().isEmpty());
    EXPECT_TRUE(rawIconFont().isValid());
}

TEST(SymbolsTest, EveryEntryHasAGlyphThatDrawsInk)
{
    const QRawFont raw = rawIconFont();
    ASSERT_TRUE(raw.isValid());
    // These metrics belong to the font the drawing calls use, so the character must be found there
    // as well as in the raw font.
    const QFontMetricsF metrics(Symbols::font(48));
    for (const QString& name : Symbols::names()) {
        SCOPED_TRACE(name.toStdString());
        const char32_t cp = Symbols::codepoint(name);
        // Zero is the answer for an unknown name, so no entry in the table may have it.
        ASSERT_NE(cp, 0u);
        EXPECT_TRUE(raw.supportsCharacter(cp));
        EXPECT_TRUE(metrics.inFontUcs4(cp));
        // A code point above U+FFFF takes two UTF-16 units but must still give exactly one glyph.
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&cp, 1));
        ASSERT_EQ(glyphs.size(), 1);
        const QPainterPath path = raw.pathForGlyph(glyphs.first());
        EXPECT_FALSE(path.isEmpty());
        // The outline stays inside the em square the painter centres.
        const QRectF box = path.boundingRect();
        // Glyph outlines start at the baseline with y growing downwards, so at 48 pixels the em
        // square runs from 0 to 48 across and from -48 to 0 down. Half a pixel of overshoot is
        // allowed.
        EXPECT_GE(box.left(), -0.5);
        EXPECT_LE(box.right(), 48.5);
        EXPECT_GE(box.top(), -48.5);
        EXPECT_LE(box.bottom(), 0.5);

        const QImage image = Symbols::pixmap(name, Qt::black, 24, 1.0).toImage();
        EXPECT_GT(inkedPixels(image), 12);
    }
}

TEST(SymbolsTest, DrawsInTheGivenColourAtTheGivenSize)
{
    for (int size : {12, 24, 64}) {
        SCOPED_TRACE(size);
        const QImage image = Symbols::pixmap(QStringLiteral("folder.fill"), QColor(255, 0, 0), size, 1.0).toImage();
        EXPECT_EQ(image.size(), QSize(size, size));
        bool sawRed = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                // Edge pixels are only partly covered and their colour may be rounded, so just the
                // opaque ones are compared.
                if (qAlpha(px) == 255) {
                    EXPECT_EQ(qRed(px), 255);
                    EXPECT_EQ(qGreen(px), 0);
                    sawRed = true;
                }
            }
        // Without this, an image with no opaque pixel would pass the loop unchecked.
        EXPECT_TRUE(sawRed);
    }
    const QPixmap twice = Symbols::pixmap(QStringLiteral("doc"), Qt::black, 16, 2.0);
    // The size of a pixmap is in device pixels: 16 points at a ratio of 2 give 32.
    EXPECT_EQ(twice.size(), QSize(32, 32));
}

TEST(SymbolsTest, UnknownNameDrawsAPlaceholder)
{
    EXPECT_FALSE(Symbols::contains(QStringLiteral("no.such.symbol")));
    EXPECT_FALSE(Symbols::contains(QString()));
    // Lookup respects case, so a capital letter makes a name unknown.
    EXPECT_FALSE(Symbols::contains(QStringLiteral("Folder.fill")));
    EXPECT_EQ(Symbols::codepoint(QStringLiteral("no.such.symbol")), 0u);
    const QImage unknown = Symbols::pixmap(QStringLiteral("no.such.symbol"), Qt::black, 24, 1.0).toImage();
    EXPECT_GT(inkedPixels(unknown), 24);
    // The crossed box: both diagonals pass through the centre.
    EXPECT_GT(qAlpha(unknown.pixel(12, 12)), 16);

    SymbolLabel label(QStringLiteral("no.such.symbol"), Qt::black);
    label.resize(label.sizeHint());
    EXPECT_GT(inkedPixels(label.grab().toImage()), 0);
}

TEST(SymbolsTest, CategoriesUseKnownSymbols)
{
    for (FileCategory c : allFileCategories())
        EXPECT_TRUE(Symbols::contains(icon(c))) << icon(c).toStdString();
}

TEST(SymbolsTest, SourceScanFindsEveryUseConvention)
{
    struct Case {
        const char* source;
        QSet<QString> expected;
    };
    // The src delimiter lets the samples hold quotes and parentheses as they stand. The last one
    // has string literals outside the symbol calls and must yield nothing.
    const Case cases[] = {
        {R"src(auto i = Symbols::icon("folder.fill", Theme::color("blue"));)src", {"folder.fill"}},
        {R"src(Symbols::pixmap(QStringLiteral("doc"), c, 12);)src", {"doc"}},
        {R"src(Symbols::paint(p, rect.adjusted(1, 1), "chevron.right", c);)src", {"chevron.right"}},
        {R"src(new SymbolLabel(QStringLiteral("clock"), Theme::secondary(), this);)src", {"clock"}},
        {R"src(label->setSymbol(u"hourglass"_s);)src", {"hourglass"}},
        {R"src({Symbols::name("speedometer"), "Performance"}, {Symbols::name("bolt.fill"), "x"})src",
         {"speedometer", "bolt.fill"}},
        {R"src(SymbolLabel{"eye"})src", {"eye"}},
        {R"src(auto* l = new SymbolTextLabel("internaldrive", formatByteCount(n));)src", {"internaldrive"}},
        {R"src(std::make_unique<SymbolTextLabel>(u"doc"_s, text))src", {"doc"}},
        {R"src(Theme::color("blue"); QString s = "not.a.symbol";)src", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A set has no fixed order, so both sides are sorted and joined before they are compared.
        QStringList found = symbolUses(QString::fromUtf8(c.source)).values();
        QStringList expected = c.expected.values();
        found.sort();
        expected.sort();
        EXPECT_EQ(found.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    }
}

TEST(SymbolsTest, EverySymbolTheSourcesUseIsInTheTable)
{
    // The build passes the source directory in as a macro; the tree has to be there when the test
    // runs, not only when it is compiled.
    const QString root = QStringLiteral(CORVELLIAN_SOURCE_DIR "/src");
    ASSERT_TRUE(QFileInfo(root).isDir()) << root.toStdString();
    // Missing names are gathered with their files over the whole tree, so one run reports them
    // together.
    QStringList missing;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const QString& name : symbolUses(QString::fromUtf8(f.readAll()))) {
            if (!Symbols::contains(name))
                missing << QStringLiteral("%1 in %2").arg(name, QDir(root).relativeFilePath(path));
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(SymbolsTest, LabelSizesToItsFontOrItsOwnSize)
{
    SymbolLabel label(QStringLiteral("doc"));
    // With no size set, the label takes a square from its font; an explicit size then replaces it.
    const QSize byFont = label.sizeHint();
    EXPECT_EQ(byFont.width(), byFont.height());
    EXPECT_GT(byFont.width(), 0);
    label.setSymbolSize(40);
    EXPECT_EQ(label.sizeHint(), QSize(40, 40));
    label.resize(40, 40);
    EXPECT_GT(inkedPixels(label.grab().toImage()), 40);
}
