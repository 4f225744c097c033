#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QVariantAnimation;

// A small painted bar chart: a plot area on a faint rounded background, a
// dashed value grid, axis labels (optionally led by a symbol), bars with
// rounded corners, optional annotations at the bar ends, and a grow-in
// animation. With hover slices on, the pointer's position picks a bar by
// dividing the plot area into equal slices; over the value axis's labels no
// bar is picked.
//
// The geometry is kept in static functions of plain numbers so that it can be
// tested without painting.
class BarChart : public QWidget
{
    Q_OBJECT

public:
    // horizontal: categories from top to bottom, bars grow to the right.
    // vertical: categories from left to right, bars grow upwards.
    enum class Orientation { horizontal, vertical };

    struct Bar {
        QString label;          // the category-axis text
        QString symbol;         // a symbol name drawn before the label, or empty
        QColor symbolColor;     // the symbol's tint
        double value = 0;       // the bar's length in value units
        QColor color;           // the fill (at the bar's end when a gradient is set)
        QColor gradientStart;   // when valid, the fill runs from this at the base to `color`
        double opacity = 1;     // the whole bar's opacity
        QString annotation;     // shown past the bar's end once the chart has grown
    };

    // The value axis: tick positions from 0 up to `domainMax` (the largest tick).
    struct ValueAxis {
        std::vector<double> ticks;
        double domainMax = 1;
    };

    explicit BarChart(Orientation orientation, QWidget* parent = nullptr);
    ~BarChart() override;

    void setBars(std::vector<Bar> bars);
    const std::vector<Bar>& bars() const { return m_bars; }

    // Changes every bar's opacity, easing in and out over `durationMs`
    // (through AnimationSwitch). `opacities` holds one value per bar.
    void setBarOpacities(const std::vector<double>& opacities, int durationMs);
    // The opacity bar `index` is drawn with right now.
    double shownOpacity(int index) const;

    // The tick label text; the byte-count text unless replaced.
    void setValueFormatter(std::function<QString(double)> formatter);
    // How a category label too long for its room is shortened (at the end unless set).
    void setLabelElideMode(Qt::TextElideMode mode);
    // Whether the value ticks must be whole numbers (counts).
    void setIntegralTicks(bool integral);

    // Bars are drawn at zero until the chart has grown; `animateIn` grows them
    // once, easing out over `durationMs` (through AnimationSwitch), and shows
    // the annotations. Later calls do nothing.
    void animateIn(int durationMs);
    bool hasGrown() const { return m_grown; }
    // The share of each bar's length drawn right now (0 before growing, 1 after).
    double growth() const { return m_growth; }

    // When on, moving the pointer over the widget reports the slice under it.
    void setHoverSlices(bool on);
    // Reports the pointer's position inside the widget (x from its leading
    // edge): the slice of the plot area under it; left of the plot area, over
    // the value labels, the pointer picks nothing (reported as -1).
    void hoverAt(double x);
    void hoverLeft();

    // Geometry of the current size and bars, as painted.
    QRectF plotRect() const;
    QRectF barRect(int index) const;
    ValueAxis valueAxis() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // --- pure geometry -------------------------------------------------
    // Ticks 0, s, 2s, ... up to the first multiple of a 1-2-5 step s at or
    // above `maxValue`, at most five intervals. Non-positive or non-finite
    // maxima give the single tick 0 and a domain of 1.
    static ValueAxis niceAxis(double maxValue, bool integral);
    // The slice of `count` equal slices across `width` that `x` falls in:
    // trunc(x / width * count) when that lies in [0, count), else nothing,
    // also when the quotient is not finite. Never converts an out-of-range
    // double to an integer.
    static std::optional<int> sliceIndex(double x, double width, int count);
    // The rectangle of bar `index` of `count` inside `plot`, its length being
    // `value` / `domainMax` of the plot's extent less `reservedEnd` (room kept
    // for annotations), times `growth`. Lengths are clamped to [0, extent].
    static QRectF barGeometry(const QRectF& plot, Orientation orientation, int index, int count, double value,
                              double domainMax, double reservedEnd, double growth);
    // Every how many slots a category label is drawn under vertical bars so
    // that labels `labelWidth` wide never overlap in slots `slotWidth` wide.
    static int labelStride(double labelWidth, double slotWidth);
    // A category label that may be drawn: its bar's index and its left edge.
    struct PlacedLabel {
        int index;
        double left;
    };
    // Which labels of vertical bars are drawn, and where: every `stride`th
    // label, centred on `centres[i]` and shifted inwards to stay within
    // [minX, maxX]; a label that would come closer than the label gap to the
    // one drawn before it is left out, so no two labels ever touch.
    static std::vector<PlacedLabel> placeLabels(const std::vector<double>& centres, const std::vector<double>& widths,
                                                int stride, double minX, double maxX);
    // The position of `value` along the value axis, measured from the plot's base.
    static double valueOffset(double value, double domainMax, double extent);

signals:
    // The bar slice under the pointer changed; -1 when the pointer left or
    // is over the value labels. Positions past the plot's trailing edge
    // report nothing.
    void hoveredSliceChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Metrics {
        QRectF plot;
        double reservedEnd = 0;
        ValueAxis axis;
    };
    Metrics metrics() const;
    QFont axisFont() const;
    QFont labelFont() const;
    QFont annotationFont() const;
    double categoryLabelWidth() const;
    double valueLabelWidth(const ValueAxis& axis) const;
    double maxAnnotationExtent() const;
    QString valueText(double value) const;
    static void drawSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color);

    // A bar's colours as the shared look knows them, so that they follow a
    // switch between light and dark.
    struct BarColors {
        ThemeColor color;
        ThemeColor gradientStart;
        ThemeColor symbolColor;
    };

    Orientation m_orientation;
    std::vector<Bar> m_bars;
    std::vector<BarColors> m_colors;
    std::function<QString(double)> m_formatter;
    bool m_integral = false;
    Qt::TextElideMode m_labelElide = Qt::ElideRight;
    bool m_grown = false;
    double m_growth = 0;
    bool m_hoverSlices = false;
    QVariantAnimation* m_animation = nullptr;
    std::vector<double> m_fadeFrom;  // opacities at the start of a fade, one per bar
    double m_fade = 1;               // progress of the fade, 0..1
    QVariantAnimation* m_fadeAnimation = nullptr;
};
