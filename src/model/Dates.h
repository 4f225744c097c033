#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// The one fixed date that means "the file system gave no date": 0001-01-01T00:00:00Z.
QDateTime distantPast();

// A date that the JSON form can always write and read back: the distant past
// for an invalid date or one outside the years 0001 to 9999, otherwise the date
// itself in UTC.
QDateTime storableDate(const QDateTime& date);

// A modification time in seconds and nanoseconds since 1970, as the file system
// reports it, turned into a storable date.
QDateTime dateFromUnixTime(qint64 seconds, qint64 nanoseconds);

// The stored and exported text of a date: its storable form in UTC with whole
// seconds, "2025-03-01T14:05:09Z" (a fraction of a second is dropped).
QString internetDateText(const QDateTime& date);

// Reads exactly the form internetDateText writes; anything else (a fraction,
// another zone, a lower-case letter, an impossible day) gives nothing.
std::optional<QDateTime> parseInternetDate(QStringView text);
