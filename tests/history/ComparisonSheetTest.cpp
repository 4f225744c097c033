/*
 * Checks the comparison of two scans at two levels: ScanComparison, which orders the pair by date
 * and turns newer minus older into differences and change indicators, and ComparisonSheet, the
 * dialog that lays these out in three columns. The inputs are built by figures(), whose day
 * argument decides which scan is older. The dialog tests reach the widgets through their object
 * names, so those names, and the order of the labels within a column, are part of what is being
 * checked.
 */
#include "HistoryTestSupport.h"

#include "history/ComparisonSheet.h"
#include "history/ScanComparison.h"
#include "model/Formatting.h"
#include "ui/ElidingLabel.h"
#include "ui/SymbolLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using historytest::scan;

// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the global
// namespace with QString. In the anonymous namespace below it would not be found, and failures
// would not print as plain text.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Adds the two figures that scan() takes no argument for. The path goes through fromLatin1, so it
// must stay within Latin-1.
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
    // Running both argument orders shows that the dates, not the positions, decide which scan is
    // older. The differences are newer minus older either way: 250 - 100 = 150, 9 - 10 = -1 and
    // 1003 - 3 = 1000.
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
    // Both scans fall on day 1, so only the argument position can break the tie. The second counts
    // as older, giving 500 - 200 = 300; the opposite choice would give -300.
    const AnalysisResult first = figures(1, 500, 1, 1, 1), second = figures(1, 200, 1, 1, 1);
    const ScanComparison c(first, second);
    EXPECT_EQ(c.olderScan().id, second.id);
    EXPECT_EQ(c.newerScan().id, first.id);
    EXPECT_EQ(c.sizeDifference(), 300);
}

TEST(ScanComparisonTest, DifferencesOfHandEditedValuesStopAtTheLimits)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max(), min = std::numeric_limits<qint64>::min();
    // Each pair leaves the range of qint64 when subtracted, which is undefined behaviour for
    // signed integers, so the result has to be clamped. For the folders, max - (-5) is five past
    // the top and stays at max; for the files, min - max stays at min.
    const AnalysisResult older = figures(1, min, max, -5, max), newer = figures(2, max, min, max, min);
    const ScanComparison c(older, newer);
    EXPECT_EQ(c.sizeDifference(), max);
    EXPECT_EQ(c.fileCountDifference(), min);
    EXPECT_EQ(c.folderCountDifference(), max);
    EXPECT_EQ(c.maxDepthDifference(), min);
    // The smallest qint64 has no positive counterpart, so the text must be formed without negating
    // the value.
    EXPECT_EQ(ScanComparison::change(c.fileCountDifference(), ScanComparison::Format::count).text,
              formatNumber(min));
}

TEST(ScanComparisonTest, ChangeIndicators)
{
    using F = ScanComparison::Format;
    // Growth is red with an up arrow and an explicit plus; shrinkage is green with a down arrow.
    // Zero has no symbol and shows a dash in every format tried. Bytes use decimal units, so 1200
    // reads as +1 KB, while plain leaves 1234 without the locale's grouping that count may add.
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
    // The newer scan is passed first, so the Before column is right only if the sheet orders the
    // pair by date.
    ComparisonSheet sheet(newer, older);
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(700, 500));
    // Returns the texts in the order findChildren meets the labels. The expected lists below rely
    // on that order being size, files, folders, depth.
    const auto texts = [&](const char* column, const char* name) {
        QStringList out;
        for (QLabel* l : sheet.findChild<QWidget*>(QString::fromLatin1(column))->findChildren<QLabel*>(QString::fromLatin1(name)))
            out << l->text();
        return out;
    };
    const auto name = [&](const char* column) {
        return sheet.findChild<QWidget*>(QString::fromLatin1(column))
            ->findChild<ElidingLabel*>(QStringLiteral("comparisonName"))
            ->text();
    };
    EXPECT_EQ(name("comparisonBefore"), QStringLiteral("Old place"));
    EXPECT_EQ(name("comparisonAfter"), QStringLiteral("New place"));
    EXPECT_EQ(texts("comparisonBefore", "comparisonValue"), (QStringList{"2.0 MB", "10", "4", "3"}));
    EXPECT_EQ(texts("comparisonAfter", "comparisonValue"), (QStringList{"1.0 MB", "11", "4", "1003"}));
    // The rows are 1,000,000 - 2,000,000 bytes, 11 - 10, 4 - 4 and 1003 - 3. The last one has no
    // digit grouping, unlike a count.
    EXPECT_EQ(texts("comparisonChange", "comparisonChangeText"),
              (QStringList{"-1.0 MB", "+1", QStringLiteral("\u2014"), "+1000"}));
    QStringList arrows;
    for (SymbolLabel* s : sheet.findChildren<SymbolLabel*>(QStringLiteral("comparisonArrow")))
        arrows << s->symbol();
    // Four rows yield three arrows, because the unchanged folder count has none.
    EXPECT_EQ(arrows, (QStringList{"arrow.down", "arrow.up", "arrow.up"}));
}

TEST(ComparisonSheetTest, ReturnPressesDone)
{
    const AnalysisResult a = figures(1, 1, 1, 1, 1), b = figures(2, 2, 2, 2, 2);
    ComparisonSheet sheet(a, b);
    // The key goes to the dialog itself, not to the button, so it closes only because QDialog
    // clicks its default button on Return. The spy has to be connected before that happens.
    QSignalSpy finished(&sheet, &QDialog::finished);
    sheet.show();
    EXPECT_TRUE(sheet.doneButton()->isDefault());
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(sheet.isVisible());
}

TEST(ComparisonSheetTest, LongNamesEllipsizeAndKeepTheColumnsAndRowsInLine)
{
    // A name of 255 characters without a space, beside a short one and beside
    // a long one with spaces (which once wrapped).
    const QString longName = QString(120, QLatin1Char('a')) + QStringLiteral("MIDDLE") + QString(129, QLatin1Char('z'));
    // Trimming drops the space after word39, so the name ends in a visible character for the check
    // of the last character below.
    QString spaced;
    for (int i = 0; i < 40; ++i)
        spaced += QStringLiteral("word%1 ").arg(i);
    const struct {
        const char* name;
        QString older, newer;
    } cases[] = {
        {"long before, short after", longName, QStringLiteral("short")},
        {"short before, long after", QStringLiteral("short"), longName},
        {"long beside a long one with spaces", longName, spaced.trimmed()},
    };
    for (const auto& c : cases) {
        // The temporary string lives until the end of the full expression, and figures() copies
        // the characters before that, so passing c_str() leaves no dangling pointer.
        const AnalysisResult older = figures(1, 2'000'000, 10, 4, 3, ("/a/" + c.older.toStdString()).c_str());
        const AnalysisResult newer = figures(2, 1'000'000, 11, 4, 1003, ("/b/" + c.newer.toStdString()).c_str());
        ComparisonSheet sheet(older, newer);
        sheet.show();
        // The geometry checked below is settled only once the window has been shown and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        QWidget* before = sheet.findChild<QWidget*>(QStringLiteral("comparisonBefore"));
        QWidget* after = sheet.findChild<QWidget*>(QStringLiteral("comparisonAfter"));
        QWidget* change = sheet.findChild<QWidget*>(QStringLiteral("comparisonChange"));
        // The name's length must not push the columns apart: both sides share the width equally
        // and the middle one keeps its 120 pixels.
        EXPECT_EQ(before->width(), after->width()) << c.name;
        EXPECT_EQ(change->width(), 120) << c.name;
        // All three columns inside the sheet's padding.
        EXPECT_GE(before->geometry().left(), 30) << c.name;
        EXPECT_LE(after->geometry().right(), sheet.width() - 30) << c.name;
        for (QWidget* column : {before, after}) {
            auto* name = column->findChild<ElidingLabel*>(QStringLiteral("comparisonName"));
            EXPECT_LE(name->width(), column->width()) << c.name;
            // Separates the 5-character name from the long ones. The first and last characters
            // must survive around the ellipsis, which holds only when the text is cut in the
            // middle.
            if (name->text().size() > 100) {
                EXPECT_TRUE(name->isElided()) << c.name;
                const QString shown = name->displayedText();
                EXPECT_TRUE(shown.contains(QChar(0x2026))) << c.name;
                EXPECT_EQ(shown.front(), name->text().front()) << c.name;
                EXPECT_EQ(shown.back(), name->text().back()) << c.name;
            }
            EXPECT_EQ(name->height(), name->sizeHint().height()) << c.name << ": one line";
        }
        // Every figure stands level with its change.
        const auto centres = [](QWidget* column, const char* objectName) {
            std::vector<int> out;
            // The labels compared have different parents, so their positions are mapped to the
            // window first. Centres are used because the labels may differ in height.
            for (QWidget* w : column->findChildren<QWidget*>(QString::fromLatin1(objectName)))
                out.push_back(w->mapTo(w->window(), w->rect().center()).y());
            return out;
        };
        const std::vector<int> changes = centres(change, "comparisonChangeText");
        for (QWidget* column : {before, after}) {
            const std::vector<int> values = centres(column, "comparisonValue");
            // Stops here on a mismatch, since the loop indexes both vectors with one counter.
            ASSERT_EQ(values.size(), changes.size()) << c.name;
            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_NEAR(values[i], changes[i], 2) << c.name << ", row " << i;
        }
    }
}
