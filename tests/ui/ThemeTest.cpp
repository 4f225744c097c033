/*
 * Checks the colours, opacity and fonts that Theme hands out, mostly under palettes and fonts the
 * tests install themselves. Theme works out the appearance from the application palette, so a test
 * puts a PaletteScope on the stack, asks Theme for colours and lets the end of the block restore
 * the palette. Palette and font are shared by the whole process, so a change left behind would
 * reach later tests. A QApplication must exist before these tests run.
 */
#include "ui/Theme.h"

#include "model/FileCategory.h"
#include "model/FolderInfo.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFontInfo>
#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Installs a palette for one test and puts the previous one back.
class PaletteScope
{
public:
    explicit PaletteScope(const QColor& window, const QColor& text, const QColor& base)
        : m_saved(QApplication::palette())
    {
        // Starts from the saved palette, so roles other than these three keep their desktop
        // values.
        QPalette p = m_saved;
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Base, base);
        QApplication::setPalette(p);
    }
    ~PaletteScope() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

// Returned as a temporary, so C++17 builds the scope directly in the caller's variable. A real
// copy would restore the palette twice, the first time too early.
PaletteScope lightPalette() { return PaletteScope(QColor(0xECECEC), Qt::black, Qt::white); }
PaletteScope darkPalette() { return PaletteScope(QColor(0x1E1E1E), QColor(0xF0F0F0), QColor(0x2A2A2A)); }

} // namespace

TEST(ThemeTest, NamedColoursFollowTheAppearance)
{
    struct Case {
        const char* name;
        QRgb light;
        QRgb dark;
    };
    const Case cases[] = {
        {"blue", 0x007AFF, 0x0A84FF},   {"green", 0x34C759, 0x30D158}, {"red", 0xFF3B30, 0xFF453A},
        {"orange", 0xFF9500, 0xFF9F0A}, {"yellow", 0xFFCC00, 0xFFD60A}, {"pink", 0xFF2D55, 0xFF375F},
        {"gray", 0x8E8E93, 0x98989D},
    };
    {
        auto scope = lightPalette();
        EXPECT_EQ(Theme::appearance(), Theme::Appearance::light);
        // QColor::rgb() reports full opacity in the top byte, so 0x007AFF in the table is compared
        // as 0xFF007AFF.
        for (const Case& c : cases)
            EXPECT_EQ(Theme::color(QString::fromLatin1(c.name)).rgb(), 0xFF000000 | c.light) << c.name;
    }
    {
        auto scope = darkPalette();
        EXPECT_EQ(Theme::appearance(), Theme::Appearance::dark);
        for (const Case& c : cases)
            EXPECT_EQ(Theme::color(QString::fromLatin1(c.name)).rgb(), 0xFF000000 | c.dark) << c.name;
    }
    // Both scopes have ended here, so a named appearance must give its own colour whatever the
    // current palette is.
    for (const Case& c : cases) {
        EXPECT_EQ(Theme::color(QString::fromLatin1(c.name), Theme::Appearance::dark).rgb(), 0xFF000000 | c.dark);
        EXPECT_EQ(Theme::color(QString::fromLatin1(c.name), Theme::Appearance::light).rgb(), 0xFF000000 | c.light);
    }
}

TEST(ThemeTest, EveryColourNameTheRecordsUseIsKnown)
{
    for (FileCategory c : allFileCategories())
        EXPECT_TRUE(Theme::hasColor(colorName(c))) << colorName(c).toStdString();
    for (FolderInfo::FolderColor c : allFolderColors())
        EXPECT_TRUE(Theme::hasColor(colorName(c))) << colorName(c).toStdString();
    // Lookup is case-sensitive, and a null name counts as unknown.
    EXPECT_FALSE(Theme::hasColor(QStringLiteral("Blue")));
    EXPECT_FALSE(Theme::hasColor(QString()));
    // An unknown name still draws something visible.
    EXPECT_EQ(Theme::color(QStringLiteral("no-such-colour")).alpha(), 255);
}

TEST(ThemeTest, EmphasisStepsFromTheTextTowardTheWindow)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        auto scope = dark ? darkPalette() : lightPalette();
        // Distances from the window's lightness let one set of checks serve both appearances,
        // where text is darker or lighter than the window. The palettes' own text and window lie
        // 236 apart in light (0 against 236) and 210 in dark (240 against 30).
        const int window = Theme::windowBackground().lightness();
        const int primary = std::abs(Theme::primary().lightness() - window);
        const int secondary = std::abs(Theme::secondary().lightness() - window);
        const int tertiary = std::abs(Theme::tertiary().lightness() - window);
        EXPECT_GT(primary, secondary);
        EXPECT_GT(secondary, tertiary);
        // Keeps the faintest text from fading into the window.
        EXPECT_GT(tertiary, 20);
        EXPECT_EQ(Theme::color(QStringLiteral("secondary")), Theme::secondary());
        // The material is lighter than the window in both appearances, and
        // lets some of it through.
        const QColor m = Theme::regularMaterial();
        EXPECT_GT(m.lightness(), window);
        EXPECT_LT(m.alpha(), 255);
    }
}

TEST(ThemeTest, WithAlphaScalesTheColoursOwnOpacity)
{
    struct Case {
        QColor color;
        double opacity;
        int alpha;
    };
    // The expected alpha is the colour's own alpha times the opacity, with the opacity held to 0
    // to 1: 128 at 0.5 gives 64, while 1.7 counts as 1 and -1.0 as 0.
    const Case cases[] = {
        {QColor(10, 20, 30), 0.3, 77},
        {QColor(10, 20, 30), 1.0, 255},
        {QColor(10, 20, 30), 0.0, 0},
        {QColor(10, 20, 30, 128), 0.5, 64},
        {QColor(10, 20, 30), 1.7, 255},
        {QColor(10, 20, 30), -1.0, 0},
    };
    for (const Case& c : cases) {
        const QColor out = Theme::withAlpha(c.color, c.opacity);
        // The tolerance allows for rounding: 0.3 of 255 is 76.5, so 76 and 77 both pass.
        EXPECT_NEAR(out.alpha(), c.alpha, 1) << c.opacity;
        EXPECT_EQ(out.rgb() & 0xFFFFFF, c.color.rgb() & 0xFFFFFF);
    }
}

TEST(ThemeTest, TextStylesScaleWithTheApplicationFont)
{
    using S = Theme::TextStyle;
    // Listed from largest to smallest, each strictly larger than the next. Headline is left out
    // because it ties with body and differs by weight.
    const S order[] = {S::largeTitle, S::title, S::title2, S::title3, S::body, S::subheadline, S::caption2};
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_GT(Theme::pointSize(order[i - 1]), Theme::pointSize(order[i])) << i;
    EXPECT_EQ(Theme::pointSize(S::headline), Theme::pointSize(S::body));
    EXPECT_GT(Theme::font(S::headline).weight(), Theme::font(S::body).weight());
    EXPECT_EQ(Theme::font(S::body, QFont::Bold).weight(), QFont::Bold);

    // The font is put back by hand below. EXPECT failures do not end the test, so that line is
    // still reached; an ASSERT in between could skip it.
    const QFont saved = QApplication::font();
    QFont bigger = saved;
    bigger.setPointSizeF(20);
    QApplication::setFont(bigger);
    // Body takes the application font's size and the other styles scale from it: 20 gives a large
    // title of 40.
    EXPECT_DOUBLE_EQ(Theme::pointSize(S::body), 20);
    EXPECT_DOUBLE_EQ(Theme::pointSize(S::largeTitle), 40);
    QApplication::setFont(saved);

    const QFont mono = Theme::font(S::caption, Theme::kDefaultWeight, Theme::Design::monospaced);
    const QFontMetricsF metrics(mono);
    // A narrow and a wide letter advance equally only if a fixed-pitch font was really found.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char('1')), metrics.horizontalAdvance(QLatin1Char('8')));
    EXPECT_DOUBLE_EQ(Theme::systemFont(9).pointSizeF(), 9);
}

TEST(ThemeTest, StyleSetsFontAndEmphasis)
{
    QLabel label(QStringLiteral("x"));
    Theme::style(&label, Theme::TextStyle::caption, Theme::Emphasis::tertiary);
    // Expected values come from Theme, since they depend on the current application font and
    // palette.
    EXPECT_EQ(label.font().pointSizeF(), Theme::pointSize(Theme::TextStyle::caption));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), Theme::tertiary());
}
