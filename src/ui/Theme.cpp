#include "ui/Theme.h"

#include "ui/ThemeColor.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace {

// The desktop's fixed font first, but only families the font database really
// knows as fixed-pitch: some monospaced faces are not flagged so, and Qt then
// falls back to a proportional one.
QStringList monospacedFamilies()
{
    static const QStringList families = [] {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QStringList candidates = fixed.families().isEmpty() ? QStringList{fixed.family()} : fixed.families();
        candidates << QStringLiteral("DejaVu Sans Mono") << QStringLiteral("Liberation Mono")
                   << QStringLiteral("Noto Sans Mono") << QStringLiteral("monospace");
        QStringList out;
        for (const QString& family : candidates) {
            if (QFontDatabase::isFixedPitch(family) && !out.contains(family))
                out << family;
        }
        return out.isEmpty() ? candidates : out;
    }();
    return families;
}

struct NamedColor {
    const char* name;
    QRgb light;
    QRgb dark;
};

// The system palette of named colours, light and dark.
constexpr NamedColor kColors[] = {
    {"red", 0xFF3B30, 0xFF453A},    {"orange", 0xFF9500, 0xFF9F0A}, {"yellow", 0xFFCC00, 0xFFD60A},
    {"green", 0x34C759, 0x30D158},  {"mint", 0x00C7BE, 0x63E6E2},   {"teal", 0x30B0C7, 0x40C8E0},
    {"cyan", 0x32ADE6, 0x64D2FF},   {"blue", 0x007AFF, 0x0A84FF},   {"indigo", 0x5856D6, 0x5E5CE6},
    {"purple", 0xAF52DE, 0xBF5AF2}, {"pink", 0xFF2D55, 0xFF375F},   {"brown", 0xA2845E, 0xAC8E68},
    {"gray", 0x8E8E93, 0x98989D},
};

const NamedColor* findColor(const QString& name)
{
    for (const NamedColor& c : kColors) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

QPalette palette() { return QApplication::palette(); }

// Runs its function each time the widget it watches takes a new palette: a
// switch of the application palette reaches every widget as a palette change.
// Its own palette writes (through the function) do not run it again.
class PaletteFollower : public QObject
{
public:
    PaletteFollower(QWidget* widget, std::function<void()> apply) : QObject(widget), m_apply(std::move(apply))
    {
        widget->installEventFilter(this);
    }
    void setApply(std::function<void()> apply) { m_apply = std::move(apply); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && !m_busy &&
            (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)) {
            const QPalette now = QApplication::palette();
            if (!m_seen || now != m_last || now.resolveMask() != m_last.resolveMask()) {
                m_seen = true;
                m_last = now;
                m_busy = true;
                m_apply();
                m_busy = false;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_apply;
    QPalette m_last;
    bool m_seen = false;
    bool m_busy = false;
};

// The one follower that keeps a widget's text colour.
class TextColorFollower : public PaletteFollower
{
public:
    using PaletteFollower::PaletteFollower;
};

void applyTextColor(QWidget* widget, const QColor& color)
{
    // Only the text roles are the widget's own; the rest keeps following
    // the parent and the application palette.
    QPalette p;
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t), float(a.greenF() * (1 - t) + b.greenF() * t),
                            float(a.blueF() * (1 - t) + b.blueF() * t));
}

// How strongly each emphasis shows over the window: the foreground mixed into
// the background by this fraction.
double emphasisStrength(Theme::Emphasis e, Theme::Appearance a)
{
    switch (e) {
    case Theme::Emphasis::primary:
        return 1.0;
    case Theme::Emphasis::secondary:
        return a == Theme::Appearance::dark ? 0.55 : 0.5;
    case Theme::Emphasis::tertiary:
        return a == Theme::Appearance::dark ? 0.3 : 0.3;
    }
    return 1.0;
}

struct StyleMetrics {
    double scale;   // relative to the application font
    int weight;     // the style's own weight
};

StyleMetrics metrics(Theme::TextStyle s)
{
    using S = Theme::TextStyle;
    switch (s) {
    case S::largeTitle: return {2.0, QFont::Normal};
    case S::title: return {1.6, QFont::Normal};
    case S::title2: return {1.3, QFont::Normal};
    case S::title3: return {1.15, QFont::Normal};
    case S::headline: return {1.0, QFont::DemiBold};
    case S::subheadline: return {0.9, QFont::Normal};
    case S::body: return {1.0, QFont::Normal};
    case S::callout: return {0.95, QFont::Normal};
    case S::caption: return {0.85, QFont::Normal};
    case S::caption2: return {0.8, QFont::Normal};
    case S::footnote: return {0.85, QFont::Normal};
    }
    return {1.0, QFont::Normal};
}

void applyDesign(QFont& f, Theme::Design design)
{
    switch (design) {
    case Theme::Design::standard:
        break;
    case Theme::Design::rounded:
        // No rounded face is guaranteed on the desktop; keep the family and
        // ask for a sans face so the look stays soft.
        f.setStyleHint(QFont::SansSerif);
        break;
    case Theme::Design::monospaced:
        f.setFamilies(monospacedFamilies());
        f.setStyleHint(QFont::Monospace);
        f.setFixedPitch(true);
        break;
    }
}

} // namespace

Theme::Appearance Theme::appearance()
{
    return palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

QString Theme::nameOf(const QColor& color)
{
    if (!color.isValid())
        return {};
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (const NamedColor& c : kColors) {
        if (rgb == c.light || rgb == c.dark)
            return QString::fromLatin1(c.name);
    }
    return {};
}

bool Theme::hasColor(const QString& name)
{
    return findColor(name) || name == QLatin1String("secondary") || name == QLatin1String("tertiary") ||
           name == QLatin1String("primary");
}

QColor Theme::color(const QString& name) { return color(name, appearance()); }

QColor Theme::color(const QString& name, Appearance a)
{
    if (const NamedColor* c = findColor(name))
        return QColor::fromRgb(a == Appearance::dark ? c->dark : c->light);
    if (name == QLatin1String("secondary"))
        return text(Emphasis::secondary);
    if (name == QLatin1String("tertiary"))
        return text(Emphasis::tertiary);
    if (name == QLatin1String("primary"))
        return text(Emphasis::primary);
    return QColor::fromRgb(a == Appearance::dark ? 0x98989D : 0x8E8E93);
}

QColor Theme::withAlpha(const QColor& color, double opacity)
{
    QColor c = color;
    c.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return c;
}

QColor Theme::text(Emphasis emphasis)
{
    const QPalette p = palette();
    const QColor fg = p.color(QPalette::WindowText);
    if (emphasis == Emphasis::primary)
        return fg;
    return mix(p.color(QPalette::Window), fg, emphasisStrength(emphasis, appearance()));
}

QColor Theme::windowBackground() { return palette().color(QPalette::Window); }

QColor Theme::controlBackground() { return palette().color(QPalette::Base); }

QColor Theme::regularMaterial()
{
    const QPalette p = palette();
    if (appearance() == Appearance::dark) {
        QColor c = mix(p.color(QPalette::Window), QColor(Qt::white), 0.08);
        c.setAlphaF(0.85f);
        return c;
    }
    QColor c = mix(p.color(QPalette::Window), p.color(QPalette::Base), 0.75);
    c.setAlphaF(0.85f);
    return c;
}

QColor Theme::separator() { return withAlpha(palette().color(QPalette::WindowText), 0.12); }

qreal Theme::pointSize(TextStyle style)
{
    QFont base = QApplication::font();
    qreal size = base.pointSizeF();
    if (size <= 0)
        size = base.pixelSize() > 0 ? base.pixelSize() * 0.75 : 10.0;
    return std::max<qreal>(7.0, size * metrics(style).scale);
}

QFont Theme::font(TextStyle style, int weight, Design design, bool monospacedDigits)
{
    QFont f = QApplication::font();
    f.setPointSizeF(pointSize(style));
    f.setWeight(QFont::Weight(weight == kDefaultWeight ? metrics(style).weight : weight));
    applyDesign(f, design);
    // The desktop's sans faces carry tabular digits by default; the flag is kept
    // so a caller's intent stays visible and a face without them can be swapped.
    (void)monospacedDigits;
    return f;
}

QFont Theme::systemFont(qreal pointSize, int weight, Design design)
{
    QFont f = QApplication::font();
    f.setPointSizeF(pointSize);
    f.setWeight(QFont::Weight(weight));
    applyDesign(f, design);
    return f;
}

void Theme::setTextColor(QWidget* widget, const QColor& color) { setTextColor(widget, ThemeColor(color)); }

void Theme::setTextColor(QWidget* widget, const ThemeColor& color)
{
    if (!widget)
        return;
    applyTextColor(widget, color.resolve());
    TextColorFollower* follower = nullptr;
    for (QObject* child : widget->children()) {
        if (auto* f = dynamic_cast<TextColorFollower*>(child))
            follower = f;
    }
    if (!color.followsAppearance()) {
        delete follower;
        return;
    }
    auto apply = [widget, color] { applyTextColor(widget, color.resolve()); };
    if (follower)
        follower->setApply(std::move(apply));
    else
        new TextColorFollower(widget, std::move(apply));
}

void Theme::followPalette(QWidget* widget, std::function<void()> apply)
{
    if (widget && apply)
        new PaletteFollower(widget, std::move(apply));
}

void Theme::style(QWidget* widget, TextStyle textStyle, Emphasis emphasis)
{
    widget->setFont(font(textStyle));
    if (emphasis != Emphasis::primary)
        setTextColor(widget, ThemeColor::text(emphasis));
}
