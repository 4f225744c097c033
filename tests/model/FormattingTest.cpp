/*
 * Checks number formatting and overflow-proof arithmetic. formatNumber() follows the default
 * QLocale, whereas formatC() must ignore the C locale of the process and keep a dot as decimal
 * separator. formatByteCount() picks decimal units, and the saturating helpers stop at the qint64
 * limits instead of wrapping. Tests that switch a process-wide locale save the old one first and
 * restore it at the end.
 */
#include "model/Formatting.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

TEST(FormatNumber, GroupsByLocale)
{
    // Copies the current default locale, to be restored on the last line; the EXPECT checks
    // between do not leave the function when they fail.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatNumber(0), "0");
    EXPECT_EQ(formatNumber(999), "999");
    EXPECT_EQ(formatNumber(1000), "1,000");
    EXPECT_EQ(formatNumber(-1234567), "-1,234,567");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatNumber(1234567), "1.234.567");
    QLocale::setDefault(saved);
}

TEST(FormatC, IgnoresProcessLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because the next setlocale() call may overwrite the buffer it points
    // to.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; then C stays
    // German would write "12,3" here if the C locale reached the output.
    EXPECT_EQ(formatC("%.1f seconds", 12.34), "12.3 seconds");
    EXPECT_EQ(formatC("%.0f ms", 249.6), "250 ms");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatC, RoundsAsPrintfDoes)
{
    // Nearest value; an exact tie goes to the even digit, as the C library's printf does.
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // 0.5 and 2.5 are exact ties and go to 0 and 2. 0.35 and 2.675 only look like ties: the
    // nearest doubles lie slightly below, so they round down. The last row needs about 200 digits,
    // which a small fixed buffer would cut off.
    const Case cases[] = {
        {"%.0fs", 0.5, "0s"},       {"%.0fs", 1.5, "2s"},           {"%.0fs", 2.5, "2s"},
        {"%.0fs", 2.5000001, "3s"}, {"%.0f ms", 12.5, "12 ms"},     {"%.1f seconds", 1.25, "1.2 seconds"},
        {"%.1f seconds", 1.75, "1.8 seconds"}, {"%.1f%%", 12.25, "12.2%"}, {"%.1f%%", 0.35, "0.3%"},
        {"%.2f GB", 2.675, "2.67 GB"}, {"%.0f", -2.5, "-2"},
        {"%.0f", 1e200, "99999999999999996973312221251036165947450327545502362648241750950346848435554075534196338404706251868027512415973882408182135734368278484639385041047239877871023591066789981811181813306167128854888448"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatC(c.format, c.value), QLatin1StringView(c.text)) << c.format << " " << c.value;
}

TEST(FormatByteCount, DecimalUnits)
{
    struct Case {
        qint64 bytes;
        const char* text;
    };
    // Units step by 1000, with no decimals for KB, one for MB and two from GB on. Rounding can
    // lift a value into the next unit: 999500 would be 1000 KB and so becomes "1.0 MB". The
    // smallest qint64 is included because its positive counterpart does not fit the type.
    const Case cases[] = {
        {0, "0 bytes"},          {1, "1 byte"},           {999, "999 bytes"},     {1000, "1 KB"},
        {1499, "1 KB"},          {999499, "999 KB"},      {999500, "1.0 MB"},     {1500000, "1.5 MB"},
        {999950000, "1.00 GB"},  {1250000000, "1.25 GB"}, {2500000000000, "2.50 TB"}, {-1500, "-2 KB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},  {std::numeric_limits<qint64>::min(), "-9.22 EB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatByteCount(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(Saturating, StopsAtTheLimits)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    EXPECT_EQ(saturatingAdd(max, 1), max);
    EXPECT_EQ(saturatingAdd(min, -1), min);
    EXPECT_EQ(saturatingAdd(2, 3), 5);
    EXPECT_EQ(saturatingSub(min, 1), min);
    // Subtracting a negative number can overflow upwards, so both limits matter for each
    // operation.
    EXPECT_EQ(saturatingSub(max, -1), max);
    // Converting a double that is out of range to an integer is undefined in C++, so the value has
    // to be limited before the cast; NaN has no nearest limit and becomes 0.
    EXPECT_EQ(truncateToInt64(1e300), max);
    EXPECT_EQ(truncateToInt64(-1e300), min);
    EXPECT_EQ(truncateToInt64(std::nan("")), 0);
}
