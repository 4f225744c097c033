/*
 * Picks the largest unit that fits the distance between two dates and words it as past or future.
 * Below a week plain seconds decide; from there on calendar months do, with weeks as the fallback.
 */
#include "ui/RelativeDate.h"

#include <cstdlib>

QString relativeDateText(const QDateTime& date, const QDateTime& now)
{
    // An invalid date on either side gives an empty string.
    if (!date.isValid() || !now.isValid())
        return {};
    const qint64 signedSeconds = date.secsTo(now);
    const bool future = signedSeconds < 0;
    const qint64 seconds = future ? -signedSeconds : signedSeconds;
    constexpr qint64 minute = 60, hour = 60 * minute, day = 24 * hour, week = 7 * day;

    QString text;
    if (seconds < minute) {
        text = QStringLiteral("%1 sec.").arg(seconds);
    } else if (seconds < hour) {
        text = QStringLiteral("%1 min.").arg(seconds / minute);
    } else if (seconds < day) {
        text = QStringLiteral("%1 hr.").arg(seconds / hour);
    } else if (seconds < week) {
        const qint64 days = seconds / day;
        text = days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days);
    } else {
        // Months and years by the calendar, so that 31 days after the 1st is a month.
        const QDate from = (future ? now : date).toUTC().date();
        // The earlier date is always `from`, so the month count is not negative; UTC puts both
        // days on the same calendar.
        const QDate to = (future ? date : now).toUTC().date();
        int months = (to.year() - from.year()) * 12 + (to.month() - from.month());
        // A month counts only once its day is reached: 15 January to 14 March is 2 by month
        // numbers, but 1 in full.
        if (to.day() < from.day())
            --months;
        if (months >= 12)
            text = QStringLiteral("%1 yr.").arg(months / 12);
        else if (months >= 1)
            text = QStringLiteral("%1 mo.").arg(months);
        else
            text = QStringLiteral("%1 wk.").arg(seconds / week);
    }
    return future ? QStringLiteral("in ") + text : text + QStringLiteral(" ago");
}
