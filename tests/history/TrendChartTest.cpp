#include "HistoryTestSupport.h"

#include "history/TrendChartScale.h"
#include "history/TrendChartSection.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLegend>
#include <QSet>
#include <QSplineSeries>
#include <QScatterSeries>

#include <gtest/gtest.h>

#include <limits>

using historytest::scan;

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

std::vector<const AnalysisResult*> pointers(const std::vector<AnalysisResult>& scans)
{
    std::vector<const AnalysisResult*> out;
    for (const AnalysisResult& s : scans)
        out.push_back(&s);
    return out;
}

std::vector<size_t> all(const std::vector<AnalysisResult>& scans)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < scans.size(); ++i)
        out.push_back(i);
    return out;
}

bool distinct(const QStringList& texts) { return QSet<QString>(texts.begin(), texts.end()).size() == texts.size(); }

}  // namespace

TEST(TrendChartGroupsTest, GroupsFolderScannedTwiceInTheOrderTheyAreListed)
{
    const std::vector<AnalysisResult> list = {
        scan("/a/Music", 9, 1), scan("/a/Work", 8, 2), scan("/a/work", 7, 3), scan("/a/Work", 6, 4),
        scan("/a/Music", 5, 5), scan("/a/Work/", 4, 6), scan("/a/Work", 3, 7),
    };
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
    auto chosen = TrendChartSection::chosenGroup(pointers(list));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->rootPath, QStringLiteral("/a/Work"));
    // Earliest first.
    EXPECT_EQ(chosen->scans.front()->totalSize, 20);
    EXPECT_EQ(chosen->scans.back()->totalSize, 30);

    // The same scans in another order (another sort) draw the other folder,
    // and the same order always draws the same folder.
    std::swap(list[1], list[2]);
    EXPECT_EQ(TrendChartSection::chosenGroup(pointers(list))->rootPath, QStringLiteral("/a/Music"));
    EXPECT_EQ(TrendChartSection::chosenGroup(pointers(list))->rootPath, QStringLiteral("/a/Music"));
}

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

TEST(TrendChartGroupsTest, NoRepeatedFolderDrawsNothing)
{
    const std::vector<AnalysisResult> list = {scan("/a/W", 1, 1), scan("/a/w", 2, 2), scan("/a/W/", 3, 3)};
    EXPECT_FALSE(TrendChartSection::chosenGroup(pointers(list)));
    EXPECT_FALSE(TrendChartSection::chosenGroup({}));
}

TEST(TrendChartGroupsTest, FolderNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/home/a/Work", "Work"}, {"/home/a/Work/", "Work"}, {"/home/a/Work//", "Work"},
        {"/", "/"},               {"//", "/"},               {"relative", "relative"},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(TrendChartSection::folderName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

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
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const qint64 spans[] = {0, 1, 59, 3600, 6 * 3600, 24 * 3600, 36 * 3600, 2 * 86400, 5 * 86400, 40 * 86400,
                            100 * 86400, 400 * 86400, 1200 * 86400, 30LL * 365 * 86400};
    for (qint64 span : spans) {
        const QDateTime from = historytest::kBase;
        const auto axis = TrendChartScale::dateAxis({from, from.addSecs(span)}, locale);
        const QStringList labels = TrendChartScale::dateLabels(axis, locale);
        EXPECT_TRUE(distinct(labels)) << span << " " << labels.join(QStringLiteral(" | ")).toStdString();
        EXPECT_GE(labels.size(), 2) << span;
        EXPECT_LE(axis.min, from);
        EXPECT_GE(axis.max, from.addSecs(span));
    }
}

TEST(TrendChartScaleTest, TheFormatFollowsTheSpan)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QDateTime from = historytest::kBase;
    EXPECT_EQ(TrendChartScale::dateAxis({from, from.addDays(3 * 365 + 30)}, locale).format, QStringLiteral("yyyy"));
    EXPECT_EQ(TrendChartScale::dateAxis({from, from.addDays(200)}, locale).format, QStringLiteral("MMM yyyy"));
    EXPECT_EQ(TrendChartScale::dateAxis({from, from.addDays(20)}, locale).format, QStringLiteral("MMM d"));
    EXPECT_TRUE(TrendChartScale::dateAxis({from, from.addSecs(3 * 3600)}, locale).format.startsWith("MMM d, "));
}

TEST(TrendChartScaleTest, ByteTicksAreRoundDistinctAndCoverTheSizes)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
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
        EXPECT_GE(texts.size(), 2) << what;
        EXPECT_TRUE(distinct(texts)) << what << " " << texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_LT(axis.min, axis.max) << what;
        for (qint64 s : sizes) {
            EXPECT_LE(axis.min, double(s)) << what;
            EXPECT_GE(axis.max, double(s)) << what;
        }
        for (const auto& [value, text] : axis.ticks) {
            EXPECT_GE(value, axis.min) << what;
            EXPECT_LE(value, axis.max) << what;
        }
    }
}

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
    const std::vector<AnalysisResult> list = {scan("/a/Work", 3, 3'000'000'000), scan("/a/Work", 1, 1'000'000'000),
                                              scan("/a/Work", 2, 2'000'000'000)};
    TrendChartSection section;
    section.setHistory(list, all(list));
    EXPECT_FALSE(section.isHidden());
    EXPECT_EQ(section.folderNameText(), QStringLiteral("Work"));
    ASSERT_EQ(section.lineSeries()->count(), 3);
    ASSERT_EQ(section.pointSeries()->count(), 3);
    // In date order.
    EXPECT_EQ(section.lineSeries()->at(0).y(), 1e9);
    EXPECT_EQ(section.lineSeries()->at(2).y(), 3e9);
    EXPECT_EQ(section.chartView()->height(), TrendChartSection::kChartHeight);

    EXPECT_FALSE(section.chart()->legend()->isVisible());
    EXPECT_FALSE(section.chart()->isBackgroundVisible());
    EXPECT_FALSE(section.chart()->isPlotAreaBackgroundVisible());
    EXPECT_GE(section.sizeAxis()->categoriesLabels().size(), 2);
    for (const QString& label : section.sizeAxis()->categoriesLabels())
        EXPECT_TRUE(label.endsWith(QStringLiteral(" GB")) || label.endsWith(QStringLiteral(" MB")) ||
                    label == QStringLiteral("0 bytes"))
            << label.toStdString();
    EXPECT_EQ(section.lineSeries()->pen().color(), Theme::color(QStringLiteral("green")));
    EXPECT_EQ(section.dateAxis()->labelsFont().pointSizeF(), Theme::font(Theme::TextStyle::caption2).pointSizeF());
}

TEST(TrendChartSectionTest, TwoScansOfOneDayStillDrawARange)
{
    const std::vector<AnalysisResult> list = {scan("/a/Work", 1, 500), scan("/a/Work", 1, 500)};
    TrendChartSection section;
    section.setHistory(list, all(list));
    EXPECT_LT(section.dateAxis()->min(), section.dateAxis()->max());
    EXPECT_LT(section.sizeAxis()->min(), section.sizeAxis()->max());
    EXPECT_GE(section.sizeAxis()->categoriesLabels().size(), 2);
}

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
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x28, 0x28, 0x28));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_EQ(section.dateAxis()->labelsColor(), Theme::secondary());
    EXPECT_EQ(section.lineSeries()->pen().color(), Theme::color(QStringLiteral("green"), Theme::Appearance::dark));
    QApplication::setPalette(saved);
}
