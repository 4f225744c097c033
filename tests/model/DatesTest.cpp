/*
 * Checks the date helpers around one shared rule: a date outside years 1 to 9999 in UTC becomes
 * distantPast(), the first second of year one. storableDate() applies this to a QDateTime and
 * dateFromUnixTime() to raw seconds and nanoseconds, while parseInternetDate() reads the text form
 * that internetDateText() writes and gives an empty result for anything else.
 */
#include "model/Dates.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

TEST(Dates, DistantPastIsTheFirstSecondOfYearOne)
{
    EXPECT_EQ(distantPast(), QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(internetDateText(distantPast()), "0001-01-01T00:00:00Z");
}

TEST(Dates, StorableDateKeepsYearsOneToNineThousandNineHundredNinetyNine)
{
    const QDateTime first(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc());
    EXPECT_EQ(storableDate(first), first);
    EXPECT_EQ(storableDate(last), last);
    // One millisecond further is year 10000 and one before the first is year 0, so both limits are
    // tested from either side.
    EXPECT_EQ(storableDate(last.addMSecs(1)), distantPast());
    EXPECT_EQ(storableDate(first.addMSecs(-1)), distantPast());
    EXPECT_EQ(storableDate(QDateTime()), distantPast());
    // Another zone is turned into UTC; the year is that of the UTC date.
    const QDateTime zoned(QDate(9999, 12, 31), QTime(23, 30), QTimeZone(-3600));
    // 23:30 at one hour behind UTC is 00:30 UTC on 1 January 10000, which is out of range.
    EXPECT_EQ(storableDate(zoned), distantPast());
    // 01:00 at two hours ahead is 23:00 UTC on the day before; the result has to carry UTC, not
    // the zone it came with.
    EXPECT_EQ(storableDate(QDateTime(QDate(2025, 3, 1), QTime(1, 0), QTimeZone(7200))).offsetFromUtc(), 0);
}

TEST(Dates, FromUnixTimeNeverOverflows)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    struct Case {
        qint64 seconds;
        qint64 nanoseconds;
        const char* text;
    };
    // Fractions are cut, not rounded: 999999999 ns leaves 14:05:09 as it is. Before 1970 the
    // nanoseconds still count forward, so -1 s plus half a second is 23:59:59.5. -62135596800 is
    // the first valid second and gives the same text as the fallback one second below it.
    // Nanoseconds beyond one second do not carry into the date, as the last row shows.
    const Case cases[] = {
        {0, 0, "1970-01-01T00:00:00Z"},
        {1740837909, 999999999, "2025-03-01T14:05:09Z"},
        {-1, 500000000, "1969-12-31T23:59:59Z"},
        {253402300799, 999999999, "9999-12-31T23:59:59Z"},
        {253402300800, 0, "0001-01-01T00:00:00Z"},
        {-62135596800, 0, "0001-01-01T00:00:00Z"},
        {-62135596801, 999999999, "0001-01-01T00:00:00Z"},
        {kMax, kMax, "0001-01-01T00:00:00Z"},
        {kMin, kMin, "0001-01-01T00:00:00Z"},
        {0, kMax, "1970-01-01T00:00:00Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(internetDateText(dateFromUnixTime(c.seconds, c.nanoseconds)), QLatin1StringView(c.text))
            << c.seconds << " " << c.nanoseconds;
    // The text form has no fraction, so the milliseconds are checked here: 1 s and 250000000 ns
    // make 1250 ms.
    EXPECT_EQ(dateFromUnixTime(1, 250000000).toMSecsSinceEpoch(), 1250);
}

TEST(Dates, ParsesOnlyTheWrittenForm)
{
    EXPECT_EQ(parseInternetDate(u"2025-03-01T14:05:09Z"), QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9), QTimeZone::utc()));
    EXPECT_EQ(parseInternetDate(u"0001-01-01T00:00:00Z"), distantPast());
    EXPECT_TRUE(parseInternetDate(u"2024-02-29T23:59:59Z"));
    // Near misses of the one accepted form: missing or extra parts, an offset instead of Z,
    // lower-case letters, fields out of range, a leap second, 29 February in a common year, year
    // 0, a sign or a full-width digit in the year, and a leading space.
    for (const char16_t* bad :
         {u"", u"2025-03-01", u"2025-03-01T14:05:09", u"2025-03-01T14:05:09.000Z", u"2025-03-01T14:05:09+00:00",
          u"2025-03-01 14:05:09Z", u"2025-03-01t14:05:09Z", u"2025-03-01T14:05:09z", u"2023-02-29T00:00:00Z",
          u"2025-13-01T00:00:00Z", u"2025-00-10T00:00:00Z", u"2025-03-32T00:00:00Z", u"2025-03-01T24:00:00Z",
          u"2025-03-01T23:60:00Z", u"2025-03-01T23:59:60Z", u"0000-01-01T00:00:00Z", u"+025-03-01T14:05:09Z",
          u"２025-03-01T14:05:09Z", u" 2025-03-01T14:05:09Z"})
        EXPECT_FALSE(parseInternetDate(bad)) << QString::fromUtf16(bad).toStdString();
}
