#pragma once

// Whether the texts of a card stand whole: each label as wide as its text
// in its own font, inside the card's padding and clear of the other texts.
// One label may be named that is shortened in the middle by design where it
// does not fit; it must then show an ellipsis and keep its first and last
// characters.

#include "ui/CardFrame.h"
#include "ui/ElidingLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace textfit {

inline QRect on(const QWidget* w, const QWidget* ancestor) { return {w->mapTo(ancestor, QPoint(0, 0)), w->size()}; }

// The text a label holds (all of it, not what is drawn); empty for any other widget.
inline QString textOf(const QWidget* w)
{
    if (const auto* e = qobject_cast<const ElidingLabel*>(w))
        return e->text();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    return {};
}

// Every label of `card` that shows and holds a text.
inline std::vector<QWidget*> textsOf(QWidget* card)
{
    std::vector<QWidget*> texts;
    for (QWidget* w : card->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(card) || textOf(w).isEmpty())
            continue;
        if (qobject_cast<ElidingLabel*>(w) || qobject_cast<QLabel*>(w))
            texts.push_back(w);
    }
    return texts;
}

// The label of `card` that holds `text`, or null.
inline QWidget* labelOf(QWidget* card, const QString& text)
{
    for (QWidget* w : textsOf(card))
        if (textOf(w) == text)
            return w;
    return nullptr;
}

inline void expectTextsWhole(QWidget* panel, const ElidingLabel* mayElide)
{
    auto* card = qobject_cast<CardFrame*>(panel);
    ASSERT_TRUE(card);
    const QRect inside = card->rect().marginsRemoved(card->contentLayout()->contentsMargins());
    const std::vector<QWidget*> texts = textsOf(panel);
    for (QWidget* w : texts) {
        const QString text = textOf(w);
        SCOPED_TRACE(text.toStdString());
        const int advance = QFontMetrics(w->font()).horizontalAdvance(text);
        const int room = w->contentsRect().width();
        if (w == mayElide && room < advance) {
            const QString shown = mayElide->displayedText();
            EXPECT_EQ(mayElide->elideMode(), Qt::ElideMiddle);
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
            EXPECT_NE(shown, text);
            EXPECT_TRUE(shown.startsWith(text.left(1)) && shown.endsWith(text.right(1))) << shown.toStdString();
        } else {
            EXPECT_GE(room, advance) << "a " << w->metaObject()->className() << " " << room
                                     << " wide for a text of " << advance;
        }
        const QRect r = on(w, panel);
        EXPECT_TRUE(inside.contains(r)) << "at x " << r.left() << " to " << r.right() << ", y " << r.top() << " to "
                                        << r.bottom() << "; the card's inside x " << inside.left() << " to "
                                        << inside.right() << ", y " << inside.top() << " to " << inside.bottom();
        for (QWidget* other : texts) {
            if (other != w && !w->isAncestorOf(other) && !other->isAncestorOf(w)) {
                EXPECT_FALSE(r.intersects(on(other, panel))) << "over " << textOf(other).toStdString();
            }
        }
    }
}

// Where `label` is shortened, it has all the room it can have: the part of
// a row that holds it (its parent) stands at its greatest width, or takes
// what its line leaves beside the row's other parts (`others`, the parts
// holding the other texts), `spacing` apart; and it still shows some
// characters of its text.
inline void expectShortenedOnlyWhereFull(const ElidingLabel* label, const std::vector<QWidget*>& others, int spacing)
{
    if (!label->isElided())
        return;
    const QWidget* part = label->parentWidget();
    const QWidget* row = part->parentWidget();
    const QRect mine = on(part, row);
    int taken = 0;
    for (const QWidget* other : others) {
        const QRect r = on(other, row);
        if (other != part && r.top() <= mine.bottom() && mine.top() <= r.bottom())
            taken += r.width() + spacing;
    }
    const int lineRoom = row->width() - taken;
    EXPECT_GE(part->width(), std::min(part->maximumWidth(), lineRoom))
        << "shortened to " << label->displayedText().toStdString() << " where its line leaves " << lineRoom;
    EXPECT_GE(label->displayedText().size(), 8) << label->displayedText().toStdString();
}

// `later` comes after `earlier` in reading order: further along the same
// line, or on a line below.
inline void expectReadingOrder(const QWidget* earlier, const QWidget* later, const QWidget* panel)
{
    const QRect a = on(earlier, panel), b = on(later, panel);
    const bool sameLine = b.top() <= a.bottom() && a.top() <= b.bottom();
    EXPECT_TRUE(sameLine ? b.left() > a.right() : b.top() > a.bottom())
        << textOf(earlier).toStdString() << " then " << textOf(later).toStdString();
}

}  // namespace textfit
