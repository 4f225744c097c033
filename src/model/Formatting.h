#pragma once

#include <QString>

#include <cstdint>
#include <limits>

// Counts shown on screen: the user's locale with grouping separators, no fraction.
QString formatNumber(qint64 value);

// The byte-count text used everywhere a size is shown (decimal units, 1 KB = 1000 bytes):
// "0 bytes", "1 byte", "999 bytes", "12 KB", "3.4 MB", "1.25 GB", "2.50 TB".
QString formatByteCount(qint64 bytes);

// printf-style formatting of one double, always with a full stop as the decimal
// separator whatever the process locale says ("%.1f seconds").
QString formatC(const char* format, double value);

// "Mm Ss" for a whole number of seconds ("2m 5s"); no hour unit, no padding.
QString formatMinutesSeconds(qint64 seconds);

// Truncates a double towards zero into the signed 64-bit range; NaN gives 0.
qint64 truncateToInt64(double value);

// Additions that stop at the 64-bit limits instead of wrapping.
inline qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 out = 0;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}

inline qint64 saturatingSub(qint64 a, qint64 b)
{
    qint64 out = 0;
    if (__builtin_sub_overflow(a, b, &out))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}
