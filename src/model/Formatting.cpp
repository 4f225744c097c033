#include "model/Formatting.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <locale.h>
#include <vector>

QString formatNumber(qint64 value)
{
    // A fresh locale object per call: no shared state, callable from any thread.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = locale.toString(qlonglong(value));
    if (text.isEmpty())
        text = QString::number(value);
    return text;
}

QString formatC(const char* format, double value)
{
    // The C library's printf under the "C" locale, set for this thread only:
    // a full stop as the decimal separator whatever LC_NUMERIC says, and the
    // C library's rounding (an exact tie goes to the even digit: 2.5 gives 2,
    // 1.25 gives 1.2), which Qt's own asprintf does not follow.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = ::uselocale(cLocale);
    char buffer[128];
    int length = std::snprintf(buffer, sizeof buffer, format, value);
    QString text;
    if (length >= 0 && size_t(length) < sizeof buffer) {
        text = QString::fromLatin1(buffer, length);
    } else if (length >= 0) {
        // Very large magnitudes print every digit.
        std::vector<char> big(size_t(length) + 1);
        length = std::snprintf(big.data(), big.size(), format, value);
        text = QString::fromLatin1(big.data(), qMax(length, 0));
    }
    ::uselocale(previous);
    return text;
}

qint64 truncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kMax = 9223372036854775807.0;  // rounds to 2^63
    if (value >= kMax)
        return std::numeric_limits<qint64>::max();
    if (value <= -kMax)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

QString formatMinutesSeconds(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds - minutes * 60;
    return QString::number(minutes) + QStringLiteral("m ") + QString::number(rest) + QStringLiteral("s");
}

QString formatByteCount(qint64 bytes)
{
    // Magnitude without overflow for the most negative value.
    const bool negative = bytes < 0;
    const double magnitude = negative ? -double(bytes) : double(bytes);
    const QString sign = negative ? QStringLiteral("-") : QString();
    if (magnitude < 1000.0) {
        const qint64 whole = negative ? -bytes : bytes;
        return sign + QString::number(whole) + (whole == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    }
    struct Unit {
        double scale;
        const char* format;
    };
    static constexpr Unit kUnits[] = {
        {1e3, "%.0f KB"}, {1e6, "%.1f MB"}, {1e9, "%.2f GB"}, {1e12, "%.2f TB"}, {1e15, "%.2f PB"}, {1e18, "%.2f EB"},
    };
    // Pick the largest unit whose rounded value stays below 1000 of it.
    for (size_t i = 0; i < std::size(kUnits); ++i) {
        const double v = magnitude / kUnits[i].scale;
        const bool last = i + 1 == std::size(kUnits);
        const QString text = formatC(kUnits[i].format, v);
        if (last || text.section(QLatin1Char(' '), 0, 0).toDouble() < 1000.0)
            return sign + text;
    }
    return sign + formatC("%.2f EB", magnitude / 1e18);
}
