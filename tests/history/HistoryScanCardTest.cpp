/*
 * Checks how one stored scan is laid out and drawn as a card, and how a list of such cards maps
 * its rows to scans. The tests build results with scan(), wrap them in a card, and ask it for
 * texts, for a height at a given width and then for a geometry on a rectangle of that height. The
 * drawing tests paint into a transparent image, or grab the list widget, and read single pixels
 * back. Nothing is loaded from disk, and the time used for relative dates is passed in, so results
 * don't depend on the clock.
 */
#include "HistoryTestSupport.h"

#include "history/HistoryScanCard.h"
#include "history/HistoryScanList.h"
#include "model/Formatting.h"
#include "ui/DateText.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QImage>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using historytest::scan;

// GoogleTest finds this overload through QString's own namespace, the global one, and uses it to
// print readable texts in failures. It is static so that each test file can have its own copy
// without a clash at link time.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

TEST(HistoryScanCardTest, Texts)
{
    AnalysisResult r = scan(QStringLiteral("/home/a/One"), 0, 1'500'000, 1);
    const HistoryScanCard card(r, false);
    EXPECT_EQ(card.nameText(), QStringLiteral("One"));
    EXPECT_EQ(card.pathText(), QStringLiteral("/home/a/One"));
    EXPECT_EQ(card.sizeText(), formatByteCount(1'500'000));
    // No singular form.
    EXPECT_EQ(card.fileCountText(), QStringLiteral("1 files"));
    EXPECT_EQ(card.dateText(), mediumDateShortTimeText(r.scanDate));
    // The second time stands in for "now": 300 seconds after the scan gives 5 minutes, and 400
    // days gives one full year, the remaining 35 days being dropped.
    EXPECT_EQ(card.relativeDateText(r.scanDate.addSecs(300)), QStringLiteral("5 min. ago"));
    EXPECT_EQ(card.relativeDateText(r.scanDate.addDays(400)), QStringLiteral("1 yr. ago"));

    r.fileCount = 1234567;
    EXPECT_EQ(HistoryScanCard(r, false).fileCountText(), formatNumber(1234567) + QStringLiteral(" files"));
}

TEST(HistoryScanCardTest, NamesAndPathsAreShownOnOneLineSafely)
{
    const AnalysisResult r = scan(QStringLiteral("/home/a/line\nbreak"), 0, 1);
    const HistoryScanCard card(r, false);
    EXPECT_FALSE(card.nameText().contains(QLatin1Char('\n')));
    EXPECT_FALSE(card.pathText().contains(QLatin1Char('\n')));
}

TEST(HistoryScanCardTest, ALongPathKeepsItsStartAndEnd)
{
    // 8 characters, 300 without a break and 8 more make 316, too long for a card 900 wide, so the
    // path has to be shortened in the middle. U+2026 is the ellipsis that marks the cut.
    const QString path = QStringLiteral("/home/a/") + QString(300, QLatin1Char('x')) + QStringLiteral("/the end");
    const AnalysisResult r = scan(path, 0, 1);
    const HistoryScanCard card(r, false);
    const auto geometry = card.geometry(QRectF(0, 0, 900, card.heightForWidth(900)));
    const QString shown = card.displayedPath(geometry);
    EXPECT_LT(shown.size(), path.size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/a/")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("the end")));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

TEST(HistoryScanCardTest, ALongNameWrapsInsteadOfBeingCut)
{
    const AnalysisResult shortName = scan(QStringLiteral("/a/Short"), 0, 1);
    // Each of the 30 letters becomes "word ", which gives a name of 150 characters with spaces to
    // wrap at. At 700 it needs more than one line; at 4000 it fits on one, so the height must
    // equal that of the short name.
    const AnalysisResult longName = scan(QStringLiteral("/a/") + QString(30, QLatin1Char('w')).replace(QLatin1Char('w'), QStringLiteral("word ")), 0, 1);
    const int oneLine = HistoryScanCard(shortName, false).heightForWidth(700);
    EXPECT_GT(HistoryScanCard(longName, false).heightForWidth(700), oneLine);
    EXPECT_EQ(HistoryScanCard(longName, false).heightForWidth(4000), oneLine);
}

TEST(HistoryScanCardTest, SelectedAndUnselectedCardsHaveOneSize)
{
    const AnalysisResult r = scan(QStringLiteral("/a/Work"), 0, 1);
    EXPECT_EQ(HistoryScanCard(r, true).heightForWidth(800), HistoryScanCard(r, false).heightForWidth(800));
    const HistoryScanCard selected(r, true), plain(r, false);
    const QRectF rect(0, 0, 800, plain.heightForWidth(800));
    EXPECT_EQ(selected.geometry(rect).name, plain.geometry(rect).name);

    // The selected card draws its accent border inside its edge.
    QImage image(800, int(rect.height()), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Without this fill the alpha check on the top row could
    // pass on leftover memory.
    image.fill(Qt::transparent);
    QPainter p(&image);
    selected.paint(p, rect, r.scanDate);
    p.end();
    // Row 0 must have been painted at all, and row 1 must be bluer than it is red, which is how
    // the test recognises the accent colour without fixing its exact value.
    EXPECT_EQ(qAlpha(image.pixel(400, 0)) > 0, true);
    EXPECT_EQ(image.pixelColor(400, 1).blue() > image.pixelColor(400, 1).red(), true);
}

TEST(HistoryScanListTest, RowsFollowThePositionsAndReportClicks)
{
    // The list is declared before the widget that receives its address, so it is destroyed after
    // it.
    const std::vector<AnalysisResult> list = {scan("/a/One", 0, 1), scan("/a/Two", 1, 2), scan("/a/Three", 2, 3)};
    HistoryScanList rows;
    rows.resize(900, 10);
    // The rows hold positions in the list, in display order: row 0 shows entry 2, "Three", and row
    // 1 shows entry 0, "One". Entry 1 isn't shown.
    rows.setRows(&list, {2, 0});
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.scanAt(0).rootName, QStringLiteral("Three"));
    EXPECT_EQ(rows.scanAt(1).rootName, QStringLiteral("One"));
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the - 1 for the gap
    // here and the + 1 for the full height below.
    EXPECT_EQ(rows.rowRect(1).top() - rows.rowRect(0).bottom() - 1, HistoryScanList::kRowSpacing);
    EXPECT_EQ(rows.heightForWidth(900), rows.rowRect(1).bottom() + 1);
    EXPECT_EQ(rows.rowAt(rows.rowRect(1).center()), 1);
    EXPECT_EQ(rows.rowAt(QPoint(10, rows.rowRect(0).bottom() + 5)), -1);
}

TEST(HistoryScanListTest, ALightToDarkSwitchRepaintsTheRowsDark)
{
    const std::vector<AnalysisResult> list = {scan("/a/One", 0, 1)};
    HistoryScanList rows;
    rows.resize(900, 200);
    rows.setRows(&list, {0});
    const QPoint inside(rows.rowRect(0).left() + 300, rows.rowRect(0).top() + 6);
    const QColor light = rows.grab().toImage().pixelColor(inside);

    // The palette belongs to the whole application, so it is put back before the expectations run;
    // otherwise later tests in the same process would draw dark.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x28, 0x28, 0x28));
    QApplication::setPalette(dark);
    // setRows() isn't called again: the same widget has to pick up the new colours by itself when
    // it is next drawn.
    const QColor darkFill = rows.grab().toImage().pixelColor(inside);
    QApplication::setPalette(saved);

    EXPECT_GT(light.lightness(), 150);
    EXPECT_LT(darkFill.lightness(), 100);
}

TEST(HistoryScanCardTest, TheUnselectedBorderIsClear)
{
    const AnalysisResult r = scan(QStringLiteral("/a/Work"), 0, 1);
    const HistoryScanCard plain(r, false);
    const QRectF rect(0, 0, 800, plain.heightForWidth(800));
    QImage image(800, int(rect.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    plain.paint(p, rect, r.scanDate);
    p.end();
    // Along the top and the left edge, the border's two points show only the material below.
    const QColor material = image.pixelColor(400, 6);
    // The points lie at the middle of the edges, away from the corners. The comparison is exact,
    // so even a faint border tint over the material fails.
    for (const QPoint at : {QPoint(400, 0), QPoint(400, 1), QPoint(0, int(rect.height()) / 2),
                            QPoint(1, int(rect.height()) / 2)})
        EXPECT_EQ(image.pixelColor(at), material) << at.x() << "," << at.y();
}

TEST(HistoryScanCardTest, TheFiguresNeverRunUnderTheName)
{
    constexpr qint64 maxSize = std::numeric_limits<qint64>::max();
    const struct {
        qint64 files;
        qint64 size;
    } cases[] = {{1, 1}, {88'888'888, 999'990'000'000}, {888'888'888, 999'990'000'000}, {9'999'999'999, maxSize},
                 {std::numeric_limits<qint64>::max(), maxSize}};
    for (int width : {640, 900, 1400}) {
        for (const auto& c : cases) {
            // The name is 60 letters without a space, so it can't wrap between words. Note the
            // order: scan() takes the size before the file count, the reverse of the struct above.
            const AnalysisResult r = scan(QStringLiteral("/a/") + QString(60, QLatin1Char('N')), 0, c.size, c.files);
            const HistoryScanCard card(r, false);
            const QRectF rect(0, 0, width, card.heightForWidth(width));
            const HistoryScanCard::Geometry g = card.geometry(rect);
            // These fonts must be the ones the card uses for the two figures, or the widths
            // measured below say nothing about its columns. Rounding down forgives a lost
            // fraction: a text 73.6 wide passes in a column of 73.
            const QFontMetricsF size(Theme::font(Theme::TextStyle::subheadline, QFont::Medium, Theme::Design::standard,
                                                 true)),
                caption(Theme::font(Theme::TextStyle::caption));
            // The figures' columns hold their texts...
            EXPECT_GE(g.size.width(), std::floor(size.horizontalAdvance(card.sizeText()))) << c.files;
            EXPECT_GE(g.files.width(), std::floor(caption.horizontalAdvance(card.fileCountText()))) << c.files;
            // ...and the name and the path end a spacing before them.
            const qreal figuresLeft = std::min(g.size.left(), g.files.left());
            // The two figures can start at different places, so the one further left sets the
            // limit. Half a pixel is allowed for rounding.
            EXPECT_LE(g.name.right(), figuresLeft - HistoryScanCard::kSpacing + 0.5) << c.files << " at " << width;
            EXPECT_LE(g.path.right(), figuresLeft - HistoryScanCard::kSpacing + 0.5) << c.files << " at " << width;
            // The name, wrapped to its narrower column, still fits in the card.
            EXPECT_LE(g.name.bottom(), rect.bottom() - Theme::kPadding + 0.5) << c.files << " at " << width;
            EXPECT_GE(g.name.top(), rect.top() + Theme::kPadding - 0.5) << c.files << " at " << width;
        }
    }
}
