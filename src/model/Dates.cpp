/*
 * Keeps dates within the years 0001 to 9999 in UTC and converts them to and from one fixed text
 * form. What falls outside becomes distantPast(), so callers of the date functions get a valid
 * date in any case. Writing passes through storableDate first, which is what lets
 * parseInternetDate read back the text, less the fraction of a second.
 */
#include "model/Dates.h"

#include <QTimeZone>

#include <cstdio>

namespace {
// The first and the last millisecond of the years 0001 to 9999, since 1970.
constexpr qint64 kFirstMSecs = -62135596800000LL;
constexpr qint64 kLastMSecs = 253402300799999LL;
}  // namespace

QDateTime distantPast()
{
    static const QDateTime date(QDate(1, 1, 1), QTime(0, 0, 0), QTimeZone::utc());
    return date;
}

QDateTime storableDate(const QDateTime& date)
{
    if (!date.isValid())
        return distantPast();
    // The range is checked on the instant, not on the local year: 10000-01-01T00:30 at +01:00 is
    // still 9999 in UTC and is kept.
    const qint64 msecs = date.toMSecsSinceEpoch();
    if (msecs < kFirstMSecs || msecs > kLastMSecs)
        return distantPast();
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

QDateTime dateFromUnixTime(qint64 seconds, qint64 nanoseconds)
{
    // Checked before multiplying, so that no value can overflow.
    if (seconds < kFirstMSecs / 1000 - 1 || seconds > kLastMSecs / 1000 + 1)
        return distantPast();
    if (nanoseconds <= -1000000000LL || nanoseconds >= 1000000000LL)
        nanoseconds = 0;
    // The division truncates towards zero: -1 s and 500000000 ns give -1000 + 500 = -500.
    const qint64 msecs = seconds * 1000 + nanoseconds / 1000000;
    if (msecs < kFirstMSecs || msecs > kLastMSecs)
        return distantPast();
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

QString internetDateText(const QDateTime& date)
{
    const QDateTime utc = storableDate(date);
    const QDate d = utc.date();
    const QTime t = utc.time();
    // The year has at most four digits after storableDate, so the text is 20 characters and the
    // terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(), t.hour(),
                  t.minute(), t.second());
    return QString::fromLatin1(text);
}

std::optional<QDateTime> parseInternetDate(QStringView text)
{
    // "YYYY-MM-DDTHH:MM:SSZ"
    static constexpr char kShape[] = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != qsizetype(sizeof kShape - 1))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (kShape[i] == 'd' ? (c < u'0' || c > u'9') : c != char16_t(kShape[i]))
            return std::nullopt;
    }
    // Relies on the loop above having found digits at these positions; four of them at most cannot
    // overflow an int.
    const auto number = [text](qsizetype from, qsizetype length) {
        int v = 0;
        for (qsizetype i = from; i < from + length; ++i)
            v = v * 10 + (text[i].unicode() - u'0');
        return v;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 1 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}
