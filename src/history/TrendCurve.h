#pragma once

#include <QList>
#include <QPointF>

// The storage trend's line: a smooth curve through every point, in the given
// order, that never leaves the range of the two points it joins, so it
// neither overshoots a scan nor dips below the smallest one. Between points
// of distinct x it is a monotone cubic (Fritsch-Carlson tangents: zero at a
// peak or a dip, the weighted harmonic mean of the neighbouring slopes
// otherwise); points of one x are joined by a straight step.
class TrendCurve
{
public:
    static constexpr int kSamplesPerSegment = 24;

    // The polyline that draws the curve: the points themselves, in order, and
    // between each two of distinct x, kSamplesPerSegment - 1 points of the
    // curve. `points` must be ordered by x (ties in any order).
    static QList<QPointF> through(const QList<QPointF>& points, int samplesPerSegment = kSamplesPerSegment);
};
