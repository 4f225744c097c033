#include "ui/Symbols.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace {

struct SymbolRow {
    const char* name;
    char32_t codepoint;
};

// Symbol name -> Material Icons codepoint (the icon's own name beside it).
constexpr SymbolRow kTable[] = {
    {"app.badge", 0xe5c3}, // apps
    {"archivebox", 0xe1a1}, // inventory_2
    {"archivebox.fill", 0xe1a1}, // inventory_2
    {"arrow.3.trianglepath", 0xe863}, // autorenew
    {"arrow.clockwise", 0xe5d5}, // refresh
    {"arrow.down", 0xe5db}, // arrow_downward
    {"arrow.down.circle.fill", 0xf181}, // arrow_circle_down
    {"arrow.down.right", 0xf1e4}, // south_east
    {"arrow.down.right.and.arrow.up.left", 0xf1cf}, // close_fullscreen
    {"arrow.down.right.circle.fill", 0xf1e4}, // south_east
    {"arrow.left.arrow.right", 0xe915}, // compare_arrows
    {"arrow.up", 0xe5d8}, // arrow_upward
    {"arrow.up.arrow.down", 0xe8d5}, // swap_vert
    {"arrow.up.right.square", 0xe89e}, // open_in_new
    {"arrow.uturn.backward", 0xe166}, // undo
    {"bolt.fill", 0xea0b}, // bolt
    {"chart.bar.doc.horizontal", 0xf071}, // summarize
    {"chart.bar.fill", 0xe26b}, // bar_chart
    {"chart.line.uptrend.xyaxis", 0xe6e1}, // show_chart
    {"chart.pie", 0xf044}, // pie_chart_outline
    {"chart.pie.fill", 0xe6c4}, // pie_chart
    {"checkmark", 0xe5ca}, // check
    {"checkmark.circle", 0xe92d}, // check_circle_outline
    {"checkmark.circle.fill", 0xe86c}, // check_circle
    {"chevron.down", 0xe5cf}, // expand_more
    {"chevron.left", 0xe5cb}, // chevron_left
    {"chevron.left.forwardslash.chevron.right", 0xe86f}, // code
    {"chevron.right", 0xe5cc}, // chevron_right
    {"circle", 0xe836}, // radio_button_unchecked
    {"clock", 0xe8b5}, // schedule
    {"clock.arrow.circlepath", 0xe889}, // history
    {"clock.fill", 0xefd6}, // access_time_filled
    {"command", 0xe312}, // keyboard
    {"cube", 0xe9fe}, // view_in_ar
    {"cursorarrow.click", 0xe762}, // ads_click
    {"cursorarrow.click.2", 0xe913}, // touch_app
    {"cylinder", 0xe1db}, // storage
    {"doc", 0xe24d}, // insert_drive_file
    {"doc.badge.ellipsis", 0xf1bb}, // pending_actions
    {"doc.fill", 0xe24d}, // insert_drive_file
    {"doc.on.doc", 0xe14d}, // content_copy
    {"doc.text", 0xe873}, // description
    {"doc.text.magnifyingglass", 0xe880}, // find_in_page
    {"exclamationmark.triangle", 0xf083}, // warning_amber
    {"eye", 0xe8f4}, // visibility
    {"eye.fill", 0xe8f4}, // visibility
    {"eye.slash", 0xe8f5}, // visibility_off
    {"film.fill", 0xe02c}, // movie
    {"film.stack", 0xe04a}, // video_library
    {"folder", 0xe2c8}, // folder_open
    {"folder.badge.gearshape", 0xe8b9}, // settings_applications
    {"folder.badge.minus", 0xeb34}, // folder_delete
    {"folder.badge.plus", 0xe2cc}, // create_new_folder
    {"folder.badge.questionmark", 0xeb83}, // folder_off
    {"folder.fill", 0xe2c7}, // folder
    {"gearshape", 0xe8b8}, // settings
    {"gearshape.2.fill", 0xf05e}, // settings_suggest
    {"hand.draw.fill", 0xe155}, // gesture
    {"hand.point.up.left.fill", 0xe913}, // touch_app
    {"hourglass", 0xe88b}, // hourglass_empty
    {"house.fill", 0xe88a}, // home
    {"info.circle.fill", 0xe88e}, // info
    {"internaldrive", 0xe875}, // dns
    {"internaldrive.fill", 0xe875}, // dns
    {"keyboard.fill", 0xe312}, // keyboard
    {"lightbulb.fill", 0xe0f0}, // lightbulb
    {"list.bullet.rectangle", 0xe0ee}, // list_alt
    {"list.bullet.rectangle.fill", 0xe0ee}, // list_alt
    {"location", 0xe55f}, // place
    {"location.fill", 0xe0c8}, // location_on
    {"macwindow", 0xe069}, // web_asset
    {"magnifyingglass", 0xe8b6}, // search
    {"music.note", 0xe405}, // music_note
    {"paintpalette.fill", 0xe40a}, // palette
    {"percent", 0xeb58}, // percent
    {"photo.fill", 0xe3f4}, // image
    {"photo.stack", 0xe413}, // photo_library
    {"play.circle.fill", 0xe038}, // play_circle_filled
    {"plus", 0xe145}, // add
    {"questionmark.folder", 0xf1c0}, // help_center
    {"rectangle.grid.1x2.fill", 0xe8e9}, // view_agenda
    {"shippingbox", 0xe179}, // inventory
    {"sidebar.left", 0xf114}, // view_sidebar
    {"speedometer", 0xe9e4}, // speed
    {"square.and.arrow.up", 0xe2c6}, // file_upload
    {"square.grid.2x2", 0xe9b0}, // grid_view
    {"square.grid.2x2.fill", 0xe871}, // dashboard
    {"star.fill", 0xe838}, // star
    {"tablecells.fill", 0xe265}, // table_chart
    {"textformat", 0xe165}, // text_format
    {"trash", 0xe872}, // delete
    {"trash.fill", 0xe872}, // delete
    {"waveform", 0xe1b8}, // graphic_eq
    {"xmark.circle.fill", 0xe5c9}, // cancel
};

constexpr qreal kReferenceSize = 96.0;

const QHash<QString, char32_t>& table()
{
    static const QHash<QString, char32_t> t = [] {
        QHash<QString, char32_t> h;
        for (const SymbolRow& row : kTable)
            h.insert(QString::fromLatin1(row.name), row.codepoint);
        return h;
    }();
    return t;
}

const QString kFontResource = QStringLiteral(":/fonts/MaterialIcons-Regular.ttf");

struct FontState {
    QMutex mutex;
    bool loaded = false;
    QString family;
    QRawFont raw;
    QHash<char32_t, QPainterPath> paths; // at kReferenceSize, em square at (0, -size)
};

FontState& state()
{
    static FontState s;
    return s;
}

// Registers the embedded font with the font database (so QFont can use it) and
// keeps a raw copy for outlines. Called with the state's mutex held.
void ensureLoaded(FontState& s)
{
    if (s.loaded)
        return;
    s.loaded = true;
    const int id = QFontDatabase::addApplicationFont(kFontResource);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (!families.isEmpty())
        s.family = families.first();
    QFile f(kFontResource);
    if (f.open(QIODevice::ReadOnly))
        s.raw.loadFromData(f.readAll(), kReferenceSize, QFont::PreferDefaultHinting);
}

// The glyph outline at kReferenceSize, its em square spanning x 0..size and
// y -size..0; empty when the font lacks the glyph.
QPainterPath glyphPath(char32_t cp)
{
    FontState& s = state();
    QMutexLocker lock(&s.mutex);
    ensureLoaded(s);
    auto it = s.paths.constFind(cp);
    if (it != s.paths.constEnd())
        return *it;
    QPainterPath path;
    if (s.raw.isValid()) {
        const char32_t text[] = {cp};
        const QList<quint32> glyphs = s.raw.glyphIndexesForString(QString::fromUcs4(text, 1));
        if (!glyphs.isEmpty() && glyphs.first() != 0)
            path = s.raw.pathForGlyph(glyphs.first());
    }
    s.paths.insert(cp, path);
    return path;
}

void paintPlaceholder(QPainter& painter, const QRectF& rect, const QColor& color)
{
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    const qreal inset = side * 0.15;
    QRectF box(0, 0, side - 2 * inset, side - 2 * inset);
    box.moveCenter(rect.center());
    QPen pen(color, std::max<qreal>(1.0, side / 12.0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
    painter.restore();
}

} // namespace

bool Symbols::contains(const QString& name) { return table().contains(name); }

QStringList Symbols::names()
{
    QStringList out = table().keys();
    out.sort();
    return out;
}

char32_t Symbols::codepoint(const QString& name)
{
    return table().value(name, 0);
}

QString Symbols::fontFamily()
{
    FontState& s = state();
    QMutexLocker lock(&s.mutex);
    ensureLoaded(s);
    return s.family;
}

QFont Symbols::font(qreal pixelSize)
{
    QFont f(fontFamily());
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

qreal Symbols::pixelSizeFor(const QFont& textFont)
{
    const QFontMetricsF m(textFont);
    // The glyphs leave a margin inside their square; a little larger than the
    // line height makes them stand as tall as the text beside them.
    return std::max<qreal>(8.0, std::round(m.height() * 1.2));
}

void Symbols::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color)
{
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    const char32_t cp = codepoint(name);
    const QPainterPath path = cp ? glyphPath(cp) : QPainterPath();
    if (path.isEmpty()) {
        paintPlaceholder(painter, rect, color);
        return;
    }
    const qreal scale = side / kReferenceSize;
    const QPointF c = rect.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(c.x() - side / 2, c.y() + side / 2);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

QPixmap Symbols::pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 0)
        devicePixelRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    size = std::max(1, size);
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, QRectF(0, 0, size, size), name, color);
    return pm;
}

QIcon Symbols::icon(const QString& name, const QColor& color, int size)
{
    QIcon icon;
    icon.addPixmap(pixmap(name, color, size), QIcon::Normal);
    QColor disabled = color;
    disabled.setAlphaF(color.alphaF() * 0.35f);
    icon.addPixmap(pixmap(name, disabled, size), QIcon::Disabled);
    return icon;
}
