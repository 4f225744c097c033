#include "model/Dates.h"

#include <QTimeZone>

QDateTime distantPast()
{
    static const QDateTime date(QDate(1, 1, 1), QTime(0, 0, 0), QTimeZone::utc());
    return date;
}

QDateTime storableDate(const QDateTime& date)
{
    if (!date.isValid())
        return distantPast();
    const QDateTime utc = date.toUTC();
    const int year = utc.date().year();
    if (year < 1 || year > 9999)
        return distantPast();
    return utc;
}

QDateTime dateFromUnixTime(qint64 seconds, qint64 nanoseconds)
{
    // Years 0001..9999 span roughly -62135596800 .. 253402300799 seconds.
    constexpr qint64 kFirst = -62135596800LL;
    constexpr qint64 kLast = 253402300799LL;
    if (seconds < kFirst || seconds > kLast)
        return distantPast();
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000, QTimeZone::utc());
}
