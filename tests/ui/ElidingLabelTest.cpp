/*
 * Checks how a name is made fit to show and then cut to the width of a label. Control characters,
 * direction overrides and undecodable bytes first become visible escapes; the label elides that
 * escaped text when it is too narrow and offers a tooltip only while something is hidden. The
 * stored text stays as it was given, so what is shown and what text() returns can differ.
 */
#include "model/FileNameCodec.h"
#include "ui/DisplaySafe.h"
#include "ui/ElidingLabel.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

TEST(DisplaySafeTest, ControlCharactersBecomeVisibleEscapes)
{
    struct Case {
        QString in;
        QString out;
    };
    // Escapes are for display and cannot be turned back: a backslash already in the name is not
    // doubled. Markup, accents and emoji pass unchanged, and a surrogate without its partner
    // becomes the replacement character.
    const Case cases[] = {
        {QStringLiteral("plain name.txt"), QStringLiteral("plain name.txt")},
        {QStringLiteral("a\nb"), QStringLiteral("a\\nb")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\\r\\nb")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\\there")},
        {QString::fromUtf8("esc\x1b[31m"), QStringLiteral("esc\\x1b[31m")},
        {QString::fromUtf8("del\x7f"), QStringLiteral("del\\x7f")},
        {QString(QChar(0x2028)) + QStringLiteral("x"), QStringLiteral("\\u2028x")},
        {QStringLiteral("evil") + QChar(0x202E) + QStringLiteral("txt.exe"), QStringLiteral("evil\\u202etxt.exe")},
        {QStringLiteral("back\\slash"), QStringLiteral("back\\slash")},
        {QStringLiteral("<b>bold</b>"), QStringLiteral("<b>bold</b>")},
        {QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x93\x81"), QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x93\x81")},
        {QStringLiteral("lone") + QChar(0xD800), QStringLiteral("lone") + QChar(QChar::ReplacementCharacter)},
        // Bytes of a name that are not text, and text that only looks like them.
        {FileNameCodec::decode(std::string("bad\xff\xfe" "bytes.dat")), QStringLiteral("bad\\xff\\xfebytes.dat")},
        {FileNameCodec::decode(std::string("\xf4\x8e\xbe\x80")), QStringLiteral("\\xf4\\x8e\\xbe\\x80")},
        {QString::fromUtf8("bad\xef\xbf\xbd.dat"), QString::fromUtf8("bad\xef\xbf\xbd.dat")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displaySafe(c.in).toStdString(), c.out.toStdString());
}

TEST(ElidingLabelTest, ElidesToItsWidthInEachMode)
{
    const QString text = QStringLiteral("/home/user/projects/a-rather-long-folder-name/final.txt");
    struct Case {
        Qt::TextElideMode mode;
        bool keepsHead;
        bool keepsTail;
    };
    // The flags tell which end of the path survives: the middle mode keeps both, the left mode
    // drops "/home" and the right mode drops "final.txt".
    const Case cases[] = {
        {Qt::ElideMiddle, true, true},
        {Qt::ElideLeft, false, true},
        {Qt::ElideRight, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        ElidingLabel label(text, c.mode);
        label.show();
        // Half the width of the full text cannot hold it, whatever font is in use, so eliding is
        // certain without a fixed pixel count.
        label.resize(label.fontMetrics().horizontalAdvance(text) / 2, label.sizeHint().height());
        const QString shown = label.displayedText();
        EXPECT_TRUE(label.isElided());
        // U+2026 is the single ellipsis character that takes the place of the removed part.
        EXPECT_TRUE(shown.contains(QChar(0x2026)));
        EXPECT_EQ(shown.startsWith(QStringLiteral("/home")), c.keepsHead);
        EXPECT_EQ(shown.endsWith(QStringLiteral("final.txt")), c.keepsTail);
        EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.width());
        EXPECT_FALSE(label.toolTip().isEmpty());

        // Wide enough: the whole text, no tooltip.
        label.resize(label.sizeHint());
        EXPECT_EQ(label.displayedText(), text);
        EXPECT_FALSE(label.isElided());
        EXPECT_TRUE(label.toolTip().isEmpty());
    }
    ElidingLabel none(text, Qt::ElideNone);
    none.resize(20, 20);
    // With ElideNone the text stays whole even at 20 pixels, far too narrow for it.
    EXPECT_EQ(none.displayedText(), text);
}

TEST(ElidingLabelTest, ShowsMarkupAndControlCharactersLiterally)
{
    ElidingLabel label(QStringLiteral("<b>bold</b>\nsecond line"));
    label.show();
    label.resize(label.sizeHint());
    EXPECT_EQ(label.displayedText(), QStringLiteral("<b>bold</b>\\nsecond line"));
    // The newline is escaped only in the displayed text; callers still read back the original.
    EXPECT_EQ(label.text(), QStringLiteral("<b>bold</b>\nsecond line"));
    // One line high, and as wide as the literal tags.
    EXPECT_GE(label.sizeHint().height(), label.fontMetrics().height());
    // Less than two font heights means that the newline did not start a second line.
    EXPECT_LT(label.sizeHint().height(), 2 * label.fontMetrics().height());
    EXPECT_GE(label.sizeHint().width(),
              label.fontMetrics().horizontalAdvance(QStringLiteral("<b>bold</b>\\nsecond line")));

    // A tooltip of an elided name keeps the tags as text.
    label.resize(30, label.height());
    // Qt tooltips treat text that looks like HTML as rich text, so the tags have to be escaped to
    // appear as typed.
    EXPECT_TRUE(label.toolTip().contains(QStringLiteral("&lt;b&gt;")));
}
