#include "history/TrendCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

QList<QPointF> TrendCurve::through(const QList<QPointF>& points, int samplesPerSegment)
{
    const qsizetype n = points.size();
    samplesPerSegment = std::max(1, samplesPerSegment);
    // Slopes of the segments; a step between points of one x has none.
    std::vector<double> slope(size_t(std::max<qsizetype>(n - 1, 0)), 0.0);
    std::vector<bool> step(slope.size(), false);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double dx = points[i + 1].x() - points[i].x();
        step[size_t(i)] = !(dx > 0);
        slope[size_t(i)] = step[size_t(i)] ? 0.0 : (points[i + 1].y() - points[i].y()) / dx;
    }
    // Tangents. An end takes its segment's slope; a point beside a step, a
    // peak or a dip is flat; else the weighted harmonic mean, which stays
    // within three times either slope and so keeps each piece monotone.
    std::vector<double> tangent(size_t(n), 0.0);
    for (qsizetype i = 0; i < n; ++i) {
        const bool hasLeft = i > 0 && !step[size_t(i - 1)];
        const bool hasRight = i + 1 < n && !step[size_t(i)];
        const bool stepLeft = i > 0 && step[size_t(i - 1)];
        const bool stepRight = i + 1 < n && step[size_t(i)];
        if (stepLeft || stepRight) {
            tangent[size_t(i)] = 0;
        } else if (hasLeft && hasRight) {
            const double d0 = slope[size_t(i - 1)], d1 = slope[size_t(i)];
            if (d0 * d1 <= 0) {
                tangent[size_t(i)] = 0;
            } else {
                const double h0 = points[i].x() - points[i - 1].x(), h1 = points[i + 1].x() - points[i].x();
                const double w0 = 2 * h1 + h0, w1 = h1 + 2 * h0;
                tangent[size_t(i)] = (w0 + w1) / (w0 / d0 + w1 / d1);
            }
        } else if (hasLeft) {
            tangent[size_t(i)] = slope[size_t(i - 1)];
        } else if (hasRight) {
            tangent[size_t(i)] = slope[size_t(i)];
        }
    }

    QList<QPointF> out;
    if (n == 0)
        return out;
    out.reserve(n + (n - 1) * std::max(0, samplesPerSegment - 1));
    out.append(points[0]);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF a = points[i], b = points[i + 1];
        if (!step[size_t(i)]) {
            const double h = b.x() - a.x();
            const double lo = std::min(a.y(), b.y()), hi = std::max(a.y(), b.y());
            for (int k = 1; k < samplesPerSegment; ++k) {
                const double t = double(k) / samplesPerSegment, t2 = t * t, t3 = t2 * t;
                const double y = (2 * t3 - 3 * t2 + 1) * a.y() + (t3 - 2 * t2 + t) * h * tangent[size_t(i)] +
                                 (-2 * t3 + 3 * t2) * b.y() + (t3 - t2) * h * tangent[size_t(i + 1)];
                // Rounding never carries a sample past the two points.
                out.append(QPointF(a.x() + t * h, std::clamp(y, lo, hi)));
            }
        }
        out.append(b);
    }
    return out;
}
