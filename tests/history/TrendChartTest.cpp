/*
 * Checks the trend chart in layers, from plain data to drawn labels. Scans are grouped by folder
 * and one repeated folder is chosen; its dates and sizes give the axis ranges and texts, and its
 * points give the curve. The section tests then show a TrendChartSection built from the same kind
 * of list and read back its series, fonts, colours and positions. The helpers build lists that own
 * the results and hand out pointers or indices into them. Tests that change the palette, font or
 * default locale put the old value back, since the whole process shares it.
 */
#include "HistoryTestSupport.h"

#include "history/TrendChartScale.h"
#include "history/TrendChartSection.h"
#include "history/TrendCurve.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QSet>
#include <QTest>
#include <QLineSeries>
#include <QScatterSeries>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using historytest::scan;

// Google Test finds this overload by argument lookup, because QString is in the global namespace
// too; failed comparisons then print readable text in quotes.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The pointers borrow from the list, so they hold only while it lives and is not resized. Swapping
// two elements leaves the pointers valid but changes what they point to, so callers build a fresh
// vector after a reorder.
std::vector<const AnalysisResult*> pointers(const std::vector<AnalysisResult>& scans)
{
    std::vector<const AnalysisResult*> out;
    for (const AnalysisResult& s : scans)
        out.push_back(&s);
    return out;
}

// Gives the indices 0 to size - 1 in listed order, which setHistory takes as its second argument;
// passing them all leaves no scan out.
std::vector<size_t> all(const std::vector<AnalysisResult>& scans)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < scans.size(); ++i)
        out.push_back(i);
    return out;
}

// A set drops duplicates, so it has fewer entries than the list when a text repeats. An empty or
// one-item list passes, which is why callers check the number of labels as well.
bool distinct(const QStringList& texts) { return QSet<QString>(texts.begin(), texts.end()).size() == texts.size(); }

}  // namespace

// Paths are compared exactly. "/a/work" and "/a/Work/" differ from "/a/Work" by case and by a
// trailing slash, so each forms a group of one and drops out. That leaves Music with two scans and
// Work with three, in the order of their first appearance.
TEST(TrendChartGroupsTest, GroupsFolderScannedTwiceInTheOrderTheyAreListed)
{
    const std::vector<AnalysisResult> list = {
        scan("/a/Music", 9, 1), scan("/a/Work", 8, 2), scan("/a/work", 7, 3), scan("/a/Work", 6, 4),
        scan("/a/Music", 5, 5), scan("/a/Work/", 4, 6), scan("/a/Work", 3, 7),
    };
    // The temporary pointer vector ends with this statement, but the results it points to belong
    // to the list and live on, so the groups can still be read.
    const auto groups = TrendChartSection::groupsWithRepeatScans(pointers(list));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].rootPath, QStringLiteral("/a/Music"));
    EXPECT_EQ(groups[0].scans.size(), 2u);
    EXPECT_EQ(groups[1].rootPath, QStringLiteral("/a/Work"));
    EXPECT_EQ(groups[1].scans.size(), 3u);
}

TEST(TrendChartGroupsTest, TheDrawnFolderIsThatOfTheFirstListedRepeatedScan)
{
    // "Once" stands first but is listed once; "Work" is the first repeated folder.
    std::vector<AnalysisResult> list = {scan("/a/Once", 1, 1), scan("/a/Work", 3, 30), scan("/a/Music", 9, 5),
                                        scan("/a/Music", 8, 6), scan("/a/Work", 2, 20)};
    // The optional is empty when no folder repeats, so it is asserted before it is dereferenced.
    auto chosen = TrendChartSection::chosenGroup(pointers(list));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->rootPath, QStringLiteral("/a/Work"));
    // Earliest first.
    EXPECT_EQ(chosen->scans.front()->totalSize, 20);
    EXPECT_EQ(chosen->scans.back()->totalSize, 30);

    // The same scans in another order (another sort) draw the other folder,
    // and the same order always draws the same folder.
    std::swap(list[1], list[2]);
    // After the swap the order is Once, Music, Work, Music, Work, so Music is now the first folder
    // that comes up again.
    EXPECT_EQ(TrendChartSection::chosenGroup(pointers(list))->rootPath, QStringLiteral("/a/Music"));
    EXPECT_EQ(TrendChartSection::chosenGroup(pointers(list))->rootPath, QStringLiteral("/a/Music"));
}

// The sort by date has to be stable. The sizes 100 and 200 share a date and stay in that order,
// while 50 is earlier and moves from last to first.
TEST(TrendChartGroupsTest, ScansOfOneDateKeepTheirListedOrder)
{
    const std::vector<AnalysisResult> list = {scan("/a/W", 1, 100), scan("/a/W", 1, 200), scan("/a/W", 0, 50)};
    const auto chosen = TrendChartSection::chosenGroup(pointers(list));
    ASSERT_TRUE(chosen);
    ASSERT_EQ(chosen->scans.size(), 3u);
    EXPECT_EQ(chosen->scans[0]->totalSize, 50);
    EXPECT_EQ(chosen->scans[1]->totalSize, 100);
    EXPECT_EQ(chosen->scans[2]->totalSize, 200);
}

// Three spellings of one path count as three folders with one scan each, so there is no trend to
// draw. An empty list must give the same empty result rather than fail.
TEST(TrendChartGroupsTest, NoRepeatedFolderDrawsNothing)
{
    const std::vector<AnalysisResult> list = {scan("/a/W", 1, 1), scan("/a/w", 2, 2), scan("/a/W/", 3, 3)};
    EXPECT_FALSE(TrendChartSection::chosenGroup(pointers(list)));
    EXPECT_FALSE(TrendChartSection::chosenGroup({}));
}

TEST(TrendChartGroupsTest, FolderNames)
{
    // Trailing slashes are dropped before the last part is taken, however many there are. A path
    // of nothing but slashes still yields "/", and an empty path yields an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/a/Work", "Work"}, {"/home/a/Work/", "Work"}, {"/home/a/Work//", "Work"},
        {"/", "/"},               {"//", "/"},               {"relative", "relative"},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(TrendChartSection::folderName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

// With one date the lowest and highest values are equal and the axis would have no length.
// Widening it gives a 24-hour range with the moment in the middle, and so room for at least two
// different labels.
TEST(TrendChartScaleTest, ASingleMomentIsWidenedByTwelveHoursEitherSide)
{
    const QDateTime at = historytest::kBase;
    const auto axis = TrendChartScale::dateAxis({at, at});
    EXPECT_EQ(axis.min, at.addSecs(-12 * 3600));
    EXPECT_EQ(axis.max, at.addSecs(12 * 3600));
    EXPECT_GE(axis.tickCount, 2);
    EXPECT_TRUE(distinct(TrendChartScale::dateLabels(axis)));
}

TEST(TrendChartScaleTest, DateLabelsNeverRepeatWhateverTheSpan)
{
    // A fixed locale keeps month names and time formats the same on any machine.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // The spans run from zero to thirty years and include values close to a change of unit, such
    // as 59 seconds and 36 hours, where a format that is too coarse would give two ticks the same
    // text.
    const qint64 spans[] = {0, 1, 59, 3600, 6 * 3600, 24 * 3600, 36 * 3600, 2 * 86400, 5 * 86400, 40 * 86400,
                            100 * 86400, 400 * 86400, 1200 * 86400, 30LL * 365 * 86400};
    for (qint64 span : spans) {
        const QDateTime from = historytest::kBase;
        const auto axis = TrendChartScale::dateAxis({from, from.addSecs(span)}, locale);
        const QStringList labels = TrendChartScale::dateLabels(axis, locale);
        EXPECT_TRUE(distinct(labels)) << span << " " << labels.join(QStringLiteral(" | ")).toStdString();
        // A single label would count as distinct, so the number is checked separately.
        EXPECT_GE(labels.size(), 2) << span;
        // The axis may reach past the data on either side, but it must not cut off the first or
        // last scan.
        EXPECT_LE(axis.min, from);
        EXPECT_GE(axis.max, from.addSecs(span));
    }
}

// A longer span drops the finer parts of the date: 1125 days show the year alone, 200 days the
// month and year, 20 days the month and day. For three hours only the start of the format is
// checked, and what follows the comma is left open.
TEST(TrendChartScaleTest, TheFormatFollowsTheSpan)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QDateTime from = historytest::kBase;
    EXPECT_EQ(TrendChartScale::dateAxis({from, from.addDays(3 * 365 + 30)}, locale).format, QStringLiteral("yyyy"));
    EXPECT_EQ(TrendChartScale::dateAxis({from, from.addDays(200)}, locale).format, QStringLiteral("MMM yyyy"));
    EXPECT_EQ(TrendChartScale::dateAxis({from, from.addDays(20)}, locale).format, QStringLiteral("MMM d"));
    EXPECT_TRUE(TrendChartScale::dateAxis({from, from.addSecs(3 * 3600)}, locale).format.startsWith("MMM d, "));
}

TEST(TrendChartScaleTest, TheTicksAreAsManyAsFitTheAxis)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Six points a character stands in for the font.
    const auto width = [](const QString& label) { return 6.0 * label.size(); };
    // The same start serves all the spans, so the results differ by span and axis width alone.
    const QDateTime from = historytest::kBase;
    const qint64 spans[] = {1500, 7 * 3600, 2 * 86400, 21 * 86400};
    for (qint64 span : spans) {
        // The widths below run from wide to narrow, so each tick count is the upper limit for the
        // next one. Starting at the maximum puts the same limit on the widest axis.
        int before = TrendChartScale::kMaxTicks;
        for (double axis : {2000.0, 600.0, 400.0, 300.0, 200.0, 120.0, 40.0}) {
            // The test hands dateAxis the same predicate that it later applies to the result, so
            // both judge the fit by one measure.
            const auto fits = [&](const QStringList& labels) { return TrendChartScale::labelsFit(labels, axis, width); };
            const auto x = TrendChartScale::dateAxis({from, from.addSecs(span)}, locale, fits);
            const QStringList labels = TrendChartScale::dateLabels(x, locale);
            const std::string what = std::to_string(span) + " s on " + std::to_string(int(axis)) + ": " +
                                     labels.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(distinct(labels)) << what;
            EXPECT_LE(x.tickCount, before) << what;
            before = x.tickCount;
            // Two outcomes are allowed. Either the labels fit and no further tick could be added,
            // or they do not fit and the axis has fallen back to two ticks.
            if (fits(labels)) {
                // One more tick in the same format would not fit or would repeat a text.
                if (x.tickCount < TrendChartScale::kMaxTicks) {
                    // The copy keeps the range and the format and changes the count alone, so it
                    // shows whether the chosen count was the largest possible one.
                    auto more = x;
                    ++more.tickCount;
                    const QStringList next = TrendChartScale::dateLabels(more, locale);
                    EXPECT_FALSE(fits(next) && distinct(next)) << what;
                }
            } else {
                // Not even two fit: the axis's two ends in the shortest format that tells them apart.
                EXPECT_EQ(x.tickCount, 2) << what;
            }
        }
        // The widest axis holds the most; an axis narrower than two labels, its two ends.
        EXPECT_EQ(before, 2) << span;
    }
    // At six points a character "abcd" is 24 wide and "ef" 12. Together they need 36, yet 55 is
    // refused and 64 accepted, so the widths are not simply added up. The results agree with equal
    // shares of the axis: 32 points each at 64 but 27.5 at 55, where the widest label lacks a gap.
    EXPECT_TRUE(TrendChartScale::labelsFit({QStringLiteral("abcd")}, 32, width));
    EXPECT_FALSE(TrendChartScale::labelsFit({QStringLiteral("abcd"), QStringLiteral("ef")}, 55, width));
    EXPECT_TRUE(TrendChartScale::labelsFit({QStringLiteral("abcd"), QStringLiteral("ef")}, 64, width));
}

TEST(TrendChartScaleTest, ByteTicksAreRoundDistinctAndCoverTheSizes)
{
    // The two largest values, max - 1 and max, both become 2^63 when converted to double. Their
    // range is then zero in floating point although the integers differ, and the axis must still
    // get a length.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    // The cases put pressure on the wording as well as the range: equal sizes have no spread,
    // three sizes one byte apart near a gigabyte would read alike if rounded too far, and the last
    // case crosses zero.
    const std::vector<std::vector<qint64>> cases = {
        {0},
        {0, 0},
        {5},
        {67'200'000'000},
        {1'000'000'001, 1'000'000'002, 1'000'000'003},
        {36'960'000'000, 67'200'000'000},
        {100, 90'000},
        {0, 1},
        {max - 1, max},
        {0, max},
        {-5000, 5000},
    };
    for (const auto& sizes : cases) {
        const auto axis = TrendChartScale::byteAxis(sizes);
        QStringList texts;
        for (const auto& [value, text] : axis.ticks)
            texts << text;
        const std::string what = QString::number(sizes.front()).toStdString();
        // At least two ticks are required, because the distinctness check passes on one text or
        // none.
        EXPECT_GE(texts.size(), 2) << what;
        EXPECT_TRUE(distinct(texts)) << what << " " << texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_LT(axis.min, axis.max) << what;
        for (qint64 s : sizes) {
            // The axis limits are compared with the size converted to double, so a size near the
            // top of the 64-bit range is rounded in the same way as on the chart.
            EXPECT_LE(axis.min, double(s)) << what;
            EXPECT_GE(axis.max, double(s)) << what;
        }
        // A tick outside the range would have no place on the axis, so its label could not be
        // drawn where it belongs.
        for (const auto& [value, text] : axis.ticks) {
            EXPECT_GE(value, axis.min) << what;
            EXPECT_LE(value, axis.max) << what;
        }
    }
}

// Widening a range such as {0} or {3, 3} downwards has to stop at zero, since a negative size
// would make no sense on the axis. The text is checked too, not just the lower limit.
TEST(TrendChartScaleTest, SizesThatNeverGoBelowZeroGetNoNegativeTicks)
{
    for (const auto& sizes : std::vector<std::vector<qint64>>{{0}, {0, 10}, {3, 3}, {1000, 1'000'000}}) {
        const auto axis = TrendChartScale::byteAxis(sizes);
        EXPECT_GE(axis.min, 0) << sizes.front();
        EXPECT_FALSE(axis.ticks.front().second.startsWith(QLatin1Char('-')));
    }
}

TEST(TrendChartSectionTest, DrawsALineAndPointsWithByteLabelsAndNoLegend)
{
    // The days are listed as 3, 1, 2, so neither the listed order nor its reverse is the date
    // order. The points come out right only if the section sorts them.
    const std::vector<AnalysisResult> list = {scan("/a/Work", 3, 3'000'000'000), scan("/a/Work", 1, 1'000'000'000),
                                              scan("/a/Work", 2, 2'000'000'000)};
    TrendChartSection section;
    section.setHistory(list, all(list));
    EXPECT_FALSE(section.isHidden());
    EXPECT_EQ(section.folderNameText(), QStringLiteral("Work"));
    ASSERT_EQ(section.pointSeries()->count(), 3);
    // In date order.
    EXPECT_EQ(section.pointSeries()->at(0).y(), 1e9);
    EXPECT_EQ(section.pointSeries()->at(2).y(), 3e9);
    // The line may hold more points than there are scans, so only its two ends are compared by
    // position.
    EXPECT_EQ(section.lineSeries()->points().front(), section.pointSeries()->at(0));
    EXPECT_EQ(section.lineSeries()->points().back(), section.pointSeries()->at(2));
    EXPECT_EQ(section.chartView()->height(), TrendChartSection::kChartHeight);

    EXPECT_FALSE(section.chart()->legend()->isVisible());
    EXPECT_FALSE(section.chart()->isBackgroundVisible());
    EXPECT_FALSE(section.chart()->isPlotAreaBackgroundVisible());
    // The label count is checked first, because the loop below would pass on an empty list.
    EXPECT_GE(section.sizeAxis()->categoriesLabels().size(), 2);
    for (const QString& label : section.sizeAxis()->categoriesLabels())
        EXPECT_TRUE(label.endsWith(QStringLiteral(" GB")) || label.endsWith(QStringLiteral(" MB")) ||
                    label == QStringLiteral("0 bytes"))
            << label.toStdString();
    EXPECT_EQ(section.lineSeries()->pen().color(), Theme::color(QStringLiteral("green")));
    EXPECT_EQ(section.dateAxis()->labelsFont().pointSizeF(), Theme::font(Theme::TextStyle::caption2).pointSizeF());
}

// Both scans have the same date and the same size, so neither axis gets a length from the data.
// Both must be widened, or the chart would have nothing to scale by.
TEST(TrendChartSectionTest, TwoScansOfOneDayStillDrawARange)
{
    const std::vector<AnalysisResult> list = {scan("/a/Work", 1, 500), scan("/a/Work", 1, 500)};
    TrendChartSection section;
    section.setHistory(list, all(list));
    EXPECT_LT(section.dateAxis()->min(), section.dateAxis()->max());
    EXPECT_LT(section.sizeAxis()->min(), section.sizeAxis()->max());
    EXPECT_GE(section.sizeAxis()->categoriesLabels().size(), 2);
}

// Two folders listed once each leave no group to draw, so the section hides itself instead of
// showing an empty chart.
TEST(TrendChartSectionTest, HidesWithoutARepeatedFolder)
{
    const std::vector<AnalysisResult> list = {scan("/a/Work", 1, 500), scan("/a/Music", 2, 500)};
    TrendChartSection section;
    section.setHistory(list, all(list));
    EXPECT_TRUE(section.isHidden());
}

TEST(TrendChartSectionTest, TakesTheDarkColoursOnAPaletteChange)
{
    const std::vector<AnalysisResult> list = {scan("/a/Work", 1, 500), scan("/a/Work", 2, 900)};
    TrendChartSection section;
    section.setHistory(list, all(list));
    // The palette belongs to the application, so it is kept here and restored at the end for the
    // tests that follow.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x28, 0x28, 0x28));
    QApplication::setPalette(dark);
    // Lets the section receive any queued notice of the change before its colours are read.
    QCoreApplication::processEvents();
    // Theme::secondary() is called after the change, so the expected colour is taken under the
    // dark palette as well.
    EXPECT_EQ(section.dateAxis()->labelsColor(), Theme::secondary());
    EXPECT_EQ(section.lineSeries()->pen().color(), Theme::color(QStringLiteral("green"), Theme::Appearance::dark));
    // The checks above use EXPECT, which carries on after a failure, so this line is reached even
    // when a colour is wrong.
    QApplication::setPalette(saved);
}

namespace {

// A 64-bit type matters here: 50 * GB is 50,000,000,000, which is beyond a 32-bit int.
constexpr qint64 GB = 1'000'000'000;

// Starts from an ordinary scan and replaces its date, so a test can place scans minutes apart or
// at exactly the same moment. The folder is the same for all of them, so two such scans already
// make a repeated folder.
AnalysisResult scanAt(const QDateTime& date, qint64 size)
{
    AnalysisResult r = scan(QStringLiteral("/a/Work"), 0, size);
    r.scanDate = date;
    return r;
}

// The chart's data points in date order, as the section hands them to the chart.
QList<QPointF> chartPoints(const std::vector<AnalysisResult>& list)
{
    // The group is dereferenced without a check, so the list must contain a folder that was
    // scanned at least twice. Dates become milliseconds since the epoch, and the values are copied
    // into the points, so nothing returned refers to the list.
    std::vector<const AnalysisResult*> shown = pointers(list);
    const auto group = TrendChartSection::chosenGroup(shown);
    QList<QPointF> points;
    for (const AnalysisResult* s : group->scans)
        points.append(QPointF(double(s->scanDate.toMSecsSinceEpoch()), double(s->totalSize)));
    return points;
}

// Scan, clean up, rescan: two scans minutes apart, then two days later;
// and two scans of one moment with a third.
struct TrendCase {
    const char* name;
    std::vector<AnalysisResult> history;  // as listed, newest first
};

// These shapes are hard on a smooth curve. A fall from 50 to 10 GB in two minutes followed by a
// slow rise invites an overshoot, two sizes at one date make the slope infinite, and a zero size
// at the end leaves no room for a dip below it.
std::vector<TrendCase> trendCases()
{
    const QDateTime t = historytest::kBase;
    return {
        {"clean-up then growth",
         {scanAt(t.addDays(5), 30 * GB), scanAt(t.addDays(3), 12 * GB), scanAt(t.addSecs(120), 10 * GB),
          scanAt(t, 50 * GB)}},
        {"two scans of one date and a third",
         {scanAt(t.addDays(4), 20 * GB), scanAt(t, 5 * GB), scanAt(t, 40 * GB)}},
        {"one date first, then a rise", {scanAt(t.addDays(2), 1 * GB), scanAt(t, 9 * GB), scanAt(t, 3 * GB)}},
        {"a zero size at the bottom", {scanAt(t.addDays(1), 0), scanAt(t, 7 * GB)}},
    };
}

}  // namespace

TEST(TrendCurveTest, PassesEveryPointInOrderAndStaysBetweenNeighbours)
{
    for (const TrendCase& c : trendCases()) {
        const QList<QPointF> points = chartPoints(c.history);
        const QList<QPointF> line = TrendCurve::through(points);
        // Every point, in date order, and nothing but points between them.
        qsizetype at = 0;
        // The index into the line only moves forward, so finding each point in turn also proves
        // that they come in order.
        for (qsizetype i = 0; i < points.size(); ++i) {
            while (at < line.size() && line[at] != points[i])
                ++at;
            // Running off the end means that the point is missing. The assertion stops the test
            // before the index is used again.
            ASSERT_LT(at, line.size()) << c.name << ": point " << i << " is not on the line";
            // The last point has no right-hand neighbour to form a segment with.
            if (i + 1 == points.size())
                break;
            const QPointF a = points[i], b = points[i + 1];
            // Steps off the left point and stops on the right one, which is where the next round
            // starts its search. The points visited in between belong to the curve alone.
            for (++at; at < line.size() && line[at] != b; ++at) {
                const QPointF p = line[at];
                EXPECT_GE(p.x(), a.x()) << c.name;
                EXPECT_LE(p.x(), b.x()) << c.name;
                // Between 50 GB and 10 GB, for example, the line may take any size from 10 to 50
                // but none outside it, so it never shows a peak or a dip that was not measured.
                EXPECT_GE(p.y(), std::min(a.y(), b.y())) << c.name << " between points " << i << " and " << i + 1;
                EXPECT_LE(p.y(), std::max(a.y(), b.y())) << c.name << " between points " << i << " and " << i + 1;
            }
        }
        // Equal dates are allowed, because two scans of one moment are joined by a vertical step.
        for (qsizetype k = 1; k < line.size(); ++k)
            EXPECT_GE(line[k].x(), line[k - 1].x()) << c.name << ": the line turns back at " << k;
    }
}

TEST(TrendCurveTest, ScansOfOneDateAreJoinedInHistoryOrder)
{
    const QDateTime t = historytest::kBase;
    // Listed newest first: among the two of one date, 40 GB stands first.
    const std::vector<AnalysisResult> list = {scanAt(t.addDays(4), 20 * GB), scanAt(t, 40 * GB), scanAt(t, 5 * GB)};
    const QList<QPointF> line = TrendCurve::through(chartPoints(list));
    // Guards the fixed indices below; three scans must give at least three points.
    ASSERT_GE(line.size(), 3);
    EXPECT_EQ(line[0].y(), 40.0 * GB);
    // Index 1 is already the second scan, so the curve adds nothing between two points of one
    // date.
    EXPECT_EQ(line[1].y(), 5.0 * GB);  // a straight step at the one date
    EXPECT_EQ(line[1].x(), line[0].x());
    EXPECT_EQ(line.back().y(), 20.0 * GB);
}

TEST(TrendChartSectionTest, EveryPointStandsWholeInsideThePlot)
{
    for (const TrendCase& c : trendCases()) {
        // A narrow and a wide chart are both tried, because the room a marker needs is fixed in
        // pixels while the axis range that covers it changes with the width.
        for (int width : {420, 900}) {
            TrendChartSection section;
            section.resize(width, 220);
            section.setHistory(c.history, all(c.history));
            section.show();
            // The plot area has its final size only after the window is shown and laid out, so
            // positions are not read before that.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
            QCoreApplication::processEvents();
            const QRectF plot = section.chart()->plotArea();
            ASSERT_GT(plot.height(), 20) << c.name;
            // Half the marker's size reaches out from the point on each side. A point lying
            // exactly on the edge of the plot would therefore lose half its marker, so the axes
            // need some room beyond the smallest and largest values.
            const double r = TrendChartSection::kMarkerSize / 2.0;
            for (const QPointF& p : section.pointSeries()->points()) {
                // mapToPosition gives chart coordinates, the same system as plotArea, so the two
                // rectangles can be compared directly.
                const QPointF at = section.chart()->mapToPosition(p, section.pointSeries());
                const QRectF marker(at.x() - r, at.y() - r, 2 * r, 2 * r);
                EXPECT_TRUE(plot.contains(marker))
                    << c.name << " at " << width << ": marker " << marker.top() << ".." << marker.bottom()
                    << " / " << marker.left() << ".." << marker.right() << " in plot " << plot.top() << ".."
                    << plot.bottom() << " / " << plot.left() << ".." << plot.right();
            }
            // The line is the curve through the points, in date order.
            EXPECT_EQ(section.lineSeries()->points(), TrendCurve::through(section.pointSeries()->points()));
        }
    }
}

namespace {

// The date labels under the plot, left to right, as drawn.
struct DrawnLabel {
    QString text;
    QRectF rect;  // in the chart view's coordinates
    // Kept apart from the text, because an axis can hold a label that it does not show.
    bool visible;
};

// Finds the labels among the text items of the scene, so the tests see what was really drawn and
// not just what the axis was told. Anything above the lower edge of the plot is left out.
std::vector<DrawnLabel> drawnDateLabels(const TrendChartSection& section)
{
    const QRectF plot = section.chart()->plotArea();
    std::vector<DrawnLabel> labels;
    for (QGraphicsItem* item : section.chart()->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || text->toPlainText().isEmpty())
            continue;
        // The mapping to the view rounds to whole pixels, which the half-pixel allowance in the
        // next check makes up for.
        const QRectF rect = section.chartView()->mapFromScene(text->sceneBoundingRect()).boundingRect();
        if (rect.top() < plot.bottom() - 0.5)
            continue;  // a size label or a title
        labels.push_back({text->toPlainText(), rect, text->isVisible()});
    }
    // The scene returns items in stacking order, which says nothing about their place from left to
    // right.
    std::sort(labels.begin(), labels.end(), [](const DrawnLabel& a, const DrawnLabel& b) {
        return a.rect.left() < b.rect.left();
    });
    return labels;
}

// The labels the axis's ticks stand for, as the chart words them.
QStringList tickTexts(const TrendChartSection& section)
{
    // Rebuilds the scale's own axis type from the live axis, so the expected texts come from the
    // range, format and tick count now in use and from the chart's locale.
    const QDateTimeAxis* axis = section.dateAxis();
    TrendChartScale::DateAxis ticks;
    ticks.min = axis->min();
    ticks.max = axis->max();
    ticks.format = axis->format();
    ticks.tickCount = axis->tickCount();
    return TrendChartScale::dateLabels(ticks, section.chart()->locale());
}

// Every tick labelled in full and inside the chart, from the axis's first
// date to its last.
void expectWholeDateLabels(const TrendChartSection& section, const std::string& what)
{
    const std::vector<DrawnLabel> labels = drawnDateLabels(section);
    QStringList texts;
    for (const DrawnLabel& label : labels) {
        // Hidden labels are collected too, so they are reported as hidden and not also as missing
        // from the comparison at the end.
        texts << label.text;
        EXPECT_TRUE(label.visible) << what << ": \"" << label.text.toStdString() << "\" is hidden";
        // A shortened text may end in three full stops or in the single ellipsis character, so
        // both are looked for.
        EXPECT_FALSE(label.text.contains(QStringLiteral("...")) || label.text.contains(QChar(0x2026)))
            << what << ": \"" << label.text.toStdString() << "\" is cut";
        EXPECT_GE(label.rect.left(), 0) << what << ": \"" << label.text.toStdString() << "\" runs off the left";
        EXPECT_LE(label.rect.right(), section.chartView()->width())
            << what << ": \"" << label.text.toStdString() << "\" runs off the right";
    }
    EXPECT_FALSE(section.dateAxis()->labelsTruncated()) << what;
    EXPECT_GE(section.dateAxis()->tickCount(), 2) << what;
    // Comparing whole lists checks the number, the order and the wording of the labels in one
    // step.
    EXPECT_EQ(texts, tickTexts(section)) << what << ": drawn " << texts.join(QStringLiteral(" | ")).toStdString();
}

// The sizes rise by one gigabyte per scan, starting at 10, so the points differ in height as well
// as in date. The list runs from the earliest scan to the latest.
std::vector<AnalysisResult> scansApart(const std::vector<qint64>& secs)
{
    std::vector<AnalysisResult> list;
    for (size_t i = 0; i < secs.size(); ++i)
        list.push_back(scanAt(historytest::kBase.addSecs(secs[i]), qint64(10 + i) * GB));
    return list;
}

struct DateLabelCase {
    const char* name;
    std::vector<qint64> secs;  // each scan's time after the first
};

// The spans run from 25 minutes to 1460 days, because the date format changes with the span, and
// with it the length of the labels that have to fit.
const DateLabelCase kDateLabelCases[] = {
    {"minutes apart", {0, 300, 1500}},
    {"hours apart", {0, 3 * 3600, 7 * 3600}},
    {"over two days", {0, 86400, 2 * 86400}},
    {"over three weeks", {0, 9 * 86400, 21 * 86400}},
    {"over half a year", {0, 100 * 86400, 200 * 86400}},
    {"over four years", {0, 2 * 365 * 86400, 4 * 365 * 86400}},
};

// Can be called again on the same section: the first call shows the window and waits for it, later
// ones just resize. A failed assertion here returns from this helper and not from the test that
// called it.
void showAt(TrendChartSection& section, int width)
{
    section.resize(width, 220);
    if (!section.isVisible()) {
        section.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    }
    // The chart lays itself out on a posted event.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

TEST(TrendChartSectionTest, DateLabelsStandWholeAtEveryWidth)
{
    // A default-constructed QLocale is a copy of the current default, so this keeps the setting to
    // be restored at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The widths must rise, because each tick count is compared with that of the width before it.
    const int widths[] = {340, 430, 520, 640, 790, 1000, 1400};
    for (const DateLabelCase& c : kDateLabelCases) {
        const std::vector<AnalysisResult> list = scansApart(c.secs);
        int ticksBefore = 0;
        for (int width : widths) {
            // A new section for each width shows that the labels are right from the first layout,
            // without help from an earlier resize.
            TrendChartSection section;
            section.setHistory(list, all(list));
            showAt(section, width);
            const std::string what = std::string(c.name) + " at " + std::to_string(width);
            expectWholeDateLabels(section, what);
            // A wider chart never holds fewer labels, and the widest holds the most.
            EXPECT_GE(section.dateAxis()->tickCount(), ticksBefore) << what;
            ticksBefore = section.dateAxis()->tickCount();
        }
        EXPECT_EQ(ticksBefore, TrendChartScale::kMaxTicks) << c.name;
    }
    QLocale::setDefault(saved);
}

// Keeps one section through changes of width and font. The tick count must depend on the present
// state alone, so going back to an earlier width or font has to bring the earlier count back.
TEST(TrendChartSectionTest, DateLabelsFollowTheWidthAndTheFont)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<AnalysisResult> list = scansApart({0, 1200, 2 * 3600});
    TrendChartSection section;
    section.setHistory(list, all(list));
    showAt(section, 1000);
    expectWholeDateLabels(section, "at 1000");
    const int wide = section.dateAxis()->tickCount();

    showAt(section, 430);
    expectWholeDateLabels(section, "narrowed to 430");
    const int narrow = section.dateAxis()->tickCount();
    // Strictly fewer, so the step down to 430 really forces a new choice of ticks and the return
    // to 1000 has something to undo.
    EXPECT_LT(narrow, wide);

    showAt(section, 1000);
    expectWholeDateLabels(section, "widened to 1000");
    EXPECT_EQ(section.dateAxis()->tickCount(), wide);

    // A larger font: the labels grow, and fewer of them fit.
    const QFont font = QApplication::font();
    QFont large = font;
    large.setPointSizeF(font.pointSizeF() * 1.8);
    QApplication::setFont(large);
    showAt(section, 430);
    expectWholeDateLabels(section, "at 430 in a larger font");
    // Equal counts are allowed, because the narrow chart may already be at the minimum of two.
    EXPECT_LE(section.dateAxis()->tickCount(), narrow);
    // The theme's font is asked for after the change, so the axis must have taken up the current
    // font and not kept the one it was built with.
    EXPECT_EQ(section.dateAxis()->labelsFont().pointSizeF(), Theme::font(Theme::TextStyle::caption2).pointSizeF());
    QApplication::setFont(font);
    showAt(section, 430);
    expectWholeDateLabels(section, "at 430 in the usual font again");
    EXPECT_EQ(section.dateAxis()->tickCount(), narrow);
    QLocale::setDefault(saved);
}
