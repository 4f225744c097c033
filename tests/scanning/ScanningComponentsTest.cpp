/*
 * Checks the widgets of the scanning screen one at a time, with no application state or scanner
 * behind them. Each test hands values to a widget through its setters, then reads back texts,
 * heights and rectangles, or renders the widget into an image and samples pixels. Table tests run
 * their rows in order on a single widget, so anything an earlier row leaves behind reaches the
 * next one. Widths and heights are mostly taken from size hints, which keeps the checks
 * independent of the font in use. A QApplication must exist before the first widget is built.
 */
#include "scanning/ActivityLogView.h"
#include "scanning/LoadingMetricCardSkeleton.h"
#include "scanning/LoadingStatBoxSkeleton.h"
#include "scanning/PhaseStepsIndicator.h"
#include "scanning/ScanCounterBox.h"
#include "scanning/ScanMetricCard.h"
#include "scanning/ScanProgressBar.h"
#include "scanning/ScannerAnimationView.h"
#include "scanning/ScanningBreadcrumb.h"
#include "scanning/ScanningPathLine.h"
#include "scanning/ScanningTileGrid.h"
#include "scanning/ScanningViewState.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QLocale>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// The counts are 3 and 2 in every phase, so a view that is given a progress has a total to show.
// Without a path argument currentPath stays a null string, which the views are expected to treat
// like an empty one.
ScanProgress progressIn(ScanPhase phase, const QString& path = QString())
{
    ScanProgress p;
    p.phase = phase;
    p.filesScanned = 3;
    p.foldersScanned = 2;
    p.currentPath = path;
    return p;
}

// How close two colours are, ignoring small antialiasing differences.
bool near(const QColor& a, const QColor& b, int tolerance = 40)
{
    // Each channel is compared on its own, the limit included, and alpha is left out. With a
    // tolerance of 40, white (255) still matches a grey of 215 but not one of 214.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// toPoint() rounds to the nearest pixel, so 4.5 reads pixel 5. Widget coordinates serve directly
// as image coordinates because the images here are as large as the widget and keep a pixel ratio
// of 1.
QColor pixelAt(const QImage& image, const QPointF& p) { return image.pixelColor(p.toPoint()); }

}  // namespace

// The row order matters: "empty path" comes right after "root path", so it also proves that the
// view drops a path line it no longer has.
TEST(ScannerAnimationView, ShowsThePhaseTexts)
{
    struct Case {
        const char* what;
        // nullopt stands for a scan that has reported nothing yet. It shares its title with the
        // initializing phase but has neither count nor subtitle.
        std::optional<ScanProgress> progress;
        const char* icon;
        bool count;
        const char* title;
        const char* subtitle;  // nullptr = none
        const char* path;      // nullptr = no path line
    };
    // The path line is the last component of the path: "/x/a/b/" gives "b" despite the trailing
    // slash, while "/" has no component and stays as it is. The complete and error phases have the
    // same icon as a view without progress.
    const Case cases[] = {
        {"no progress", std::nullopt, "doc.text.magnifyingglass", false, "Initializing...", nullptr, nullptr},
        {"initializing", progressIn(ScanPhase::initializing), "arrow.clockwise", true, "Initializing...",
         "Preparing to scan directory", nullptr},
        {"folder path", progressIn(ScanPhase::scanning, QStringLiteral("/x/a/b/")), "doc.text.magnifyingglass", true,
         "Discovering files...", "Finding all files and folders", "b"},
        {"root path", progressIn(ScanPhase::analyzing, QStringLiteral("/")), "chart.bar.doc.horizontal", true,
         "Analyzing files...", "Reading file metadata", "/"},
        {"empty path", progressIn(ScanPhase::analyzing, QString()), "chart.bar.doc.horizontal", true,
         "Analyzing files...", "Reading file metadata", nullptr},
        {"complete", progressIn(ScanPhase::complete, QStringLiteral("/r/f.txt")), "doc.text.magnifyingglass", true,
         "Complete", "Scan complete", "f.txt"},
        {"error", progressIn(ScanPhase::error), "doc.text.magnifyingglass", true, "Error", "Scan failed", nullptr},
    };
    ScannerAnimationView view;
    for (const Case& c : cases) {
        view.setProgress(c.progress);
        EXPECT_EQ(view.iconName(), QString::fromLatin1(c.icon)) << c.what;
        EXPECT_EQ(view.countText().isEmpty(), !c.count) << c.what;
        EXPECT_EQ(view.title(), QString::fromLatin1(c.title)) << c.what;
        // value_or() makes a missing subtitle look the same as an empty one, so the has_value()
        // check below is needed to tell them apart.
        EXPECT_EQ(view.subtitle().value_or(QString()), c.subtitle ? QString::fromLatin1(c.subtitle) : QString()) << c.what;
        EXPECT_EQ(view.subtitle().has_value(), c.subtitle != nullptr) << c.what;
        EXPECT_EQ(view.pathLine().has_value(), c.path != nullptr) << c.what;
        if (c.path) {
            EXPECT_EQ(*view.pathLine(), QString::fromLatin1(c.path)) << c.what;
        }
    }
}

// The height may change when the subtitle and path line come in, but not when one path replaces
// another; otherwise the panel would be laid out again for each file scanned.
TEST(ScannerAnimationView, TallerOnlyWhenLinesAppear)
{
    ScannerAnimationView view;
    const int bare = view.sizeHint().height();
    view.setProgress(progressIn(ScanPhase::scanning, QStringLiteral("/a/b")));
    const int full = view.sizeHint().height();
    EXPECT_GT(full, bare);
    view.setProgress(progressIn(ScanPhase::scanning, QStringLiteral("/a/c")));
    EXPECT_EQ(view.sizeHint().height(), full);
}

TEST(ScannerAnimationView, RingStaysInsideItsSquareAtEveryAngle)
{
    // A turning frame repaints only the ring's square; nothing of the ring may
    // lie outside it, or old strokes would stay behind.
    ScannerAnimationView view;
    view.resize(view.sizeHint());
    // The ring's square is expected centred across the view and flush with its top, so the view
    // must have its width before this is worked out.
    const QRect square((view.width() - ScannerAnimationView::kRing) / 2, 0, ScannerAnimationView::kRing,
                       ScannerAnimationView::kRing);
    // The searched margin is 4 pixels to the left, to the right and below; above there is nothing,
    // as the square starts at 0. The status lines begin under the ring, and the margin must end
    // before them or their text would count as stray ring. Clipping to the view keeps
    // image.pixel() within the image.
    const QRect around = square.adjusted(-4, 0, 4, 4).intersected(view.rect());
    for (double angle : {0.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0}) {
        view.setRotationAngle(angle);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Leaving out DrawWindowBackground keeps the image transparent wherever the view paints
        // nothing, so any pixel with alpha was drawn by the view itself.
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int outside = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (!square.contains(x, y) && qAlpha(image.pixel(x, y)) != 0)
                    ++outside;
        EXPECT_EQ(outside, 0) << angle;
    }
}

TEST(ScanningCounts, ShownWithGroupingSeparators)
{
    // A default-constructed QLocale takes the current default, which applies to the whole process.
    // It is put back at the end so that later tests don't inherit the US format; the checks
    // between are EXPECTs, so a failed one still reaches that line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScanCounterBox box(0, QStringLiteral("Files"), QStringLiteral("doc.fill"), Qt::blue);
    box.setValue(1'234'567);
    EXPECT_EQ(box.valueText(), "1,234,567");
    ScannerAnimationView view;
    ScanProgress p = progressIn(ScanPhase::analyzing);
    // The view shows files and folders as one sum: 1,234,000 + 567 = 1,234,567.
    p.filesScanned = 1'234'000;
    p.foldersScanned = 567;
    view.setProgress(p);
    EXPECT_EQ(view.countText(), "1,234,567");
    QLocale::setDefault(saved);
}

TEST(PhaseStepsIndicator, ColoursEachStepByItsState)
{
    const QColor green = Theme::color(QStringLiteral("green"));
    const QColor blue = Theme::color(QStringLiteral("blue"));
    // g = green, b = blue, - = grey, for the five dots and then the four connectors.
    struct Case {
        ScanPhase phase;
        const char* dots;
        const char* connectors;
    };
    // Steps before the current one are green, the current one is blue and later ones are grey. A
    // connector is green once the step to its left is done: analyzing is the third dot, so two
    // dots and two connectors are green. Cancelled and error are no steps of the strip and leave
    // it all grey.
    const Case cases[] = {
        {ScanPhase::initializing, "b----", "----"}, {ScanPhase::analyzing, "ggb--", "gg--"},
        {ScanPhase::finalizing, "ggggb", "gggg"},   {ScanPhase::complete, "ggggg", "gggg"},
        {ScanPhase::cancelled, "-----", "----"},    {ScanPhase::error, "-----", "----"},
    };
    PhaseStepsIndicator strip;
    strip.resize(strip.sizeHint());
    // Five dots have connectors 0 to 3; index 4 would start at the last dot and has to give an
    // empty rectangle.
    EXPECT_TRUE(strip.connectorRect(4).isEmpty());
    for (const Case& c : cases) {
        strip.setPhase(c.phase);
        QImage image(strip.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        strip.render(&image);
        // '-' means only "neither green nor blue", so the white background would read the same as
        // a grey dot.
        auto kind = [&](const QColor& col) {
            return near(col, green) ? 'g' : near(col, blue) ? 'b' : '-';
        };
        std::string dots, connectors;
        for (int i = 0; i < 5; ++i)
            dots += kind(pixelAt(image, strip.dotRect(i).center()));
        // The sample is taken at the connector's top edge, since rounding the centre of a line one
        // pixel high could land on the row below it.
        for (int i = 0; i < 4; ++i)
            connectors += kind(pixelAt(image, QPointF(strip.connectorRect(i).center().x(), strip.connectorRect(i).top())));
        EXPECT_EQ(dots, c.dots) << qPrintable(rawValue(c.phase));
        EXPECT_EQ(connectors, c.connectors) << qPrintable(rawValue(c.phase));
    }
}

TEST(ActivityLogView, CountsAllAndListsTheNewestFifteen)
{
    ActivityLogView view;
    ScanningViewState state;
    view.setEntries(state.activityLog());
    EXPECT_EQ(view.countText(), "0 entries");
    EXPECT_TRUE(view.shownEntries().empty());
    const int emptyHeight = view.sizeHint().height();

    state.addActivityEntry(QStringLiteral("/a/one.txt"));
    view.setEntries(state.activityLog());
    EXPECT_EQ(view.countText(), "1 entries");
    ASSERT_EQ(view.shownEntries().size(), 1u);
    EXPECT_GT(view.sizeHint().height(), emptyHeight);

    // Starting at 2 makes the number in the name equal to the number of entries added, 120 in all.
    // The count stops at 100, and the fifteen listed run from f120 down to f106.
    for (int i = 2; i <= 120; ++i)
        state.addActivityEntry(QStringLiteral("/a/f%1.txt").arg(i));
    view.setEntries(state.activityLog());
    EXPECT_EQ(view.countText(), "100 entries");
    ASSERT_EQ(view.shownEntries().size(), 15u);
    EXPECT_EQ(view.shownEntries().front().name, "f120.txt");
    EXPECT_EQ(view.shownEntries().back().name, "f106.txt");
}

TEST(ScanProgressBar, PercentTextAndFill)
{
    struct Case {
        double percentage;
        const char* text;
        double shown;
    };
    // The text is cut, not rounded: 0.29 * 100 is 28.999… in a double, hence "28%", while the fill
    // keeps 0.29. Values outside 0 to 1 are clamped. NaN needs its own row because it fails every
    // comparison and can slip through a plain clamp.
    const Case cases[] = {{0, "0%", 0},           {0.29, "28%", 0.29}, {1, "100%", 1},
                          {1.5, "100%", 1},       {-0.2, "0%", 0},     {std::nan(""), "0%", 0}};
    ScanProgressBar bar;
    bar.resize(200, bar.sizeHint().height());
    for (const Case& c : cases) {
        bar.setPercentage(c.percentage);
        EXPECT_EQ(bar.percentText(), QString::fromLatin1(c.text)) << c.percentage;
        EXPECT_DOUBLE_EQ(bar.shownFraction(), c.shown) << c.percentage;
    }
    // A full bar is painted to its trailing end; an empty one shows only the track.
    auto trailingEnd = [&](double fraction) {
        bar.setPercentage(fraction);
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        bar.render(&image);
        // On the 200 pixel wide bar this is x = 192, three pixels above the foot: close to the
        // trailing end, yet in from the very edge.
        return image.pixelColor(bar.width() - 8, bar.height() - 3);
    };
    EXPECT_TRUE(near(trailingEnd(1), Theme::color(QStringLiteral("purple")), 60));
    EXPECT_FALSE(near(trailingEnd(0), Theme::color(QStringLiteral("purple")), 60));
}

TEST(LoadingSkeletons, KeepTheirBarBelowALongText)
{
    // Two hundred wide letters need far more than 200 pixels. A text that wrapped would make the
    // card taller, and one that insisted on its full width would push up the minimum width.
    const QString longText(200, QLatin1Char('W'));
    LoadingMetricCardSkeleton shortCard(QStringLiteral("Scan Rate"), Qt::yellow);
    LoadingMetricCardSkeleton longCard(longText, Qt::yellow);
    EXPECT_EQ(longCard.sizeHint().height(), shortCard.sizeHint().height());
    EXPECT_LT(longCard.minimumSizeHint().width(), 200);
    LoadingStatBoxSkeleton shortBox(QStringLiteral("Total Files"), Qt::blue);
    LoadingStatBoxSkeleton longBox(longText, Qt::blue);
    EXPECT_EQ(longBox.sizeHint().height(), shortBox.sizeHint().height());
}

TEST(ScanningPathLine, ShortensInTheMiddleButCopiesTheWholePath)
{
    // The 300 letters force the shortening, and the real line feed in the file name separates what
    // is displayed, where it is escaped, from what is copied, where it must survive unchanged.
    const QString path = QStringLiteral("/home/ada/") + QString(300, QLatin1Char('x')) + QStringLiteral("/line\nbreak.txt");
    ScanningPathLine line;
    line.resize(240, line.sizeHint().height());
    line.setPath(path);
    line.show();
    const QString shown = line.displayedText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/ada/")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("line\\nbreak.txt")));  // the line feed shows as an escape
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
    EXPECT_TRUE(line.toolTip().endsWith(QStringLiteral("line\\nbreak.txt")));

    // Emptied first, so that text already on the clipboard can't pass for the copied path.
    QApplication::clipboard()->clear();
    QTest::mouseClick(&line, Qt::LeftButton);
    EXPECT_TRUE(line.isSelected());
    QTest::keySequence(&line, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), path);
}

// The breadcrumb fits its row to the width it is given: whole where it can,
// then a "…" for as many leading components as need to go, then the last
// component shortened in the middle; never a name cut at the edge.
TEST(ScanningBreadcrumb, FitsItsRowToItsWidthWithAnEllipsis)
{
    const QString more(QChar(0x2026));
    const QString last = QStringLiteral("a-file-name-of-sixty-characters-for-the-breadcrumb-to-fit-it");
    ScanningBreadcrumb crumbs;
    crumbs.setComponents({QStringLiteral("home"), QStringLiteral("ada"), QStringLiteral("Projects"), last});
    const int natural = crumbs.sizeHint().width();
    struct Case {
        const char* what;
        int width;
        // The "…" counts as an item. One pixel short, it takes the place of "home" alone, so the
        // row still has 4 items; at 120 only the "…" and the shortened last name remain.
        int items;       // how many items are drawn
        bool leading;    // the first is a "…"
        bool lastWhole;  // the last component whole
    };
    const Case cases[] = {
        {"room for all", natural + 50, 4, false, true},
        {"exactly enough", natural, 4, false, true},
        {"one short", natural - 1, 4, true, true},
        {"narrow", 120, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        crumbs.resize(c.width, crumbs.sizeHint().height());
        // The breadcrumb is never shown in this test, and Qt holds back a hidden widget's resize
        // event until it is shown. The fit therefore has to follow from the current width, not
        // from that event.
        const QStringList shown = crumbs.shownItems();
        EXPECT_LE(crumbs.rowWidth(), c.width);
        EXPECT_EQ(shown.first() == more, c.leading);
        EXPECT_EQ(shown.back() == last, c.lastWhole) << shown.back().toStdString();
        if (!c.lastWhole) {
            EXPECT_TRUE(shown.back().contains(more));
            // Shortened in the middle: its start and its end stay.
            EXPECT_TRUE(shown.back().startsWith(last.left(2))) << shown.back().toStdString();
            EXPECT_TRUE(shown.back().endsWith(last.right(2))) << shown.back().toStdString();
        }
        EXPECT_EQ(shown.size(), c.items);
        if (c.width >= natural) {
            EXPECT_EQ(shown, crumbs.components());
        }
    }
    // The components are what the path gave, whatever is drawn.
    EXPECT_EQ(crumbs.components().size(), 4);
}

// "Activity Log" gives way to a hundred entries' count where the row is too
// narrow for both, so the two never run into each other.
TEST(ActivityLogView, TheTitleGivesWayToTheCount)
{
    ActivityLogView log;
    std::deque<ActivityLogEntry> entries;
    // A hundred entries give the count three digits, the widest it gets in the log test above.
    for (int i = 0; i < 100; ++i) {
        ActivityLogEntry e;
        e.id = QUuid::createUuid();
        e.timestamp = QStringLiteral("12:00:00");
        e.name = QStringLiteral("name");
        entries.push_back(e);
    }
    log.setEntries(entries);
    EXPECT_EQ(log.countText(), QStringLiteral("100 entries"));
    log.resize(400, log.sizeHint().height());
    EXPECT_EQ(log.shownTitle(), QStringLiteral("Activity Log"));
    log.resize(log.minimumSizeHint().width(), log.sizeHint().height());
    EXPECT_NE(log.shownTitle(), QStringLiteral("Activity Log"));
    // How much of the title survives at the least width depends on the font: a shortened start
    // with "…", or nothing at all.
    EXPECT_TRUE(log.shownTitle().isEmpty() || log.shownTitle().endsWith(QChar(0x2026))) << log.shownTitle().toStdString();
}

// The tile grid gives its height for a width, so that the rows a width makes
// are known before the grid is given that width, and its least width is one
// column's whatever the arrangement of the moment.
TEST(ScanningTileGrid, HeightForWidthAndLeastWidthDoNotHangOnTheArrangement)
{
    // Four, two or one columns, with 24 between columns and 12 between rows, as the sums below use
    // them.
    ScanningTileGrid grid({4, 2, 1}, 24, 12);
    std::vector<ScanMetricCard*> cards;
    for (int i = 0; i < 4; ++i) {
        auto* card = new ScanMetricCard(QStringLiteral("Scan Rate"), QStringLiteral("1234"), QStringLiteral("files/sec"),
                                        QStringLiteral("bolt.fill"), Qt::yellow);
        card->setWidthTemplate(QStringLiteral("000000"));
        grid.addTile(card);
        cards.push_back(card);
    }
    // The four cards are built alike, so the size hint of the first stands for all of them.
    const int tile = cards[0]->sizeHint().width();
    const int row = cards[0]->sizeHint().height();
    EXPECT_TRUE(grid.hasHeightForWidth());
    // Asked before the grid has been resized or shown, so the answers can't come from a present
    // arrangement. With a tile of 150 by 80, for example, a width of 672 gives one row of 80, 324
    // gives two rows and 172, and 150 gives four rows and 356.
    EXPECT_EQ(grid.heightForWidth(4 * tile + 3 * 24), row);
    EXPECT_EQ(grid.heightForWidth(2 * tile + 24), 2 * row + 12);
    EXPECT_EQ(grid.heightForWidth(tile), 4 * row + 3 * 12);

    grid.resize(4 * tile + 3 * 24, row);
    grid.show();
    EXPECT_EQ(grid.columns(), 4);
    // Measured while four columns are laid out and compared again with one column. If it followed
    // the arrangement, a grid of four columns would demand their full width and could never be
    // made narrow enough to switch to fewer.
    const int least = grid.minimumSizeHint().width();
    EXPECT_LE(least, tile);
    grid.resize(tile, grid.heightForWidth(tile));
    EXPECT_EQ(grid.columns(), 1);
    EXPECT_EQ(grid.minimumSizeHint().width(), least);
    for (size_t i = 0; i < cards.size(); ++i) {
        // In one column each card fills the width and starts one row and one gap below the last:
        // with rows of 80, at 0, 92, 184 and 276.
        EXPECT_EQ(cards[i]->geometry(), QRect(0, int(i) * (row + 12), tile, row)) << i;
    }
}
