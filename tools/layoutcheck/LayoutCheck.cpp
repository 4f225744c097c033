#include "LayoutCheck.h"

#include "DrawnTexts.h"

#include <QAbstractScrollArea>
#include <QLayout>
#include <QWidget>

#include <vector>

namespace {

bool shows(const QWidget* w, const QWidget& root)
{
    return !w->isWindow() && w->isVisibleTo(&root) && w->width() > 0 && w->height() > 0;
}

QString nameOf(const QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char('#') + w->objectName();
    return name;
}

// The widget and its ancestors up to the root, outermost last.
QString pathOf(const QWidget* w, const QWidget& root)
{
    QStringList names;
    for (const QWidget* p = w; p && p != &root; p = p->parentWidget())
        names.prepend(nameOf(p));
    return names.join(QLatin1Char('>'));
}

QString text(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The scroll area whose viewport `w` stands in, or null.
const QAbstractScrollArea* scrolledBy(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent ? area : nullptr;
}

// Whether `w` lies inside its parent as far as it must. The one deliberate
// exception: the content of a scroll area, whose viewport is a window onto
// a larger widget, lies outside it in the directions the area scrolls. A
// page that scrolls downwards only (its sideways bar off, its downward one
// not) must still hold its content's width; a row that scrolls sideways
// without bars (a breadcrumb) may not.
bool liesInsideItsParent(const QWidget* w)
{
    const QRect room = w->parentWidget()->rect();
    const QRect r = w->geometry();
    const QAbstractScrollArea* area = scrolledBy(w);
    if (!area)
        return room.contains(r);
    const bool downwardsOnly = area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                               && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    return !downwardsOnly || (r.left() >= room.left() && r.right() <= room.right());
}

// The least size a layout must give `w`: its minimum as the layouts read it
// (the explicit minimum, else the minimum size hint or, where its size
// policy cannot shrink, the size hint), with the least height its width
// needs (a wrapped text's lines; for a widget with a layout, the least of
// each part, not the height it would like).
QSize leastSize(const QWidget* w)
{
    QWidgetItem item(const_cast<QWidget*>(w));
    QSize least = item.minimumSize();
    if (item.hasHeightForWidth())
        least.setHeight(item.minimumHeightForWidth(w->width()));
    return least;
}

// The widgets a layout places, through its nested layouts but not into the
// widgets it holds.
void placedBy(const QLayout* layout, std::vector<const QWidget*>& out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (const QWidget* w = item->widget())
            out.push_back(w);
        else if (const QLayout* inner = item->layout())
            placedBy(inner, out);
    }
}

bool isScrollViewport(const QWidget* w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// The part of `w` that can show, in its own coordinates: its rectangle
// within every ancestor's up to the root. A scroll area's viewport is a
// window onto content that moves under it, so what it and the widgets around
// it cut off (a row scrolled past, the next card of a strip, the rest of a
// page) is not lost: the room ends at the first viewport on the way up, and
// a viewport's own drawing (an item view's rows) has no bound but its clip.
QRect roomOf(const QWidget* w, const QWidget& root)
{
    constexpr int kUnbounded = 1 << 24;
    const QPoint at = w->mapTo(&root, QPoint());
    QRect room(-kUnbounded, -kUnbounded, 2 * kUnbounded, 2 * kUnbounded);
    for (const QWidget* a = w; !isScrollViewport(a); a = a->parentWidget()) {
        room &= QRect(a->mapTo(&root, QPoint()), a->size());
        if (a == &root || !a->parentWidget())
            break;
    }
    return room.translated(-at);
}

QString text(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// The edges of `room` that `ink` runs past by more than the half pixel that
// a glyph's antialiased edge and side bearing may spill.
QString edgesPast(const QRectF& ink, const QRectF& room)
{
    constexpr qreal kSpill = 1.5;
    QStringList edges;
    if (ink.left() < room.left() - kSpill)
        edges << QStringLiteral("left");
    if (ink.right() > room.right() + kSpill)
        edges << QStringLiteral("right");
    if (ink.top() < room.top() - kSpill)
        edges << QStringLiteral("top");
    if (ink.bottom() > room.bottom() + kSpill)
        edges << QStringLiteral("bottom");
    return edges.join(QLatin1Char('/'));
}

// Texts the widget draws past the room it has on screen: a label narrower
// than its text, a line drawn below the widget's bottom, a text cut by the
// clip its painter set. An elided text fits its room and passes.
void cutTexts(QWidget* w, const QWidget& root, QStringList& out)
{
    const QRect room = roomOf(w, root);
    for (const DrawnTexts::Text& t : DrawnTexts::of(*w)) {
        QRectF bounds(room);
        if (!t.clip.isNull())
            bounds &= t.clip;
        const QString edges = edgesPast(t.ink, bounds);
        if (edges.isEmpty())
            continue;
        QString shown = t.text;
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        out << QStringLiteral("%1 draws \"%2\" at %3, cut at the %4 of %5")
                   .arg(pathOf(w, root), shown, text(t.ink), edges, text(bounds));
    }
}

}  // namespace

QStringList LayoutCheck::faults(const QWidget& root)
{
    QStringList out;
    std::vector<QWidget*> all{const_cast<QWidget*>(&root)};
    for (QWidget* w : root.findChildren<QWidget*>())
        all.push_back(w);
    for (QWidget* w : all) {
        if (w != &root && !shows(w, root))
            continue;
        cutTexts(w, root, out);
        if (w != &root && !liesInsideItsParent(w)) {
            out << QStringLiteral("%1 at %2 lies outside its parent %3")
                       .arg(pathOf(w, root), text(w->geometry()), text(w->parentWidget()->rect()));
        }
        const QLayout* layout = w->layout();
        if (!layout)
            continue;
        std::vector<const QWidget*> placed;
        placedBy(layout, placed);
        std::erase_if(placed, [&](const QWidget* c) { return !shows(c, root); });
        for (const QWidget* c : placed) {
            const QSize least = leastSize(c);
            if (c->width() < least.width() || c->height() < least.height())
                out << QStringLiteral("%1 at %2 is smaller than the least it asks for, %3x%4")
                           .arg(pathOf(c, root), text(c->geometry()))
                           .arg(least.width())
                           .arg(least.height());
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t j = i + 1; j < placed.size(); ++j) {
                if (placed[i]->geometry().intersects(placed[j]->geometry())) {
                    out << QStringLiteral("%1 at %2 overlaps %3 at %4")
                               .arg(pathOf(placed[i], root), text(placed[i]->geometry()),
                                    nameOf(placed[j]), text(placed[j]->geometry()));
                }
            }
        }
    }
    return out;
}
