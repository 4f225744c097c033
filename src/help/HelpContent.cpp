/*
 * Builds the pages of the help window as lists of new widgets, in reading order. Small builders
 * turn literals into texts, rows and cards, and the page functions nest them: a column adopts its
 * rows, a card adopts its column, and only the title, the introduction and the cards come back
 * without a parent. Nothing is cached, so a second call gives a second set, and the caller has to
 * put the widgets in a layout or delete them. Since widgets are created, a QApplication must exist
 * before any call.
 */
#include "help/HelpContent.h"

#include "help/CategoryItem.h"
#include "help/FeatureRow.h"
#include "help/HelpBadge.h"
#include "help/HelpCard.h"
#include "help/HelpDivider.h"
#include "help/HelpStep.h"
#include "help/HelpSymbol.h"
#include "help/HelpText.h"
#include "help/KeyboardShortcutRow.h"
#include "help/TipRow.h"
#include "model/FileCategory.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

using Style = Theme::TextStyle;
using Emphasis = Theme::Emphasis;

// Keeps the page functions free of string conversions: they pass plain literals, which are decoded
// here as UTF-8. No translation lookup takes place, so the literal is the text that is shown.
QString s(const char* text) { return QString::fromUtf8(text); }

// The heading that opens each page, the one text here in the large title style.
QWidget* sectionTitle(const char* text) { return new HelpText(s(text), Style::largeTitle, QFont::Bold); }

QWidget* introduction(const char* text)
{
    // Held as a HelpText until the emphasis is set, because the QWidget pointer that is returned
    // has no setEmphasis(). The other text builders do the same.
    auto* label = new HelpText(s(text), Style::body);
    label->setEmphasis(Emphasis::secondary);
    return label;
}

// A card's rows, leading-aligned, `spacing` apart.
QWidget* rows(int spacing, std::initializer_list<QWidget*> children)
{
    // Created without a parent, like everything the builders return. It gets one when a card or an
    // outer column adds it to a layout.
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    // Zero margins, because the card around the column already pads its content by 20; Qt's
    // default margins would be added to that.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Each addWidget() makes the new column the parent of the child, so a widget may be passed to
    // one column only; passing it to a second would move it there.
    for (QWidget* child : children)
        layout->addWidget(child);
    return widget;
}

// The order of the arguments is title, icon, colour, content. The colour travels as a name, so a
// misspelt one still compiles.
QWidget* card(const char* title, const QString& icon, const char* color, QWidget* content)
{
    return new HelpCard(s(title), icon, s(color), content);
}

// The semibold sentence that opens a card's rows. It is primary by default so that it stands out
// from the secondary texts below it; the File Actions card asks for secondary instead.
QWidget* leadIn(const char* text, Emphasis emphasis = Emphasis::primary)
{
    auto* label = new HelpText(s(text), Style::body, QFont::DemiBold);
    label->setEmphasis(emphasis);
    return label;
}

// A closing remark in caption size. The default is secondary, and the remark on skipped files
// passes tertiary to step back further.
QWidget* note(const char* text, Emphasis emphasis = Emphasis::secondary)
{
    auto* label = new HelpText(s(text), Style::caption);
    label->setEmphasis(emphasis);
    return label;
}

// A paragraph inside a card, with the same style and emphasis as introduction(), so a change to
// the look of one probably belongs in the other too.
QWidget* plainText(const char* text)
{
    auto* label = new HelpText(s(text), Style::body);
    label->setEmphasis(Emphasis::secondary);
    return label;
}

// For separatedRows(), where the column's own spacing makes the gap on both sides of the line.
QWidget* separator() { return new HelpDivider(Qt::Horizontal, 0); }

// For a line placed by hand among the children of rows(), usually to set a closing note or info
// line apart from what comes before it.
QWidget* paddedSeparator() { return new HelpDivider(Qt::Horizontal, 8); }

// Texts 8 apart, all in body and the secondary colour.
QWidget* textGroup(std::initializer_list<const char*> texts)
{
    // A column of its own, so that its lines can stand closer together than the rows around it: 8
    // here against 12 in the cards that use it.
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // One label for each text rather than one label with line breaks, so the gap between entries
    // comes from the layout. An empty list gives an empty widget, which still counts as a row in
    // the card.
    for (const char* text : texts) {
        auto* label = new HelpText(s(text), Style::body);
        label->setEmphasis(Emphasis::secondary);
        layout->addWidget(label);
    }
    return widget;
}

QWidget* infoLine(const char* text)
{
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // No frame width is passed here, unlike in FeatureRow, which asks for 24, so the symbol of
    // this line need not line up with those of feature rows.
    layout->addWidget(new HelpSymbol(Symbols::name("info.circle.fill"), QStringLiteral("blue"), Style::body), 0,
                      Qt::AlignVCenter);
    auto* label = new HelpText(s(text), Style::body);
    label->setEmphasis(Emphasis::secondary);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    // Keeps symbol and text together at the leading edge when the card is wider than the line.
    layout->addStretch(1);
    return widget;
}

// Two columns of equal width (at least 10 each), filled row by row, 8
// between rows. Each entry's name, symbol and colour are its category's own,
// the ones the charts use.
QWidget* categoryLegend(std::initializer_list<FileCategory> categories)
{
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(Theme::kSpacing);
    // The same stretch factor on both columns divides the width evenly. Without it, the longer
    // names would make their column wider.
    for (int column = 0; column < 2; ++column) {
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 10);
    }
    int index = 0;
    for (FileCategory category : categories) {
        // The index runs along the rows: 0 and 1 fill row 0, 2 and 3 row 1, and entry 5 lands in
        // row 2, column 1. An odd number of categories leaves the last cell on the right empty.
        grid->addWidget(new CategoryItem(rawValue(category), icon(category), colorName(category)), index / 2,
                        index % 2, Qt::AlignVCenter);
        ++index;
    }
    return widget;
}

// A format label and its explanation, top-aligned 12 apart.
QWidget* formatLine(const char* label, const char* color, const char* explanation)
{
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The font is worked out once, here, while the colour goes in as a name that the badge looks
    // up when it paints. At opacity 0.15 the tint stays faint behind text drawn in the primary
    // colour.
    layout->addWidget(new HelpBadge(s(label), Theme::font(Style::body, QFont::Medium), s(color), 0.15), 0,
                      Qt::AlignTop);
    auto* text = new HelpText(s(explanation), Style::body);
    text->setEmphasis(Emphasis::secondary);
    // Aligned to the top like the badge, so an explanation that wraps starts beside its label
    // instead of being centred around it.
    layout->addWidget(text, 0, Qt::AlignTop);
    layout->addStretch(1);
    return widget;
}

// Rows with a plain separator between each two of them.
QWidget* separatedRows(int spacing, std::initializer_list<QWidget*> children)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // The separator goes before every child but the first, so no line opens or closes the column.
    // Three children give five widgets: row, line, row, line, row. One child gives no line, and an
    // empty list gives an empty column.
    bool first = true;
    for (QWidget* child : children) {
        if (!first)
            layout->addWidget(separator());
        // The spacing applies between all neighbours, lines included. With a spacing of 12, two
        // rows therefore stand 24 apart plus the height of the line between them.
        layout->addWidget(child);
        first = false;
    }
    return widget;
}

// The number is given by the caller and not counted, so inserting a step means renumbering the
// ones after it.
QWidget* step(qint64 number, const char* text) { return new HelpStep(number, s(text)); }

// Takes the colour before the text, while FeatureRow takes the text first, hence the swap. Both
// are plain strings here, so a call with the two exchanged compiles and shows the colour's name as
// the text.
QWidget* feature(const QString& icon, const char* color, const char* text) { return new FeatureRow(icon, s(text), s(color)); }

// Here the colour comes last, unlike in feature(). All three strings have the same type, so the
// compiler can't catch a wrong order.
QWidget* tip(const QString& icon, const char* title, const char* description, const char* color)
{
    return new TipRow(icon, s(title), s(description), s(color));
}

// The key comes before its modifiers: Ctrl+N is passed as "N", "Ctrl". These are display texts and
// bind nothing, so a changed shortcut has to be changed here by hand.
QWidget* shortcut(const char* key, const char* modifiers, const char* description)
{
    return new KeyboardShortcutRow(s(key), s(modifiers), s(description));
}

} // namespace

QList<QWidget*> HelpContent::gettingStartedContent()
{
    // The braces build the list in the order written, which is the order of the page. Where a text
    // is split over two literals, the compiler joins them as they are, so the space before the
    // break has to stay.
    return {
        sectionTitle("Getting Started"),
        introduction("Corvellian Spur helps you understand how disk space is used across your folders with "
                     "beautiful visualizations and detailed insights."),
        card("Quick Start", Symbols::name("play.circle.fill"), "blue",
             rows(12, {step(1, "Drag and drop a folder onto the app window, or click \"Select Folder\""),
                       step(2, "Wait for the scan to complete - progress is shown in real-time"),
                       step(3, "Explore the dashboard with charts, treemaps, and file lists"),
                       step(4, "Optionally build a detailed folder treemap for deeper analysis")})),
        card("Key Features", Symbols::name("star.fill"), "yellow",
             rows(12, {feature(Symbols::name("chart.pie.fill"), "blue", "Visual breakdown by file category"),
                       feature(Symbols::name("square.grid.2x2.fill"), "purple", "Interactive treemap visualizations"),
                       feature(Symbols::name("doc.text.magnifyingglass"), "green", "Find your largest files instantly"),
                       feature(Symbols::name("folder.fill"), "orange", "Drill-down folder analysis"),
                       feature(Symbols::name("clock.arrow.circlepath"), "cyan", "Scan history with comparisons"),
                       feature(Symbols::name("square.and.arrow.up"), "pink", "Export results as JSON or CSV")})),
    };
}

// The first card spaces its rows 16 apart and the other two 12, as their short lists sit in a
// textGroup() with its own tighter spacing.
QList<QWidget*> HelpContent::scanningFoldersContent()
{
    return {
        sectionTitle("Scanning Folders"),
        introduction("Learn how to scan folders and what happens during the analysis process."),
        card("How to Start a Scan", Symbols::name("folder.badge.plus"), "blue",
             rows(16, {leadIn("There are several ways to start a scan:"),
                       feature(Symbols::name("cursorarrow.click.2"), "blue",
                               "Click the \"Select Folder\" button on the landing page"),
                       feature(Symbols::name("hand.draw.fill"), "purple",
                               "Drag and drop a folder anywhere in the app window"),
                       feature(Symbols::name("keyboard.fill"), "orange",
                               "Use the keyboard shortcut (see Shortcuts section)"),
                       feature(Symbols::name("arrow.clockwise"), "green",
                               "Click \"Rescan\" on an existing result to update it")})),
        card("During the Scan", Symbols::name("gearshape.2.fill"), "purple",
             rows(12, {leadIn("The scanning view shows real-time progress:"),
                       textGroup({"Files and folders counted", "Data scanned (in bytes)", "Current scanning location",
                                  "Estimated time remaining", "Scan rate (items per second)"}),
                       paddedSeparator(),
                       infoLine("You can cancel a scan at any time using the Cancel button.")})),
        card("What Gets Analyzed", Symbols::name("doc.text.magnifyingglass"), "green",
             rows(12, {leadIn("For each file, we capture:"),
                       textGroup({"File size and location", "File type and category", "Folder depth in the hierarchy",
                                  "Last modification date"}),
                       paddedSeparator(),
                       note("Note: Hidden files and system packages are skipped by default for cleaner results.",
                            Emphasis::tertiary)})),
    };
}

QList<QWidget*> HelpContent::understandingResultsContent()
{
    // The legend's categories are listed by hand, two to a row: documents beside images, videos
    // beside audio, code beside archives. A new category appears only once it is added to that
    // list, while its name, symbol and colour then follow by themselves.
    return {
        sectionTitle("Understanding Results"),
        introduction("The dashboard presents your scan results with multiple visualizations."),
        card("Summary Cards", Symbols::name("rectangle.grid.1x2.fill"), "blue",
             rows(12, {leadIn("At the top, you'll see key metrics:"),
                       feature(Symbols::name("internaldrive.fill"), "blue",
                               "Total Size - The combined size of all files"),
                       feature(Symbols::name("doc.fill"), "green", "Total Files - Number of files found"),
                       feature(Symbols::name("folder.fill"), "orange", "Total Folders - Number of folders found"),
                       feature(Symbols::name("arrow.down.right.and.arrow.up.left"), "purple",
                               "Max Depth - Deepest folder nesting level")})),
        card("Category Chart", Symbols::name("chart.bar.fill"), "purple",
             rows(12, {leadIn("Files are automatically categorized:"),
                       categoryLegend({FileCategory::documents, FileCategory::images, FileCategory::videos,
                                       FileCategory::audio, FileCategory::code, FileCategory::archives}),
                       paddedSeparator(),
                       note("Click a category in the chart's legend or in the treemap to highlight it.")})),
        card("Largest Files Table", Symbols::name("tablecells.fill"), "green",
             rows(12, {leadIn("The table shows your largest files with these features:"),
                       feature(Symbols::name("arrow.up.arrow.down"), "blue", "Click column headers to sort"),
                       feature(Symbols::name("magnifyingglass"), "purple",
                               "Search to filter by name, path, or extension"),
                       feature(Symbols::name("cursorarrow.click.2"), "orange", "Right-click for context menu options"),
                       feature(Symbols::name("folder"), "green", "Double-click to reveal file in File Manager")})),
    };
}

QList<QWidget*> HelpContent::folderTreemapContent()
{
    // The steps in the first card are numbered from 1 for that card alone; each numbered list in
    // the help starts afresh.
    return {
        sectionTitle("Folder Treemap"),
        introduction("The folder treemap provides a visual, interactive way to explore your folder hierarchy."),
        card("Building the Treemap", Symbols::name("square.grid.2x2.fill"), "orange",
             rows(12, {leadIn("The folder treemap is built on-demand for performance:"),
                       step(1, "Click \"Build Folder Treemap\" in the Folder Analysis section"),
                       step(2, "Wait for the tree structure to be computed"),
                       step(3, "Explore the interactive visualization"),
                       paddedSeparator(),
                       note("For large folders, building the treemap may take a few moments.")})),
        card("Navigating the Treemap", Symbols::name("hand.point.up.left.fill"), "purple",
             rows(12, {leadIn("The treemap is fully interactive:"),
                       feature(Symbols::name("cursorarrow.click"), "blue", "Double-click a folder to drill down into it"),
                       feature(Symbols::name("arrow.uturn.backward"), "purple",
                               "Use the breadcrumb bar to navigate back"),
                       feature(Symbols::name("house.fill"), "orange", "Click the root folder name to return to top"),
                       feature(Symbols::name("eye.fill"), "green", "Hover over folders to see size details"),
                       paddedSeparator(),
                       note("Folder sizes are shown proportionally - larger folders appear as bigger rectangles.")})),
        card("Color Coding", Symbols::name("paintpalette.fill"), "cyan",
             rows(12, {leadIn("Folders are color-coded for easy identification:"),
                       plainText("Each level of the hierarchy uses a different color, making it easy to see folder "
                                 "relationships and quickly identify which folders are consuming the most space.")})),
    };
}

QList<QWidget*> HelpContent::historyExportContent()
{
    // The two format lines get a column of their own, 8 apart, inside a card whose rows are 12
    // apart. It is built ahead of the list because it is filled in several statements, and it has
    // no parent until rows() takes it in below, so leaving it out of the list would leak it.
    auto* formats = new QWidget;
    auto* formatLayout = new QVBoxLayout(formats);
    formatLayout->setContentsMargins(0, 0, 0, 0);
    formatLayout->setSpacing(8);
    formatLayout->addWidget(formatLine("JSON", "blue", "Complete data export for programmatic analysis"));
    formatLayout->addWidget(formatLine("CSV", "green", "Spreadsheet-friendly format for the largest files"));

    return {
        sectionTitle("History & Export"),
        introduction("Keep track of your scans over time and export results for further analysis."),
        card("Scan History", Symbols::name("clock.arrow.circlepath"), "cyan",
             rows(12, {leadIn("All scans are automatically saved:"),
                       feature(Symbols::name("sidebar.left"), "blue", "Access recent scans from the sidebar"),
                       feature(Symbols::name("list.bullet.rectangle"), "purple",
                               "View full history from Past Scans in the sidebar"),
                       feature(Symbols::name("magnifyingglass"), "orange", "Search and sort your scan history"),
                       feature(Symbols::name("trash"), "red", "Delete old scans you no longer need")})),
        card("Comparing Scans", Symbols::name("arrow.left.arrow.right"), "purple",
             rows(12, {leadIn("Compare two scans of the same folder:"),
                       step(1, "Go to the History view"),
                       step(2, "Select two scans of the same folder"),
                       step(3, "Click \"Compare\" to see the difference"),
                       paddedSeparator(),
                       note("This is useful for tracking folder growth over time.")})),
        card("Exporting Results", Symbols::name("square.and.arrow.up"), "green",
             rows(12, {leadIn("Export your analysis in two formats:"),
                       formats,
                       paddedSeparator(),
                       note("Click the Export button in the toolbar when viewing a scan result.")})),
    };
}

QList<QWidget*> HelpContent::shortcutsContent()
{
    // Key combinations get separated rows, while the file actions are plain lines of text.
    // textGroup() knows no nesting, so the spaces and dash at the start of a string are what mark
    // it as a sub-item.
    return {
        sectionTitle("Keyboard Shortcuts"),
        introduction("Speed up your workflow with these keyboard shortcuts."),
        card("Navigation", Symbols::name("keyboard.fill"), "blue",
             separatedRows(12, {shortcut("N", "Ctrl", "New Scan - Open folder picker"),
                                shortcut("Shift + H", "Ctrl", "View History")})),
        card("File Actions", Symbols::name("doc.fill"), "green",
             rows(12, {leadIn("When a file is selected in the Largest Files table:", Emphasis::secondary),
                       textGroup({"Right-click to access:", "  - Reveal in File Manager", "  - Copy Path",
                                  "  - Open File"})})),
        card("Window", Symbols::name("macwindow"), "purple",
             separatedRows(12, {shortcut("W", "Ctrl", "Close Window"), shortcut("Q", "Ctrl", "Quit Application")})),
    };
}

QList<QWidget*> HelpContent::tipsContent()
{
    // The one page without an introduction: its first card is at index 1, where the other pages
    // have their introduction. Code that styles or spaces the entries by position has to allow for
    // that.
    return {
        sectionTitle("Tips & Best Practices"),
        card("Performance Tips", Symbols::name("bolt.fill"), "yellow",
             separatedRows(16, {tip(Symbols::name("folder.badge.minus"), "Scan Specific Folders",
                                    "Instead of scanning your entire drive, scan specific folders for faster results.",
                                    "blue"),
                                tip(Symbols::name("square.grid.2x2"), "Build Treemap On-Demand",
                                    "The folder treemap is built separately to keep initial scans fast. Only build "
                                    "it when needed.",
                                    "purple"),
                                tip(Symbols::name("clock"), "Large Folders Take Time",
                                    "Folders with millions of files may take several minutes to scan. The progress "
                                    "view shows estimated time.",
                                    "orange")})),
        card("Finding Space Hogs", Symbols::name("magnifyingglass"), "green",
             separatedRows(16, {tip(Symbols::name("doc.text.magnifyingglass"), "Check Largest Files First",
                                    "The Largest Files table quickly shows which individual files are consuming the "
                                    "most space.",
                                    "green"),
                                tip(Symbols::name("folder.fill"), "Use the Folder Treemap",
                                    "Drill down through folders to find which subdirectories are using the most "
                                    "space.",
                                    "orange"),
                                tip(Symbols::name("lightbulb.fill"), "Check Insights",
                                    "The Insights section highlights potential issues like node_modules folders, "
                                    "deeply nested files, and cache files.",
                                    "yellow")})),
        card("Common Space Wasters", Symbols::name("trash.fill"), "red",
             rows(12, {leadIn("Look out for these common culprits:"),
                       textGroup({"node_modules - Can grow to gigabytes in JavaScript projects",
                                  "Build folders (build, target, dist) - Build artifacts that can be safely deleted",
                                  "Cache folders - Applications often cache more than needed",
                                  "Old downloads - Files you downloaded but forgot about",
                                  "Duplicate files - Multiple copies of the same content"})})),
    };
}
