#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// A moment written in the medium date style and the short time style of a
// locale, in local time: "Dec 19, 2026, 3:09 AM" in US English,
// "19. Dez. 2026, 03:09" in German. The medium date is the locale's long date
// without the weekday and with the month abbreviated.
QString mediumDateShortTimeText(const QDateTime& date, const QLocale& locale = QLocale());

// Only the medium date of `date` in local time: "Dec 19, 2026".
QString mediumDateText(const QDateTime& date, const QLocale& locale = QLocale());
