#include "ui/DateText.h"

#include <QRegularExpression>

namespace {

QString mediumDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The weekday and whatever joins it to the rest ("dddd, " or ", dddd").
    static const QRegularExpression weekday(QStringLiteral(R"re(\s*[,،]?\s*d{4}\s*[,،]?\s*)re"));
    format.replace(weekday, QStringLiteral(" "));
    format = format.trimmed();
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format;
}

// The locale's short time, hours and minutes: some locales' short format
// (the C locale's "HH:mm:ss") carries seconds, which a short time never shows.
QString shortTimeFormat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral(R"re([:.,]?s{1,2}(\.z+)?)re"));
    format.remove(seconds);
    return format.trimmed();
}

}  // namespace

QString mediumDateText(const QDateTime& date, const QLocale& locale)
{
    return locale.toString(date.toLocalTime().date(), mediumDateFormat(locale));
}

QString mediumDateShortTimeText(const QDateTime& date, const QLocale& locale)
{
    const QDateTime local = date.toLocalTime();
    return locale.toString(local.date(), mediumDateFormat(locale)) + QStringLiteral(", ")
        + locale.toString(local.time(), shortTimeFormat(locale));
}
