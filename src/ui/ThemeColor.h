#pragma once

#include "ui/Theme.h"

#include <QColor>
#include <QString>

// A colour of the shared look that follows the appearance: a named colour or
// a text emphasis (each at an opacity), or a fixed colour. Built from a plain
// colour, it recognises the named colours of either appearance and the text
// emphasis colours of the palette in effect, so a colour taken from Theme
// while the desktop was light resolves to its dark counterpart once the
// desktop turns dark. Resolve it when painting.
class ThemeColor
{
public:
    ThemeColor() = default;
    // Implicit: what Theme gave under the palette in effect now.
    ThemeColor(const QColor& color);  // NOLINT(google-explicit-constructor)

    static ThemeColor named(const QString& name, double opacity = 1);
    static ThemeColor text(Theme::Emphasis emphasis, double opacity = 1);
    static ThemeColor fixed(const QColor& color);

    // The colour in the current appearance; invalid when this is.
    QColor resolve() const;
    bool isValid() const { return m_kind != Kind::invalid; }
    // Whether the colour changes with the appearance.
    bool followsAppearance() const { return m_kind == Kind::named || m_kind == Kind::emphasis; }

    friend bool operator==(const ThemeColor& a, const ThemeColor& b)
    {
        return a.m_kind == b.m_kind && a.m_fixed == b.m_fixed && a.m_name == b.m_name &&
               a.m_emphasis == b.m_emphasis && a.m_opacity == b.m_opacity;
    }
    friend bool operator!=(const ThemeColor& a, const ThemeColor& b) { return !(a == b); }

private:
    enum class Kind { invalid, fixed, named, emphasis };
    Kind m_kind = Kind::invalid;
    QColor m_fixed;
    QString m_name;
    Theme::Emphasis m_emphasis = Theme::Emphasis::primary;
    double m_opacity = 1;
};
