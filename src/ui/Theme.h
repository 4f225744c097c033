#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QWidget;
class ThemeColor;

// The shared look: named colours for the light and the dark appearance, the
// emphasis levels of text, the text styles, the regular material and the
// standard lengths. Everything follows the application palette and font, so a
// dark desktop theme gives the dark colours.
class Theme
{
public:
    enum class Appearance { light, dark };

    // The emphasis of a text: primary, secondary and tertiary foreground.
    enum class Emphasis { primary, secondary, tertiary };

    enum class TextStyle {
        largeTitle,
        title,
        title2,
        title3,
        headline,
        subheadline,
        body,
        callout,
        caption,
        caption2,
        footnote,
    };

    // Font design: the standard face, a rounded face, a monospaced face.
    enum class Design { standard, rounded, monospaced };

    // Weight used by `font` when none is asked for: the style's own weight.
    static constexpr int kDefaultWeight = -1;

    // Dark when the application palette's window colour is dark.
    static Appearance appearance();

    // A named colour in the current appearance: "blue", "green", "teal",
    // "orange", "pink", "purple", "red", "yellow", "brown", "indigo", "mint",
    // "cyan", "gray", "secondary" (the secondary foreground), "tertiary",
    // "primary". An unknown name gives gray, so nothing is drawn invisible.
    static QColor color(const QString& name);
    static QColor color(const QString& name, Appearance appearance);
    static bool hasColor(const QString& name);
    // The name of the named colour whose light or dark value `color` has
    // (alpha aside), or an empty text.
    static QString nameOf(const QColor& color);

    // The colour drawn at `opacity` (0..1): its own alpha times opacity.
    static QColor withAlpha(const QColor& color, double opacity);

    // Foreground colour of text at an emphasis level, from the palette.
    static QColor text(Emphasis emphasis);
    static QColor primary() { return text(Emphasis::primary); }
    static QColor secondary() { return text(Emphasis::secondary); }
    static QColor tertiary() { return text(Emphasis::tertiary); }

    // The window's background and the background of controls (lists, fields).
    static QColor windowBackground();
    static QColor controlBackground();
    // The regular material: a translucent fill over the window background.
    static QColor regularMaterial();
    // The thin line around material panels and between sections.
    static QColor separator();

    // A text style as a font relative to the application font.
    static QFont font(TextStyle style, int weight = kDefaultWeight, Design design = Design::standard,
                      bool monospacedDigits = false);
    // The system font at a point size ("the system font at size 9").
    static QFont systemFont(qreal pointSize, int weight = QFont::Normal, Design design = Design::standard);
    // The point size of a text style at the current application font.
    static qreal pointSize(TextStyle style);

    // Sets a widget's font and its text colour (WindowText, Text, ButtonText).
    // The colour follows the appearance: a switch between light and dark
    // gives the widget the new appearance's colour at once.
    static void style(QWidget* widget, TextStyle textStyle, Emphasis emphasis = Emphasis::primary);
    static void setTextColor(QWidget* widget, const QColor& color);
    static void setTextColor(QWidget* widget, const ThemeColor& color);
    // Runs `apply` whenever the application palette changes while `widget`
    // lives (after the widget has taken the new palette).
    static void followPalette(QWidget* widget, std::function<void()> apply);

    // Lengths in device-independent pixels.
    static constexpr int kPadding = 16;       // the default padding around content
    static constexpr int kSpacing = 8;        // the default spacing between items of a stack
    static constexpr int kCardSpacing = 16;   // between the parts of a card
    static constexpr qreal kCardRadius = 12;  // cards and panels
    static constexpr qreal kChartRadius = 8;  // chart plot areas, icon tiles
    static constexpr qreal kBarRadius = 4;    // bars, small tiles
    static constexpr qreal kSmallRadius = 6;  // small boxes and badges
};
