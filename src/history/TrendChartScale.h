#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// The axes of the storage trend chart, worked out from the points so that
// the chart never draws an empty range and never repeats a tick text:
// - dates: a single moment is widened by 12 hours either side; the label
//   format follows the span (years, months, days, or day and time) and the
//   number of ticks drops, or the format grows finer, until every tick reads
//   differently and every label fits whole in the room the axis gives it.
//   The ticks are spread evenly from the first to the last end of the axis,
//   so the first and the last are always labelled;
// - sizes: a single size is widened too; the ticks fall on round byte counts
//   whose byte-count texts all differ ("62 GB", "64 GB" rather than "1.00 GB"
//   three times).
class TrendChartScale
{
public:
    struct DateAxis {
        QDateTime min;
        QDateTime max;
        QString format;
        int tickCount = 2;
    };

    struct ByteAxis {
        double min = 0;
        double max = 1;
        // Each tick's value and its byte-count text, lowest first.
        std::vector<std::pair<double, QString>> ticks;
    };

    // Whether a row of tick labels can be drawn whole.
    using LabelFit = std::function<bool(const QStringList& labels)>;
    // How wide a label is drawn, in points.
    using LabelWidth = std::function<double(const QString& label)>;

    static constexpr qint64 kSingleDatePaddingSecs = 12 * 3600;
    static constexpr int kMaxTicks = 5;
    // The room the chart leaves either side of a date label.
    static constexpr double kDateLabelPadding = 4;

    // `dates` must not be empty. Without `fits` every row of labels fits;
    // when not even two labels fit in any format, the axis has two ticks in
    // the coarsest format whose labels differ.
    static DateAxis dateAxis(const std::vector<QDateTime>& dates, const QLocale& locale = QLocale(),
                             const LabelFit& fits = {});
    // The chart's rule for the labels along a date axis `axisWidth` wide:
    // each of n labels is given an n-th of the width less the padding on
    // either side, and a wider one is cut short.
    static bool labelsFit(const QStringList& labels, double axisWidth, const LabelWidth& width);
    // The label of each tick of `axis`, as the chart writes them.
    static QStringList dateLabels(const DateAxis& axis, const QLocale& locale = QLocale());
    // `sizes` must not be empty.
    static ByteAxis byteAxis(const std::vector<qint64>& sizes);
};
