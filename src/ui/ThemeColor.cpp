/*
 * Turns a plain colour into a rule that can be evaluated again after a palette change. The
 * constructor looks for a matching named colour, then for a matching text emphasis, and resolve()
 * asks Theme anew on each call.
 */
#include "ui/ThemeColor.h"

namespace {

bool sameRgb(const QColor& a, const QColor& b) { return a.isValid() && b.isValid() && a.rgb() == b.rgb(); }

}  // namespace

ThemeColor::ThemeColor(const QColor& color)
{
    if (!color.isValid())
        return;
    // The named colours are tried first, so a colour that also equals an emphasis colour stays
    // bound to its name.
    const QString name = Theme::nameOf(color);
    if (!name.isEmpty()) {
        m_kind = Kind::named;
        m_name = name;
        m_opacity = color.alphaF();
        return;
    }
    for (Theme::Emphasis e : {Theme::Emphasis::primary, Theme::Emphasis::secondary, Theme::Emphasis::tertiary}) {
        const QColor base = Theme::text(e);
        if (sameRgb(base, color) && base.alphaF() > 0) {
            m_kind = Kind::emphasis;
            m_emphasis = e;
            // Dividing undoes the multiplication in resolve(): a base alpha of 0.5 and a given
            // 0.25 store 0.5, which resolves to 0.25 again.
            m_opacity = color.alphaF() / base.alphaF();
            return;
        }
    }
    m_kind = Kind::fixed;
    m_fixed = color;
}

ThemeColor ThemeColor::named(const QString& name, double opacity)
{
    ThemeColor c;
    c.m_kind = Kind::named;
    c.m_name = name;
    c.m_opacity = opacity;
    return c;
}

ThemeColor ThemeColor::text(Theme::Emphasis emphasis, double opacity)
{
    ThemeColor c;
    c.m_kind = Kind::emphasis;
    c.m_emphasis = emphasis;
    c.m_opacity = opacity;
    return c;
}

ThemeColor ThemeColor::fixed(const QColor& color)
{
    ThemeColor c;
    if (!color.isValid())
        return c;
    c.m_kind = Kind::fixed;
    c.m_fixed = color;
    return c;
}

QColor ThemeColor::resolve() const
{
    switch (m_kind) {
    case Kind::invalid: return {};
    case Kind::fixed: return m_fixed;
    case Kind::named: return Theme::withAlpha(Theme::color(m_name), m_opacity);
    case Kind::emphasis: return Theme::withAlpha(Theme::text(m_emphasis), m_opacity);
    }
    return {};
}
