/*
 * Works out the range, ticks and labels of a date axis and a byte axis. Each tries candidates in a
 * fixed order and takes the first whose labels all differ; the date axis can also ask the caller
 * whether they fit. Both read the smallest and largest value directly, so the list must not be
 * empty.
 */
#include "history/TrendChartScale.h"

#include "model/Formatting.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

bool allDistinct(const QStringList& texts)
{
    QSet<QString> seen;
    for (const QString& t : texts) {
        if (seen.contains(t))
            return false;
        seen.insert(t);
    }
    return true;
}

// The date formats from the coarsest to the finest.
QStringList dateFormats(const QLocale& locale)
{
    const QString time = locale.timeFormat(QLocale::ShortFormat);
    return {QStringLiteral("yyyy"), QStringLiteral("MMM yyyy"), QStringLiteral("MMM d"),
            QStringLiteral("MMM d, ") + time, QStringLiteral("MMM d, yyyy HH:mm:ss")};
}

// The first format worth trying for a span: one that can tell the ticks apart.
int firstFormatFor(qint64 spanSecs)
{
    constexpr qint64 day = 24 * 3600;
    // The results are indexes into dateFormats, so the two must change together. A span of 100
    // days gives 1, "MMM yyyy"; one of 10 days gives 2, "MMM d".
    if (spanSecs >= 3 * 365 * day)
        return 0;
    if (spanSecs >= 90 * day)
        return 1;
    if (spanSecs >= 4 * day)
        return 2;
    return 3;
}

}  // namespace

TrendChartScale::DateAxis TrendChartScale::dateAxis(const std::vector<QDateTime>& dates, const QLocale& locale,
                                                    const LabelFit& fits)
{
    const auto [lo, hi] = std::minmax_element(dates.begin(), dates.end());
    DateAxis axis;
    qint64 span = lo->msecsTo(*hi);
    // One date, or several equal ones, would give an axis of no length, so it is padded on both
    // sides.
    if (span <= 0) {
        axis.min = lo->addSecs(-kSingleDatePaddingSecs);
        axis.max = lo->addSecs(kSingleDatePaddingSecs);
    } else {
        // A little room so the first and the last point are not cut by the edge.
        const qint64 margin = std::max<qint64>(1, span / 25);
        axis.min = lo->addMSecs(-margin);
        axis.max = hi->addMSecs(margin);
    }
    span = axis.min.msecsTo(axis.max);
    const QStringList formats = dateFormats(locale);
    // The fallback: two ticks in the coarsest format that tells them apart.
    std::optional<DateAxis> fallback;
    for (int f = firstFormatFor(span / 1000); f < formats.size(); ++f) {
        axis.format = formats[f];
        // More ticks are preferred, and a finer format is tried only when no tick count works in
        // the current one.
        for (int ticks = kMaxTicks; ticks >= 2; --ticks) {
            axis.tickCount = ticks;
            const QStringList labels = dateLabels(axis, locale);
            if (!allDistinct(labels))
                continue;
            // An empty fits function accepts any distinct labels.
            if (!fits || fits(labels))
                return axis;
            if (ticks == 2 && !fallback)
                fallback = axis;
        }
    }
    // Without a fallback the last try is returned: the finest format with two ticks, even if their
    // labels are equal.
    return fallback ? *fallback : axis;
}

bool TrendChartScale::labelsFit(const QStringList& labels, double axisWidth, const LabelWidth& width)
{
    if (labels.isEmpty())
        return true;
    // Each label gets an equal share of the width, less the padding on both sides.
    const double room = axisWidth / double(labels.size()) - 2 * kDateLabelPadding;
    return std::all_of(labels.begin(), labels.end(), [&](const QString& label) { return width(label) <= room; });
}

QStringList TrendChartScale::dateLabels(const DateAxis& axis, const QLocale& locale)
{
    QStringList labels;
    const qint64 from = axis.min.toMSecsSinceEpoch();
    const double step = double(axis.min.msecsTo(axis.max)) / std::max(1, axis.tickCount - 1);
    for (int i = 0; i < axis.tickCount; ++i) {
        // Each tick is computed from the start, not from the previous tick, so rounding errors do
        // not add up.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(from + qint64(std::llround(step * i))).toLocalTime();
        labels << locale.toString(at, axis.format);
    }
    return labels;
}

TrendChartScale::ByteAxis TrendChartScale::byteAxis(const std::vector<qint64>& sizes)
{
    const auto [loIt, hiIt] = std::minmax_element(sizes.begin(), sizes.end());
    long double lo = *loIt, hi = *hiIt;
    // Equal sizes still need a range: 1000 is padded by 100 to 900 to 1100, and 0 by 10.
    if (hi - lo < 1) {
        const long double pad = std::max<long double>(std::fabs(lo) / 10, 10);
        lo -= pad;
        hi += pad;
    } else {
        const long double margin = (hi - lo) / 20;
        lo -= margin;
        hi += margin;
    }
    // The padding must not take sizes that are all zero or more below zero.
    if (*loIt >= 0)
        lo = std::max<long double>(lo, 0);
    constexpr long double limit = std::numeric_limits<qint64>::max();
    lo = std::max(lo, -limit);
    hi = std::min(hi, limit);

    // Round steps (1, 2, 5 times a power of ten bytes), from about a quarter
    // of the range up, until at most kMaxTicks ticks with distinct texts.
    long double step = std::pow(10.0L, std::floor(std::log10(std::max<long double>((hi - lo) / 4, 1))));
    const long double factors[] = {1, 2, 5};
    ByteAxis axis;
    for (int round = 0; round < 200; ++round) {
        for (long double factor : factors) {
            const long double s = step * factor;
            long double first = std::floor(lo / s) * s;
            long double last = std::ceil(hi / s) * s;
            if (last <= first)
                last = first + s;
            // Next to the 64-bit limits the ticks stay inside the sizes' range.
            if (first < -limit)
                first = std::ceil(lo / s) * s;
            if (last > limit)
                last = std::floor(hi / s) * s;
            // Keeping the ticks within the limits can leave less than one step between them, so
            // one step is added on the side that has room.
            if (last - first < s) {
                if (last + s <= limit)
                    last += s;
                else
                    first -= s;
            }
            const long double count = std::round((last - first) / s) + 1;
            if (count > kMaxTicks)
                continue;
            std::vector<std::pair<double, QString>> ticks;
            QStringList texts;
            for (int i = 0; i < int(count); ++i) {
                const long double value = first + s * i;
                // Only values a signed 64-bit count can hold get a label.
                if (value < -limit || value > limit)
                    continue;
                const QString text = formatByteCount(qint64(value));
                ticks.emplace_back(double(value), text);
                texts << text;
            }
            // Neighbouring ticks can be rounded to the same text; a larger step is then tried.
            if (ticks.size() >= 2 && allDistinct(texts)) {
                // Ticks pulled in at the limits may lie inside the data, so the range covers both.
                axis.min = double(std::min(first, lo));
                axis.max = double(std::max(last, hi));
                axis.ticks = std::move(ticks);
                return axis;
            }
        }
        step *= 10;
    }
    // No step worked: the range is returned without ticks.
    axis.min = double(lo);
    axis.max = double(hi);
    return axis;
}
