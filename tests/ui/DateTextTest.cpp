#include "ui/DateText.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Noon and a late evening in local time, so no time zone moves the day.
QDateTime localMoment(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

}  // namespace

TEST(DateText, MediumDateAndShortTimeInTheLocale)
{
    struct Case {
        const char* locale;
        QDateTime date;
        const char* expected;
    };
    const Case cases[] = {
        {"en_US", localMoment(2026, 12, 19, 15, 9), "Dec 19, 2026, 3:09 PM"},
        {"en_US", localMoment(2025, 1, 2, 0, 5), "Jan 2, 2025, 12:05 AM"},
        {"de_DE", localMoment(2026, 12, 19, 15, 9), "19. Dez. 2026, 15:09"},
        {"en_GB", localMoment(2026, 3, 4, 9, 30), "4 Mar 2026, 09:30"},
        // The C locale's short time carries seconds; a short time has none.
        {"C", localMoment(2026, 3, 4, 9, 30), "4 Mar 2026, 09:30"},
    };
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(mediumDateShortTimeText(c.date, locale).toStdString(), c.expected) << c.locale;
    }
}

TEST(DateText, AMomentInAnotherZoneIsShownInLocalTime)
{
    const QDateTime local = localMoment(2026, 6, 1, 12, 0);
    const QDateTime utc = local.toUTC();
    const QLocale locale(QStringLiteral("en_US"));
    EXPECT_EQ(mediumDateShortTimeText(utc, locale), mediumDateShortTimeText(local, locale));
    EXPECT_EQ(mediumDateText(utc, locale).toStdString(), "Jun 1, 2026");
}
