/*
 * Draws a bar chart, horizontal or vertical, with a value grid, annotations and category labels,
 * and reports which slice the pointer is over. metrics() works out the axis and plot area from the
 * bars, fonts and widget size on each call; painting, barRect() and hovering all go through it, so
 * they agree. The geometry functions work on the numbers they are given and keep no state. Two
 * animations feed the painting: m_growth scales the bar lengths and m_fade blends old opacities
 * into new ones.
 */
#include "ui/BarChart.h"

#include "model/Formatting.h"
#include "ui/AnimationSwitch.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEasingCurve>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kAnnotationGap = 8;
constexpr double kSymbolGap = 4;
constexpr double kAxisGap = 6;
constexpr double kBarShare = 0.62;  // of a bar's slot
constexpr double kMaxHorizontalThickness = 22;
constexpr double kMaxVerticalThickness = 44;
// Caps the intervals, not the ticks: with the one at 0 an axis can have 13.
constexpr int kMaxTicks = 12;
constexpr double kLabelGap = 6;  // between neighbouring category labels

// Non-finite input must be caught first, because std::clamp returns NaN for NaN. Infinity becomes
// 0 as well, not 1.
double clamp01(double v)
{
    if (!std::isfinite(v))
        return 0;
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

BarChart::BarChart(Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    // Without the hover attribute Qt does not repaint the chart each time the pointer enters or
    // leaves.
    setAttribute(Qt::WA_Hover, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

BarChart::~BarChart() = default;

void BarChart::setBars(std::vector<Bar> bars)
{
    m_bars = std::move(bars);
    // m_colors runs parallel to m_bars, and paintEvent() reads both with the same index, so the
    // two must be rebuilt together. The colours are resolved only when painted.
    m_colors.clear();
    m_colors.reserve(m_bars.size());
    for (const Bar& b : m_bars)
        m_colors.push_back({ThemeColor(b.color), ThemeColor(b.gradientStart), ThemeColor(b.symbolColor)});
    // A fade in progress belongs to the old bars. Ending it with m_fade at 1 makes shownOpacity()
    // ignore the start values kept for them.
    if (m_fadeAnimation)
        m_fadeAnimation->stop();
    m_fade = 1;
    updateGeometry();
    update();
}

// Fades from the opacities on show now to the given ones by running m_fade from 0 to 1. Bars
// beyond the end of `opacities` keep their target, and surplus entries are ignored.
void BarChart::setBarOpacities(const std::vector<double>& opacities, int durationMs)
{
    std::vector<double> from;
    from.reserve(m_bars.size());
    for (size_t i = 0; i < m_bars.size(); ++i) {
        // Must be read before the bar's target is overwritten below, and before m_fade is reset: a
        // call in the middle of a fade then starts from the blended value on screen.
        from.push_back(shownOpacity(int(i)));
        if (i < opacities.size())
            m_bars[i].opacity = opacities[i];
    }
    const int duration = AnimationSwitch::duration(durationMs);
    if (!m_fadeAnimation) {
        m_fadeAnimation = new QVariantAnimation(this);
        m_fadeAnimation->setStartValue(0.0);
        m_fadeAnimation->setEndValue(1.0);
        m_fadeAnimation->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_fade = v.toDouble();
            update();
        });
    }
    m_fadeAnimation->stop();
    m_fadeFrom = std::move(from);
    // A hidden chart takes the new opacities at once, as it does when animations are off.
    if (duration <= 0 || !isVisible()) {
        m_fade = 1;
        update();
        return;
    }
    m_fade = 0;
    m_fadeAnimation->setDuration(duration);
    m_fadeAnimation->start();
}

double BarChart::shownOpacity(int index) const
{
    if (index < 0 || index >= int(m_bars.size()))
        return 0;
    const double to = clamp01(m_bars[size_t(index)].opacity);
    if (m_fade >= 1 || size_t(index) >= m_fadeFrom.size())
        return to;
    return m_fadeFrom[size_t(index)] + (to - m_fadeFrom[size_t(index)]) * m_fade;
}

void BarChart::setValueFormatter(std::function<QString(double)> formatter)
{
    m_formatter = std::move(formatter);
    update();
}

void BarChart::setLabelElideMode(Qt::TextElideMode mode)
{
    m_labelElide = mode;
    update();
}

void BarChart::setIntegralTicks(bool integral)
{
    m_integral = integral;
    update();
}

// Grows the bars from zero length. m_grown makes later calls return at once, and it also lets
// paintEvent() draw the annotations, which ride on the moving bar ends.
void BarChart::animateIn(int durationMs)
{
    if (m_grown)
        return;
    m_grown = true;
    const int duration = AnimationSwitch::duration(durationMs);
    if (duration <= 0) {
        m_growth = 1;
        update();
        return;
    }
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(duration);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_growth = v.toDouble();
        update();
    });
    // The animation deletes itself when it ends; it is not kept for another run.
    m_animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void BarChart::setHoverSlices(bool on)
{
    m_hoverSlices = on;
    // Without mouse tracking, move events arrive only while a button is held down.
    setMouseTracking(on);
}

// `x` is in widget coordinates. Left of the plot, over the value labels, it reports -1; at or
// beyond the right edge sliceIndex() gives nothing and no signal is sent. The signal repeats on
// each move within the same slice, so receivers must expect unchanged values.
void BarChart::hoverAt(double x)
{
    const QRectF plot = plotRect();
    if (m_bars.empty())
        return;
    if (x < plot.left()) {
        emit hoveredSliceChanged(-1);
        return;
    }
    if (const std::optional<int> slice = sliceIndex(x - plot.left(), plot.width(), int(m_bars.size())))
        emit hoveredSliceChanged(*slice);
}

void BarChart::hoverLeft() { emit hoveredSliceChanged(-1); }

// --- pure geometry ----------------------------------------------------------

BarChart::ValueAxis BarChart::niceAxis(double maxValue, bool integral)
{
    ValueAxis axis;
    // With no positive value there is nothing to scale, and log10 below needs a positive number.
    // The domain of 1 keeps later divisions valid.
    if (!std::isfinite(maxValue) || maxValue <= 0) {
        axis.ticks = {0};
        axis.domainMax = 1;
        return axis;
    }
    // Aims at about five intervals and rounds the step up to 1, 2, 5 or 10 times a power of ten.
    // For a maximum of 730, rough is 146, magnitude 100 and f 1.46, so the step is 200 and the
    // ticks run from 0 to 800.
    const double rough = maxValue / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double f = rough / magnitude;
    double step = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * magnitude;
    // Counts get no fractional ticks: a maximum of 2 would give a step of 0.5, which becomes 1.
    if (integral)
        step = std::max(1.0, std::ceil(step));
    // For an extremely small maximum the power of ten can underflow to 0, leaving no usable step.
    if (!std::isfinite(step) || step <= 0) {
        axis.ticks = {0};
        axis.domainMax = maxValue;
        return axis;
    }
    // The small subtraction absorbs rounding, so a quotient of 3.0000000000000004 yields three
    // intervals, not four.
    const double intervals = std::min(std::ceil(maxValue / step - 1e-9), double(kMaxTicks));
    for (int i = 0; i <= int(intervals); ++i) {
        const double tick = step * i;
        // Near the largest double the last multiple can overflow; the axis then ends at the tick
        // before it.
        if (!std::isfinite(tick))
            break;
        axis.ticks.push_back(tick);
    }
    // The last tick can lie below the maximum when the ticks were capped or cut short, so the
    // domain is widened to hold the largest bar.
    axis.domainMax = std::max(axis.ticks.back(), maxValue);
    return axis;
}

// Maps a position inside the plot to a bar's slot: x 125 in a width of 300 with 6 bars gives 2.5,
// hence slice 2. x equal to the width gives nothing.
std::optional<int> BarChart::sliceIndex(double x, double width, int count)
{
    if (count <= 0)
        return std::nullopt;
    const double raw = x / width * double(count);
    // Also covers a zero width, where the division gives infinity or NaN.
    if (!std::isfinite(raw))
        return std::nullopt;
    // Truncation goes towards zero, so an x less than one slot below 0 still gives slice 0;
    // hoverAt() deals with positions left of the plot before calling.
    const double slice = std::trunc(raw);
    if (slice < 0 || slice >= double(count))
        return std::nullopt;
    return int(slice);
}

// Tells how many slots one label needs, gap included: a label 50 wide on slots of 20 gives 56 / 20
// = 2.8, so every third bar is labelled.
int BarChart::labelStride(double labelWidth, double slotWidth)
{
    if (!std::isfinite(labelWidth) || labelWidth <= 0)
        return 1;
    // With no slot width the stride is made so large that, for fewer bars than that, only the
    // first label remains.
    if (!std::isfinite(slotWidth) || slotWidth <= 0)
        return 1'000'000;
    const double stride = std::ceil((labelWidth + kLabelGap) / slotWidth);
    // The limit is tested on the double, since converting one too large for an int is undefined.
    return stride >= 1'000'000 ? 1'000'000 : std::max(1, int(stride));
}

// Places labels greedily from left to right, taking every stride-th one and dropping those that
// would come too close to the last one placed. With minX 0, centres 10 and 40 and widths of 30,
// the first is shifted from -5 to 0 and ends at 30; the second would start at 25, short of the
// required 36, and is left out.
std::vector<BarChart::PlacedLabel> BarChart::placeLabels(const std::vector<double>& centres,
                                                        const std::vector<double>& widths, int stride, double minX,
                                                        double maxX)
{
    std::vector<PlacedLabel> placed;
    const size_t count = std::min(centres.size(), widths.size());
    stride = std::max(1, stride);
    double lastRight = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < count; i += size_t(stride)) {
        const double w = widths[i];
        if (!std::isfinite(w) || !std::isfinite(centres[i]))
            continue;
        // The inner max keeps the upper bound from falling below minX, which std::clamp requires.
        // A label wider than the whole range starts at minX.
        const double left = std::clamp(centres[i] - w / 2, minX, std::max(minX, maxX - w));
        if (left < lastRight + kLabelGap)
            continue;
        // The index refers to the input lists, so the caller can find the bar although others were
        // skipped.
        placed.push_back({int(i), left});
        lastRight = left + w;
    }
    return placed;
}

// Converts a value to a distance from the axis base: 200 in a domain of 800 over 400 pixels gives
// 100. Negative values stay at the base and values above the domain stop at the full extent.
double BarChart::valueOffset(double value, double domainMax, double extent)
{
    if (!std::isfinite(extent) || extent <= 0 || !std::isfinite(domainMax) || domainMax <= 0)
        return 0;
    return clamp01(value / domainMax) * extent;
}

QRectF BarChart::barGeometry(const QRectF& plot, Orientation orientation, int index, int count, double value,
                             double domainMax, double reservedEnd, double growth)
{
    if (count <= 0 || index < 0 || index >= count || plot.isEmpty())
        return {};
    const bool horizontal = orientation == Orientation::horizontal;
    const double slot = (horizontal ? plot.height() : plot.width()) / count;
    // In a horizontal plot 120 high, 4 bars have slots of 30 and are 18.6 thick; bar 1 starts at
    // 30 + 5.7 = 35.7. The cap stops a few bars in a large plot from becoming slabs.
    const double thickness =
        std::min(slot * kBarShare, horizontal ? kMaxHorizontalThickness : kMaxVerticalThickness);
    // The reserved end leaves room for the annotation beyond the longest bar. paintEvent()
    // subtracts the same amount for the grid; if the two differed, bars would no longer line up
    // with their ticks.
    const double extent = std::max(0.0, (horizontal ? plot.width() : plot.height()) - std::max(0.0, reservedEnd));
    const double length = valueOffset(value, domainMax, extent) * clamp01(growth);
    const double across = slot * index + (slot - thickness) / 2;
    if (horizontal)
        return QRectF(plot.left(), plot.top() + across, length, thickness);
    // Vertical bars grow upwards, so a longer bar moves its top while the bottom stays on the
    // axis.
    return QRectF(plot.left() + across, plot.bottom() - length, thickness, length);
}

// --- layout -----------------------------------------------------------------

QFont BarChart::axisFont() const { return Theme::font(Theme::TextStyle::caption2); }

QFont BarChart::labelFont() const
{
    // Category labels of a horizontal chart are in the caption style, the rest in caption 2.
    if (m_orientation == Orientation::horizontal)
        return Theme::font(Theme::TextStyle::caption);
    return axisFont();
}

QFont BarChart::annotationFont() const { return Theme::font(Theme::TextStyle::caption); }

QString BarChart::valueText(double value) const
{
    // Without a formatter the value is truncated to an integer and shown as a byte count.
    if (m_formatter)
        return m_formatter(value);
    return formatByteCount(truncateToInt64(value));
}

double BarChart::categoryLabelWidth() const
{
    const QFontMetricsF fm(labelFont());
    // Has to match the symbol size used in paintEvent(), or the column would be too narrow for
    // symbol and text.
    const double symbol = Symbols::pixelSizeFor(axisFont());
    double widest = 0;
    for (const Bar& b : m_bars) {
        double w = fm.horizontalAdvance(b.label);
        if (!b.symbol.isEmpty())
            w += symbol + kSymbolGap;
        widest = std::max(widest, w);
    }
    // A label column never takes more than a third of the chart.
    return std::min(widest, width() / 3.0);
}

double BarChart::valueLabelWidth(const ValueAxis& axis) const
{
    const QFontMetricsF fm(axisFont());
    double widest = 0;
    for (double t : axis.ticks)
        widest = std::max(widest, fm.horizontalAdvance(valueText(t)));
    return widest;
}

double BarChart::maxAnnotationExtent() const
{
    const QFontMetricsF fm(annotationFont());
    double widest = 0;
    bool any = false;
    for (const Bar& b : m_bars) {
        if (b.annotation.isEmpty())
            continue;
        any = true;
        widest = std::max(widest, m_orientation == Orientation::horizontal ? fm.horizontalAdvance(b.annotation)
                                                                          : fm.height());
    }
    // With no annotations nothing is reserved and the bars can use the whole plot. A widest text
    // of 40 in a horizontal chart reserves 50.
    return any ? widest + kAnnotationGap + 2 : 0;
}

BarChart::Metrics BarChart::metrics() const
{
    Metrics m;
    double maxValue = 0;
    for (const Bar& b : m_bars) {
        // One infinite or NaN value must not spoil the axis for the other bars.
        if (std::isfinite(b.value))
            maxValue = std::max(maxValue, b.value);
    }
    // The axis comes before the plot area, because the left margin of a vertical chart depends on
    // the width of its tick labels.
    m.axis = niceAxis(maxValue, m_integral);
    m.reservedEnd = maxAnnotationExtent();
    const QFontMetricsF axisFm(axisFont());
    const double axisBand = axisFm.height() + kAxisGap;
    if (m_orientation == Orientation::horizontal) {
        const double left = m_bars.empty() ? 0 : categoryLabelWidth() + kAxisGap;
        m.plot = QRectF(left, 0, std::max(0.0, width() - left), std::max(0.0, height() - axisBand));
    } else {
        const double left = valueLabelWidth(m.axis) + kAxisGap;
        // Half a line is kept free at the top, as a tick label is centred on its grid line and the
        // highest line can lie on the plot's upper edge.
        const double top = axisFm.height() / 2;
        m.plot = QRectF(left, top, std::max(0.0, width() - left), std::max(0.0, height() - axisBand - top));
    }
    return m;
}

QRectF BarChart::plotRect() const { return metrics().plot; }

BarChart::ValueAxis BarChart::valueAxis() const { return metrics().axis; }

QRectF BarChart::barRect(int index) const
{
    if (index < 0 || index >= int(m_bars.size()))
        return {};
    const Metrics m = metrics();
    // Uses the current growth, so the rectangle changes while the bars grow in.
    return barGeometry(m.plot, m_orientation, index, int(m_bars.size()), m_bars[size_t(index)].value,
                       m.axis.domainMax, m.reservedEnd, m_growth);
}

// Repeating the current height lets a layout keep it under the Fixed vertical policy; 200 applies
// only at height 0.
QSize BarChart::sizeHint() const { return {400, height() > 0 ? height() : 200}; }

QSize BarChart::minimumSizeHint() const { return {120, 40}; }

// --- painting ---------------------------------------------------------------

void BarChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Metrics m = metrics();
    const bool horizontal = m_orientation == Orientation::horizontal;
    const QColor text = Theme::primary();
    const QColor secondary = Theme::secondary();

    // Plot area.
    QPainterPath plotPath;
    plotPath.addRoundedRect(m.plot, Theme::kChartRadius, Theme::kChartRadius);
    p.fillPath(plotPath, Theme::withAlpha(secondary, 0.05));

    // Value grid: 0.5 points wide, 4 on 4 (the pattern counts in pen widths).
    const double extent = std::max(0.0, (horizontal ? m.plot.width() : m.plot.height()) - m.reservedEnd);
    QPen gridPen(Theme::withAlpha(secondary, 0.5), 0.5);
    gridPen.setDashPattern({8, 8});
    gridPen.setCapStyle(Qt::FlatCap);
    const QFont axis = axisFont();
    const QFontMetricsF axisFm(axis);
    p.setFont(axis);
    for (double t : m.axis.ticks) {
        const double offset = valueOffset(t, m.axis.domainMax, extent);
        const QString label = valueText(t);
        const double labelWidth = axisFm.horizontalAdvance(label);
        p.setPen(gridPen);
        if (horizontal) {
            const double x = m.plot.left() + offset;
            p.drawLine(QPointF(x, m.plot.top()), QPointF(x, m.plot.bottom()));
            // Labels at either end are pushed inwards so that they stay within the widget.
            const double lx = std::clamp(x - labelWidth / 2, 0.0, std::max(0.0, width() - labelWidth));
            p.setPen(secondary);
            p.drawText(QRectF(lx, m.plot.bottom() + kAxisGap / 2, labelWidth + 1, axisFm.height()),
                       Qt::AlignLeft | Qt::AlignTop, label);
        } else {
            const double y = m.plot.bottom() - offset;
            p.drawLine(QPointF(m.plot.left(), y), QPointF(m.plot.right(), y));
            p.setPen(secondary);
            p.drawText(QRectF(0, y - axisFm.height() / 2, m.plot.left() - kAxisGap, axisFm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, label);
        }
    }

    // Bars, annotations and category labels.
    const int count = int(m_bars.size());
    const QFont labels = labelFont();
    const QFontMetricsF labelFm(labels);
    const QFont annotations = annotationFont();
    const QFontMetricsF annotationFm(annotations);
    const double symbolSize = Symbols::pixelSizeFor(axis);  // a symbol in the caption 2 size
    // Labels under vertical bars: every stride-th, thinned further wherever
    // two would touch, each as wide as its own text.
    std::vector<QString> shownLabels;
    // -1 marks a bar without a label; placed labels start at 0 or more, because minX is 0.
    std::vector<double> labelLeft(size_t(count), -1);
    if (!horizontal && count > 0) {
        double widest = 0;
        for (const Bar& b : m_bars)
            widest = std::max(widest, labelFm.horizontalAdvance(b.label));
        const double slot = m.plot.width() / count;
        const int stride = labelStride(widest, slot);
        // A label may spread over its stride, but over three slots at most: with a stride of 5 and
        // slots of 20 it is elided to 60.
        const double room = slot * std::min(stride, 3);
        std::vector<double> centres, widths;
        for (int i = 0; i < count; ++i) {
            shownLabels.push_back(labelFm.elidedText(m_bars[size_t(i)].label, m_labelElide, room));
            centres.push_back(m.plot.left() + slot * (i + 0.5));
            // Measured after eliding, so that placement works with the text really drawn.
            widths.push_back(labelFm.horizontalAdvance(shownLabels.back()) + 1);
        }
        for (const PlacedLabel& l : placeLabels(centres, widths, stride, 0, width()))
            labelLeft[size_t(l.index)] = l.left;
    }
    for (int i = 0; i < count; ++i) {
        const Bar& bar = m_bars[size_t(i)];
        const BarColors& colors = m_colors[size_t(i)];
        const QRectF r = barGeometry(m.plot, m_orientation, i, count, bar.value, m.axis.domainMax, m.reservedEnd,
                                     m_growth);
        if (r.width() > 0 && r.height() > 0) {
            // Short bars get a smaller radius, at most half of either side.
            const double radius = std::min({double(Theme::kBarRadius), r.width() / 2, r.height() / 2});
            QPainterPath path;
            path.addRoundedRect(r, radius, radius);
            p.setOpacity(shownOpacity(i));
            if (colors.gradientStart.isValid()) {
                // The gradient runs from the bar's base to its value end: left to right, or bottom
                // to top.
                QLinearGradient g(horizontal ? r.topLeft() : r.bottomLeft(), horizontal ? r.topRight() : r.topLeft());
                g.setColorAt(0, colors.gradientStart.resolve());
                g.setColorAt(1, colors.color.resolve());
                p.fillPath(path, g);
            } else {
                p.fillPath(path, colors.color.resolve());
            }
            // Only the bar fades; its annotation and label are drawn at full opacity.
            p.setOpacity(1);
        }
        if (m_grown && !bar.annotation.isEmpty()) {
            p.setFont(annotations);
            p.setPen(secondary);
            const double aw = annotationFm.horizontalAdvance(bar.annotation);
            if (horizontal) {
                p.drawText(QRectF(r.right() + kAnnotationGap, r.center().y() - annotationFm.height() / 2, aw + 1,
                                  annotationFm.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, bar.annotation);
            } else {
                p.drawText(QRectF(r.center().x() - aw / 2, r.top() - kAnnotationGap - annotationFm.height(), aw + 1,
                                  annotationFm.height()),
                           Qt::AlignHCenter | Qt::AlignBottom, bar.annotation);
            }
        }

        // Category label: symbol, then the text.
        const double slot = (horizontal ? m.plot.height() : m.plot.width()) / count;
        p.setFont(labels);
        p.setPen(text);
        if (horizontal) {
            const double cy = m.plot.top() + slot * (i + 0.5);
            double x = 0;
            // This is the width categoryLabelWidth() gave, so a label cut by the limit of a third
            // is elided here.
            const double column = std::max(0.0, m.plot.left() - kAxisGap);
            if (!bar.symbol.isEmpty()) {
                drawSymbol(p, bar.symbol, QRectF(x, cy - symbolSize / 2, symbolSize, symbolSize),
                           colors.symbolColor.resolve());
                x += symbolSize + kSymbolGap;
            }
            const QString shown = labelFm.elidedText(bar.label, m_labelElide, std::max(0.0, column - x));
            p.drawText(QRectF(x, cy - labelFm.height() / 2, std::max(0.0, column - x) + 1, labelFm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, shown);
        } else if (labelLeft[size_t(i)] >= 0) {
            const QString& shown = shownLabels[size_t(i)];
            const double textWidth = labelFm.horizontalAdvance(shown) + 1;
            const double left = labelLeft[size_t(i)];
            p.setPen(secondary);
            p.drawText(QRectF(left, m.plot.bottom() + kAxisGap / 2, textWidth, labelFm.height()),
                       Qt::AlignHCenter | Qt::AlignTop, shown);
        }
    }
}

void BarChart::drawSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color)
{
    Symbols::paint(painter, rect, name, color.isValid() ? color : Theme::primary());
}

// --- pointer ----------------------------------------------------------------

void BarChart::mouseMoveEvent(QMouseEvent* event)
{
    if (m_hoverSlices)
        hoverAt(event->position().x());
    QWidget::mouseMoveEvent(event);
}

void BarChart::enterEvent(QEnterEvent* event)
{
    // The pointer can enter and then rest, with no move event to report its slice.
    if (m_hoverSlices)
        hoverAt(event->position().x());
    QWidget::enterEvent(event);
}

void BarChart::leaveEvent(QEvent* event)
{
    if (m_hoverSlices)
        hoverLeft();
    QWidget::leaveEvent(event);
}

void BarChart::changeEvent(QEvent* event)
{
    // Repainting is enough, since layout, fonts and colours are all worked out while painting.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
