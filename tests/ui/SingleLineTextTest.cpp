#include "support/TextInk.h"

#include "ui/ElidingLabel.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"


#include <gtest/gtest.h>

namespace {

using S = Theme::TextStyle;
using D = Theme::Design;

struct Face {
    const char* name;
    S style;
    int weight;
    D design;
};

// Every text style the screens use, in the standard and the monospaced face.
const Face kFaces[] = {
    {"caption2", S::caption2, Theme::kDefaultWeight, D::standard},
    {"caption2 mono", S::caption2, Theme::kDefaultWeight, D::monospaced},
    {"caption", S::caption, Theme::kDefaultWeight, D::standard},
    {"caption medium", S::caption, QFont::Medium, D::standard},
    {"caption mono", S::caption, Theme::kDefaultWeight, D::monospaced},
    {"footnote", S::footnote, Theme::kDefaultWeight, D::standard},
    {"subheadline", S::subheadline, Theme::kDefaultWeight, D::standard},
    {"callout", S::callout, Theme::kDefaultWeight, D::standard},
    {"body", S::body, Theme::kDefaultWeight, D::standard},
    {"body mono", S::body, Theme::kDefaultWeight, D::monospaced},
    {"headline", S::headline, Theme::kDefaultWeight, D::standard},
    {"title3", S::title3, Theme::kDefaultWeight, D::standard},
    {"title2", S::title2, Theme::kDefaultWeight, D::standard},
    {"title bold", S::title, QFont::Bold, D::standard},
    {"largeTitle bold", S::largeTitle, QFont::Bold, D::standard},
};

// An eliding label is as tall as its font's whole ink: "Ég_y" keeps the accent
// above the capital and the underscore and descenders below the baseline.
TEST(SingleLineText, ElidingLabelsKeepTheWholeLineAtEverySize)
{
    for (const Face& f : kFaces) {
        for (Qt::TextElideMode mode : {Qt::ElideNone, Qt::ElideMiddle, Qt::ElideLeft}) {
            const QFont font = Theme::font(f.style, f.weight, f.design);
            ElidingLabel label({}, mode);
            label.setFont(font);
            label.setText(textink::probe());
            label.resize(400, label.sizeHint().height());
            EXPECT_EQ(textink::rowsInked(label, [&](const QString& t) { label.setText(t); }),
                      textink::freeRows(font, textink::probe(), 255))
                << f.name << " mode " << int(mode);
        }
    }
}

// A text label is as tall as its font's whole ink too, at its size hint and
// placed at the top, the middle or the bottom of a taller box.
TEST(SingleLineText, TextLabelsKeepTheWholeLineAtEverySize)
{
    for (const Face& f : kFaces) {
        for (Qt::Alignment vertical : {Qt::AlignVCenter, Qt::AlignTop, Qt::AlignBottom}) {
            const QFont font = Theme::font(f.style, f.weight, f.design);
            TextLabel label(textink::probe());
            label.setFont(font);
            label.setAlignment(Qt::AlignLeft | vertical);
            label.resize(400, label.sizeHint().height() + (vertical == Qt::AlignVCenter ? 0 : 7));
            EXPECT_EQ(textink::rowsInked(label, [&](const QString& t) { label.setText(t); }),
                      textink::freeRows(font, textink::probe(), 255))
                << f.name << " alignment " << int(vertical);
        }
    }
}

// Text of several lines or rich text is left to the plain label.
TEST(SingleLineText, TextLabelsLeaveWrappedAndRichTextToTheLabel)
{
    for (const QString& text : {QStringLiteral("one\ntwo"), QStringLiteral("<b>bold</b>")}) {
        TextLabel ours(text);
        QLabel plain(text);
        EXPECT_EQ(ours.sizeHint(), plain.sizeHint()) << text.toStdString();
    }
    TextLabel wrapped(QStringLiteral("a few words that wrap"));
    wrapped.setWordWrap(true);
    QLabel plainWrapped(QStringLiteral("a few words that wrap"));
    plainWrapped.setWordWrap(true);
    EXPECT_EQ(wrapped.sizeHint(), plainWrapped.sizeHint());
}

}  // namespace
