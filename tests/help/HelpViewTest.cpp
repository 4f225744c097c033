/*
 * Exercises the help view as a whole: the sidebar that picks a section, the detail area that is
 * rebuilt for it, and the texts and cards found there. The tests click or select a section, then
 * walk the detail layout from top to bottom or search its children by type and compare them with
 * tables of expected content. Further cases narrow the window, switch the palette and catch the
 * cross-fade halfway. The tests at the end cover the conversion between a section and its title,
 * and the version line.
 */
#include "help/CategoryItem.h"
#include "help/HelpBadge.h"
#include "help/HelpCard.h"
#include "help/HelpDivider.h"
#include "help/HelpSectionButton.h"
#include "help/HelpSymbol.h"
#include "help/HelpText.h"
#include "help/HelpView.h"
#include "help/KeyboardShortcutRow.h"
#include "model/FileCategory.h"
#include "ui/AnimationSwitch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Section = HelpView::HelpSection;

// What one section is expected to show, in the order of the layout: the title, the introduction if
// there is one, then the cards.
struct SectionCase {
    Section section;
    QString title;
    QString introduction;  // empty: none
    QStringList cards;
};

// Built once and kept for the whole run. The order matches the sidebar, which lets the click test
// run through it backwards.
const std::vector<SectionCase>& sectionCases()
{
    static const std::vector<SectionCase> cases{
        {Section::gettingStarted, "Getting Started",
         "Corvellian Spur helps you understand how disk space is used across your folders with beautiful "
         "visualizations and detailed insights.",
         {"Quick Start", "Key Features"}},
        {Section::scanningFolders, "Scanning Folders",
         "Learn how to scan folders and what happens during the analysis process.",
         {"How to Start a Scan", "During the Scan", "What Gets Analyzed"}},
        {Section::understandingResults, "Understanding Results",
         "The dashboard presents your scan results with multiple visualizations.",
         {"Summary Cards", "Category Chart", "Largest Files Table"}},
        {Section::folderTreemap, "Folder Treemap",
         "The folder treemap provides a visual, interactive way to explore your folder hierarchy.",
         {"Building the Treemap", "Navigating the Treemap", "Color Coding"}},
        {Section::historyExport, "History & Export",
         "Keep track of your scans over time and export results for further analysis.",
         {"Scan History", "Comparing Scans", "Exporting Results"}},
        {Section::shortcuts, "Keyboard Shortcuts", "Speed up your workflow with these keyboard shortcuts.",
         {"Navigation", "File Actions", "Window"}},
        {Section::tips, "Tips & Best Practices", "", {"Performance Tips", "Finding Space Hogs", "Common Space Wasters"}},
    };
    return cases;
}

// The detail area's items, top to bottom.
QList<QWidget*> items(const HelpView& view)
{
    // Items that are mere spacing or nested layouts have no widget and are left out, so the
    // positions in the result count visible blocks only.
    QList<QWidget*> out;
    QLayout* layout = view.detailContent()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* w = layout->itemAt(i)->widget())
            out << w;
    }
    return out;
}

// Anything but a help text, null included, gives an empty string. A missing item then shows up as
// a failed comparison instead of a crash.
QString textOf(QWidget* widget)
{
    auto* text = qobject_cast<HelpText*>(widget);
    return text ? text->text() : QString();
}

QStringList allTexts(QWidget* root)
{
    // The search covers all levels, so texts inside cards and rows are collected too.
    QStringList out;
    for (HelpText* t : root->findChildren<HelpText*>())
        out << t->text();
    return out;
}

void click(HelpSectionButton* button)
{
    // Aims at the middle of the highlight and not of the whole button, because the margin around
    // the highlight ignores clicks.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->highlightRect().center());
}

class HelpViewTest : public ::testing::Test
{
protected:
    HelpViewTest()
    {
        // The size comes before the first show so that the texts are laid out for this width from
        // the start.
        view.resize(850, 650);
        view.show();
    }

    // The sections whose row shows the highlight.
    QList<Section> highlighted() const
    {
        QList<Section> out;
        // A row counts as highlighted if it is selected or if any part of its highlight is still
        // painted, so a row left half faded is caught as well.
        for (Section s : HelpView::allCases()) {
            if (view.sectionButton(s)->isSelected() || view.sectionButton(s)->highlight() > 0)
                out << s;
        }
        return out;
    }

    HelpView view;
};

TEST_F(HelpViewTest, OpensOnGettingStartedWithOnlyItsRowHighlighted)
{
    EXPECT_EQ(view.selectedSection(), Section::gettingStarted);
    EXPECT_EQ(highlighted(), QList<Section>{Section::gettingStarted});
    // The value call gives null for an empty layout, which then compares as an empty title.
    EXPECT_EQ(textOf(items(view).value(0)), QStringLiteral("Getting Started"));
    EXPECT_EQ(view.detailArea()->verticalScrollBar()->value(), 0);
}

TEST_F(HelpViewTest, SidebarListsTheSevenSectionsInOrderWithTheirTitlesAsTheyStand)
{
    QStringList titles;
    for (Section s : HelpView::allCases()) {
        titles << view.sectionButton(s)->title();
        // Drawn as it stands: no mnemonic eats the "&".
        EXPECT_EQ(view.sectionButton(s)->titleLabel()->text(), HelpView::rawValue(s));
        // The title is drawn by a label inside the button. The button's own text stays empty, or
        // the title would be there twice.
        EXPECT_TRUE(view.sectionButton(s)->text().isEmpty());
    }
    EXPECT_EQ(titles, (QStringList{"Getting Started", "Scanning Folders", "Understanding Results", "Folder Treemap",
                                   "History & Export", "Keyboard Shortcuts", "Tips & Best Practices"}));
    EXPECT_EQ(view.sidebar()->width(), 220);
    // All extra width goes to the detail area: 1600 less the 220 of the sidebar leaves about 1380.
    view.resize(1600, 650);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.sidebar()->width(), 220);
    EXPECT_GT(view.detailArea()->width(), 1300);
}

TEST_F(HelpViewTest, ClickingEachSectionShowsItsContentAndHighlightsOnlyItsRow)
{
    // From the last to the first, so that every click changes the section.
    for (auto it = sectionCases().rbegin(); it != sectionCases().rend(); ++it) {
        const SectionCase& c = *it;
        SCOPED_TRACE(c.title.toStdString());
        // The view opens on the first section and the loop begins with the last, so this is a real
        // change in the first pass too.
        click(view.sectionButton(c.section));
        EXPECT_EQ(view.selectedSection(), c.section);
        EXPECT_EQ(highlighted(), QList<Section>{c.section});

        const QList<QWidget*> shown = items(view);
        // The title, the introduction if any, and the cards. Getting Started gives 1 + 1 + 2 = 4
        // items, and the tips, which have no introduction, 1 + 0 + 3 = 4.
        ASSERT_EQ(shown.size(), 1 + (c.introduction.isEmpty() ? 0 : 1) + c.cards.size());
        EXPECT_EQ(textOf(shown.at(0)), c.title);
        // Marks the next item to check. It moves past the introduction only if there is one, so
        // the card loop starts at the right place in both cases.
        int next = 1;
        if (!c.introduction.isEmpty()) {
            EXPECT_EQ(textOf(shown.at(next++)), c.introduction);
        }
        QStringList cards;
        for (; next < shown.size(); ++next) {
            auto* card = qobject_cast<HelpCard*>(shown.at(next));
            // Whatever follows the introduction has to be a card. Stopping here keeps the next
            // line from using a null pointer.
            ASSERT_TRUE(card);
            cards << card->title();
            // Every card spans the detail area's width, short content or long.
            EXPECT_EQ(card->width(), view.detailContent()->width());
        }
        EXPECT_EQ(cards, c.cards);
    }
}

TEST_F(HelpViewTest, ClickingTheSelectedRowOrTheRowsInsetChangesNothing)
{
    HelpSectionButton* tips = view.sectionButton(Section::tips);
    click(tips);
    // The address of the content is kept to tell whether the second click builds it anew. Equal
    // texts alone would not show that.
    QWidget* content = view.detailContent();
    click(tips);
    EXPECT_EQ(view.detailContent(), content);
    EXPECT_EQ(highlighted(), QList<Section>{Section::tips});

    // The 8 points beside the highlight take no clicks.
    HelpSectionButton* shortcuts = view.sectionButton(Section::shortcuts);
    // A point 3 pixels from the left edge lies inside the button but within the inset of 8, so the
    // tips stay selected.
    QTest::mouseClick(shortcuts, Qt::LeftButton, {}, QPoint(3, shortcuts->height() / 2));
    EXPECT_EQ(view.selectedSection(), Section::tips);
}

TEST_F(HelpViewTest, CrossFadeLeavesOneFadingPictureOverTheNewContent)
{
    // Animation is on only for these two clicks. The second comes while the first fade is still
    // running, so the picture of the first must be dropped and not pile up under the next.
    AnimationSwitch::setEnabled(true);
    click(view.sectionButton(Section::tips));
    click(view.sectionButton(Section::shortcuts));
    AnimationSwitch::setEnabled(false);
    // Pictures dropped with deleteLater would still be found as children. Carrying out the pending
    // deletions leaves only the one in use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The new section is in place at once; the old one fades over it.
    EXPECT_EQ(textOf(items(view).value(0)), QStringLiteral("Keyboard Shortcuts"));
    // Only direct children are wanted, because labels deeper in the content are not fade pictures.
    const QList<QLabel*> pictures = view.detailArea()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.front()->geometry(), view.detailArea()->viewport()->geometry());
    // The picture lies over the new section, so it has to let clicks through or the content would
    // not respond until the fade ends.
    EXPECT_TRUE(pictures.front()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(HelpViewTest, TextsTellNothingFalseAboutThisApplication)
{
    QStringList texts;
    for (Section s : HelpView::allCases()) {
        // Each section's content exists only while it is selected, so the texts are gathered one
        // section at a time.
        view.selectSection(s);
        texts << allTexts(view.detailContent());
    }
    // The list lookup compares whole entries, so each of these must be a complete text, with its
    // leading blanks and punctuation.
    for (const char* mended :
         {"Click a category in the chart's legend or in the treemap to highlight it.",
          "Double-click a folder to drill down into it", "Click \"Compare\" to see the difference",
          "View full history from Past Scans in the sidebar", "  - Reveal in File Manager",
          "Double-click to reveal file in File Manager",
          "Build folders (build, target, dist) - Build artifacts that can be safely deleted",
          "The Insights section highlights potential issues like node_modules folders, deeply nested files, and "
          "cache files.",
          "Drag and drop a folder onto the app window, or click \"Select Folder\""})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(mended))) << mended;
    for (const QString& text : texts) {
        // Here a part of a text is enough to fail, in any section. The comparison minds case, so a
        // lower-case "settings" would pass.
        for (const char* other : {"Cmd", "Finder", "Settings", "Xcode", "History tab", "Compare Selected"})
            EXPECT_FALSE(text.contains(QLatin1String(other))) << text.toStdString();
    }
}

TEST_F(HelpViewTest, CategoryLegendTakesTheChartsCategoriesTwoToARow)
{
    view.selectSection(Section::understandingResults);
    // The entries come back in the order they were added, which is what lets them be paired with
    // the expected list by index.
    const QList<CategoryItem*> entries = view.detailContent()->findChildren<CategoryItem*>();
    const std::vector<FileCategory> order{FileCategory::documents, FileCategory::images, FileCategory::videos,
                                          FileCategory::audio,     FileCategory::code,   FileCategory::archives};
    ASSERT_EQ(entries.size(), qsizetype(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        CategoryItem* entry = entries.at(qsizetype(i));
        EXPECT_EQ(entry->name(), rawValue(order[i]));
        EXPECT_EQ(entry->symbol()->symbol(), icon(order[i]));
        EXPECT_EQ(entry->symbol()->colorName(), colorName(order[i]));
        // Odd indices are the right-hand entries, each beside the one before: 0 and 1, 2 and 3, 4
        // and 5. The widths may differ by one where the space does not divide evenly.
        if (i % 2 == 1) {
            CategoryItem* left = entries.at(qsizetype(i - 1));
            EXPECT_EQ(entry->y(), left->y());
            EXPECT_GT(entry->x(), left->x());
            EXPECT_NEAR(entry->width(), left->width(), 1);
        }
    }
    // The left-hand entries 0, 2 and 4 start the three rows, each lower than the last.
    EXPECT_LT(entries.at(0)->y(), entries.at(2)->y());
    EXPECT_LT(entries.at(2)->y(), entries.at(4)->y());
}

TEST_F(HelpViewTest, ShortcutRowsShowTheModifierBadgeBeforeTheKeyWithSeparatorsBetweenRows)
{
    view.selectSection(Section::shortcuts);
    const QList<HelpCard*> cards = view.detailContent()->findChildren<HelpCard*>();
    ASSERT_EQ(cards.size(), 3);
    // The middle card is left out of the separator check. In the others the lines stand only
    // between rows, so two rows have one line.
    for (HelpCard* card : {cards.at(0), cards.at(2)}) {
        const QList<KeyboardShortcutRow*> rows = card->findChildren<KeyboardShortcutRow*>();
        EXPECT_EQ(card->findChildren<HelpDivider*>().size(), rows.size() - 1) << card->title().toStdString();
        for (KeyboardShortcutRow* row : rows) {
            EXPECT_EQ(row->modifiers(), QStringLiteral("Ctrl"));
            EXPECT_LT(row->modifiersBadge()->x(), row->shortcutBadge()->x());
        }
    }
    QStringList keys;
    for (KeyboardShortcutRow* row : view.detailContent()->findChildren<KeyboardShortcutRow*>())
        keys << row->shortcut();
    // A further modifier belongs to the key badge, as in "Shift + H", while the modifier badge
    // shows just "Ctrl".
    EXPECT_EQ(keys, (QStringList{"N", "Shift + H", "W", "Q"}));
}

TEST_F(HelpViewTest, NarrowWindowWrapsLongTextsAndCutsNone)
{
    // As narrow as the help window lets itself be made.
    view.resize(view.minimumSizeHint().width(), 650);
    QCoreApplication::processEvents();
    // Makes sure that the window really became narrow. At its usual width the checks below could
    // pass without any wrapping.
    ASSERT_LT(view.width(), 600);
    for (Section s : HelpView::allCases()) {
        view.selectSection(s);
        // Gives the content its new size for the narrow width at once, so the heights read below
        // belong to this section and not to the one before.
        view.detailContent()->parentWidget()->adjustSize();
        QCoreApplication::processEvents();
        SCOPED_TRACE(HelpView::rawValue(s).toStdString());
        const QScrollArea* area = view.detailArea();
        EXPECT_LE(area->widget()->width(), area->viewport()->width());
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        // Counts the texts that take more than one line. Finding none would mean the height check
        // had only met one-line texts.
        int wrapped = 0;
        for (HelpText* text : view.detailContent()->findChildren<HelpText*>()) {
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text().toStdString();
            // Texts sit at different depths inside cards and rows, so the right edge is mapped to
            // the content before it is compared with the content's width.
            const QPoint right = text->mapTo(view.detailContent(), QPoint(text->width(), 0));
            EXPECT_LE(right.x(), view.detailContent()->width()) << text->text().toStdString();
            wrapped += text->lineCount(text->width()) > 1 ? 1 : 0;
        }
        EXPECT_GT(wrapped, 0);
    }
    // The sidebar's rows wrap too, and keep their 220 points.
    EXPECT_EQ(view.sidebar()->width(), 220);
    for (Section s : HelpView::allCases()) {
        HelpText* title = view.sectionButton(s)->titleLabel();
        EXPECT_GE(title->height(), title->heightForWidth(title->width()));
    }
}

TEST_F(HelpViewTest, SwitchingToDarkRepaintsWithTheDarkColours)
{
    view.selectSection(Section::shortcuts);
    HelpCard* card = view.detailContent()->findChildren<HelpCard*>().value(0);
    ASSERT_TRUE(card);
    // The palette belongs to the whole application. It is saved here and put back as soon as both
    // pictures are taken, before any colour is checked, so later tests never run with the dark
    // one.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(0x1E1E1E));
    dark.setColor(QPalette::WindowText, QColor(0xF0F0F0));
    dark.setColor(QPalette::Base, QColor(0x2A2A2A));
    QApplication::setPalette(dark);
    // The widgets learn of the new palette through events, which must be handled before the
    // pictures are taken.
    QCoreApplication::processEvents();
    const QImage picture = card->grab().toImage();
    const QImage whole = view.grab().toImage();
    QApplication::setPalette(saved);
    // The card's fill and the sidebar's background away from any text.
    EXPECT_EQ(picture.pixelColor(picture.width() - 30, picture.height() / 2), QColor(0x2A2A2A));
    // Two pixels from the left edge is sidebar and takes the Base colour. Ten pixels past its
    // right edge is the detail area, which takes the Window colour.
    EXPECT_EQ(whole.pixelColor(2, whole.height() / 2), QColor(0x2A2A2A));
    EXPECT_EQ(whole.pixelColor(view.sidebar()->width() + 10, whole.height() / 2), QColor(0x1E1E1E));
}

TEST(HelpSectionTest, FromRawValueComparesTheWholeTitleCaseSensitively)
{
    // Near misses on purpose: another spelling, lower case, a blank before or after, a shortened
    // title and the empty string. None may match, so nothing is trimmed or folded.
    const std::vector<std::pair<QString, std::optional<Section>>> cases{
        {"History & Export", Section::historyExport},
        {"Tips & Best Practices", Section::tips},
        {"History and Export", std::nullopt},
        {"tips & best practices", std::nullopt},
        {" Tips & Best Practices", std::nullopt},
        {"Tips & Best Practices ", std::nullopt},
        {"tips", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(HelpView::sectionFromRawValue(text), expected) << text.toStdString();
    // Every title must lead back to its own section.
    for (Section s : HelpView::allCases())
        EXPECT_EQ(HelpView::sectionFromRawValue(HelpView::rawValue(s)), s);
}

TEST(HelpSectionTest, SectionsHashLikeTheirTitles)
{
    QSet<Section> sections;
    for (Section s : HelpView::allCases()) {
        sections.insert(s);
        // The same seed has to be used on both sides, since the hash depends on it.
        EXPECT_EQ(qHash(s, 7), qHash(HelpView::rawValue(s), 7));
    }
    // Seven entries left in the set mean that no two sections compare as equal.
    EXPECT_EQ(sections.size(), 7);
}

TEST(HelpVersionTest, VersionAndBuildFallBackToTheirDefaults)
{
    // The version and the build fall back independently: an empty version becomes 1.0 and an empty
    // build 1, so "3.0" with no build gives "3.0 (1)".
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"", "", "1.0 (1)"},
        {"3.0", "", "3.0 (1)"},
        {"", "42", "1.0 (42)"},
        {"2.4", "310", "2.4 (310)"},
    };
    for (const auto& [version, build, expected] : cases)
        EXPECT_EQ(HelpView::versionText(version, build), expected);
}

TEST(HelpVersionTest, FooterShowsTheApplicationsVersion)
{
    // The version is set for the whole application, so the old value is kept and restored for the
    // tests that follow.
    const QString saved = QCoreApplication::applicationVersion();
    // Set before the view is created, so the footer is built with this version.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4.1"));
    HelpView view;
    // Checked only up to the bracket, because this test does not set the build number. The next
    // check covers the rest of the line.
    EXPECT_TRUE(view.versionLine().startsWith(QStringLiteral("Version 2.4.1 (")));
    EXPECT_EQ(view.versionLine(), QStringLiteral("Version ") + HelpView::appVersion());
    QCoreApplication::setApplicationVersion(saved);
}

}  // namespace
