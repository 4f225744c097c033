#include "HistoryTestSupport.h"

#include "history/ComparisonSheet.h"
#include "history/ScanComparison.h"
#include "model/Formatting.h"
#include "ui/SymbolLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using historytest::scan;

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

AnalysisResult figures(int day, qint64 size, qint64 files, qint64 folders, qint64 depth, const char* path = "/a/W")
{
    AnalysisResult r = scan(QString::fromLatin1(path), day, size, files);
    r.folderCount = folders;
    r.maxDepth = depth;
    return r;
}

}  // namespace

TEST(ScanComparisonTest, TheOlderScanIsBeforeInEitherOrder)
{
    const AnalysisResult older = figures(1, 100, 10, 5, 3), newer = figures(2, 250, 9, 5, 1003);
    for (const auto& [a, b] : {std::pair(&older, &newer), std::pair(&newer, &older)}) {
        const ScanComparison c(*a, *b);
        EXPECT_EQ(c.olderScan().id, older.id);
        EXPECT_EQ(c.newerScan().id, newer.id);
        EXPECT_EQ(c.sizeDifference(), 150);
        EXPECT_EQ(c.fileCountDifference(), -1);
        EXPECT_EQ(c.folderCountDifference(), 0);
        EXPECT_EQ(c.maxDepthDifference(), 1000);
    }
}

TEST(ScanComparisonTest, WithEqualDatesTheSecondIsBefore)
{
    const AnalysisResult first = figures(1, 500, 1, 1, 1), second = figures(1, 200, 1, 1, 1);
    const ScanComparison c(first, second);
    EXPECT_EQ(c.olderScan().id, second.id);
    EXPECT_EQ(c.newerScan().id, first.id);
    EXPECT_EQ(c.sizeDifference(), 300);
}

TEST(ScanComparisonTest, DifferencesOfHandEditedValuesStopAtTheLimits)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max(), min = std::numeric_limits<qint64>::min();
    const AnalysisResult older = figures(1, min, max, -5, max), newer = figures(2, max, min, max, min);
    const ScanComparison c(older, newer);
    EXPECT_EQ(c.sizeDifference(), max);
    EXPECT_EQ(c.fileCountDifference(), min);
    EXPECT_EQ(c.folderCountDifference(), max);
    EXPECT_EQ(c.maxDepthDifference(), min);
    EXPECT_EQ(ScanComparison::change(c.fileCountDifference(), ScanComparison::Format::count).text,
              formatNumber(min));
}

TEST(ScanComparisonTest, ChangeIndicators)
{
    using F = ScanComparison::Format;
    const struct {
        qint64 difference;
        F format;
        const char* symbol;
        QString text;
        const char* color;
    } cases[] = {
        {1, F::count, "arrow.up", QStringLiteral("+") + formatNumber(1), "red"},
        {-1, F::count, "arrow.down", formatNumber(-1), "green"},
        {0, F::count, "", QStringLiteral("\u2014"), "secondary"},
        {0, F::bytes, "", QStringLiteral("\u2014"), "secondary"},
        {-2'500'000, F::bytes, "arrow.down", QStringLiteral("-2.5 MB"), "green"},
        {1200, F::bytes, "arrow.up", QStringLiteral("+1 KB"), "red"},
        {1234, F::plain, "arrow.up", QStringLiteral("+1234"), "red"},
        {-1234, F::plain, "arrow.down", QStringLiteral("-1234"), "green"},
        {1234, F::count, "arrow.up", QStringLiteral("+") + formatNumber(1234), "red"},
    };
    for (const auto& c : cases) {
        const ScanComparison::Change change = ScanComparison::change(c.difference, c.format);
        EXPECT_EQ(change.symbol, QString::fromLatin1(c.symbol)) << c.difference;
        EXPECT_EQ(change.text, c.text) << c.difference;
        EXPECT_EQ(change.colorName, QString::fromLatin1(c.color)) << c.difference;
    }
}

TEST(ComparisonSheetTest, ShowsBothScansAndTheChangesBetween)
{
    const AnalysisResult older = figures(1, 2'000'000, 10, 4, 3, "/a/Old place");
    const AnalysisResult newer = figures(2, 1'000'000, 11, 4, 1003, "/b/New place");
    ComparisonSheet sheet(newer, older);
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(700, 500));
    const auto texts = [&](const char* column, const char* name) {
        QStringList out;
        for (QLabel* l : sheet.findChild<QWidget*>(QString::fromLatin1(column))->findChildren<QLabel*>(QString::fromLatin1(name)))
            out << l->text();
        return out;
    };
    EXPECT_EQ(texts("comparisonBefore", "comparisonName"), QStringList{"Old place"});
    EXPECT_EQ(texts("comparisonAfter", "comparisonName"), QStringList{"New place"});
    EXPECT_EQ(texts("comparisonBefore", "comparisonValue"), (QStringList{"2.0 MB", "10", "4", "3"}));
    EXPECT_EQ(texts("comparisonAfter", "comparisonValue"), (QStringList{"1.0 MB", "11", "4", "1003"}));
    EXPECT_EQ(texts("comparisonChange", "comparisonChangeText"),
              (QStringList{"-1.0 MB", "+1", QStringLiteral("\u2014"), "+1000"}));
    QStringList arrows;
    for (SymbolLabel* s : sheet.findChildren<SymbolLabel*>(QStringLiteral("comparisonArrow")))
        arrows << s->symbol();
    EXPECT_EQ(arrows, (QStringList{"arrow.down", "arrow.up", "arrow.up"}));
}

TEST(ComparisonSheetTest, ReturnPressesDone)
{
    const AnalysisResult a = figures(1, 1, 1, 1, 1), b = figures(2, 2, 2, 2, 2);
    ComparisonSheet sheet(a, b);
    QSignalSpy finished(&sheet, &QDialog::finished);
    sheet.show();
    EXPECT_TRUE(sheet.doneButton()->isDefault());
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(sheet.isVisible());
}
