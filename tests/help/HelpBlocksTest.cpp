/*
 * Checks the building blocks of the help window one at a time: how a text wraps and measures
 * itself, and how a tip, a feature, a numbered step and a shortcut row place their symbol or badge
 * beside it. Blocks whose layout matters are put in a narrow host column, shown, and measured once
 * the pending events have run. Expected sizes are mostly relative to the text's own measurements,
 * so they hold for different fonts.
 */
#include "help/FeatureRow.h"
#include "help/HelpBadge.h"
#include "help/HelpStep.h"
#include "help/HelpSymbol.h"
#include "help/HelpText.h"
#include "help/KeyboardShortcutRow.h"
#include "help/TipRow.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QString kLong = QStringLiteral("Folders with millions of files may take several minutes to scan. The progress "
                                     "view shows estimated time.");

// `block` laid out in a column `width` wide.
template <typename Block>
void layOut(QWidget& host, Block* block, int width)
{
    // The layout belongs to the host and makes the block its child, so neither needs deleting. The
    // stretch below takes the spare height, leaving the block at the height it asks for.
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(block);
    layout->addStretch(1);
    host.resize(width, 600);
    host.show();
    // Layout happens when the posted events are handled. Without this the callers would read
    // positions and widths from before it.
    QCoreApplication::processEvents();
}

TEST(HelpTextTest, WrapsToItsWidthAndNeverCutsAWord)
{
    HelpText text(kLong, Theme::TextStyle::body);
    // The preferred width is that of the whole text on one line, so a third of it needs at least
    // three lines.
    const int full = text.sizeHint().width();
    EXPECT_EQ(text.lineCount(full), 1);
    EXPECT_GT(text.lineCount(full / 3), 2);
    EXPECT_GT(text.heightForWidth(full / 3), text.heightForWidth(full));
    // It gives up width down to its widest word.
    EXPECT_LT(text.minimumSizeHint().width(), full / 3);

    // A word wider than the line goes on over the next lines rather than off the edge.
    HelpText word(QStringLiteral("node_modules_node_modules_node_modules"), Theme::TextStyle::body);
    // There is no blank to break at, so this holds only if the word may be split inside.
    EXPECT_GT(word.lineCount(word.sizeHint().width() / 3), 2);
}

TEST(HelpTextTest, ShowsTheTextAsItStands)
{
    // An ampersand and markup would be altered by a widget that reads mnemonics or rich text, and
    // leading blanks by one that trims.
    for (const char* raw : {"Tips & Best Practices", "<b>not bold</b>", "  - Copy Path"}) {
        HelpText text(QString::fromUtf8(raw), Theme::TextStyle::body);
        EXPECT_EQ(text.text(), QString::fromUtf8(raw));
    }
    // The leading blanks of an indented line take room.
    HelpText plain(QStringLiteral("- Copy Path"), Theme::TextStyle::body);
    HelpText indented(QStringLiteral("  - Copy Path"), Theme::TextStyle::body);
    EXPECT_GT(indented.sizeHint().width(), plain.sizeHint().width());
}

TEST(HelpBlocksTest, SymbolsSitLevelWithTheFirstLineOrCentredOnTheText)
{
    QWidget tipHost;
    auto* tip = new TipRow(QStringLiteral("clock"), QStringLiteral("Large Folders Take Time"), kLong,
                           QStringLiteral("orange"));
    layOut(tipHost, tip, 260);
    const QList<HelpText*> tipTexts = tip->findChildren<HelpText*>();
    // The first text is the title and the second the long description. The description has to
    // wrap, or the alignment check would not tell the first line from the middle of the block.
    ASSERT_EQ(tipTexts.size(), 2);
    EXPECT_GT(tipTexts.at(1)->lineCount(tipTexts.at(1)->width()), 1);
    EXPECT_EQ(tip->symbol()->y(), tipTexts.at(0)->y());

    QWidget featureHost;
    auto* feature = new FeatureRow(QStringLiteral("folder"), kLong, QStringLiteral("green"));
    layOut(featureHost, feature, 200);
    HelpText* text = feature->findChild<HelpText*>();
    ASSERT_GT(text->lineCount(text->width()), 1);
    // Centres of whole-pixel rectangles can differ by one through rounding.
    EXPECT_NEAR(feature->symbol()->geometry().center().y(), text->geometry().center().y(), 1);
}

TEST(HelpBlocksTest, StepCircleStaysTwentySixForTwoDigitsAndTextWraps)
{
    QWidget host;
    // Two digits are wider than one, so this shows that the circle does not grow with its number.
    auto* step = new HelpStep(12, kLong);
    layOut(host, step, 220);
    EXPECT_EQ(step->badgeRect().size(), QSize(26, 26));
    EXPECT_GE(step->height(), 26);
    HelpText* text = step->findChild<HelpText*>();
    EXPECT_GT(text->lineCount(text->width()), 1);
    // A text lower than it needs at its actual width would have its last line cut off.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_GE(text->x(), step->badgeRect().right());
}

TEST(HelpBlocksTest, EmptyKeyBadgeStillDrawsItsPadding)
{
    // The row has no modifier. Its empty badge must keep some width and be as high as the key
    // badge beside it.
    KeyboardShortcutRow row(QStringLiteral("W"), QString(), QStringLiteral("Close Window"));
    EXPECT_GE(row.modifiersBadge()->sizeHint().width(), 16);
    EXPECT_EQ(row.modifiersBadge()->sizeHint().height(), row.shortcutBadge()->sizeHint().height());
}

}  // namespace
