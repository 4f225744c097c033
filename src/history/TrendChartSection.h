#pragma once

#include "model/AnalysisResult.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CardFrame;
class ElidingLabel;
class QCategoryAxis;
class QChart;
class QChartView;
class QDateTimeAxis;
class QGraphicsTextItem;
class QLabel;
class QScatterSeries;
class QLineSeries;
class SymbolLabel;

// The storage trend card above the history rows: how the total size of one
// folder went from scan to scan, a green line with a point per scan over the
// scan dates. Of the scans on show it draws the folder of the first listed
// scan whose folder is listed at least twice, so the chart follows the
// search and the sort order; with no such folder it hides. The line passes
// through every point in date order and never leaves the range of the two
// scans it joins (see TrendCurve). The date axis holds as many evenly spread
// labels as fit whole at the chart's width, two at least (the axis's ends),
// worked out again when the width, the font or the appearance changes. The
// chart has no legend, a transparent background and the theme's fonts and
// colours.
class TrendChartSection : public QWidget
{
    Q_OBJECT

public:
    struct Group {
        QString rootPath;
        std::vector<const AnalysisResult*> scans;
    };

    static constexpr int kChartHeight = 150;
    static constexpr int kMarkerSize = 8;

    explicit TrendChartSection(QWidget* parent = nullptr);
    ~TrendChartSection() override;

    // The folders of `history` with two or more scans, in the order in which
    // each folder first appears; each group's scans in the order of `history`.
    static std::vector<Group> groupsWithRepeatScans(const std::vector<const AnalysisResult*>& history);
    // The group drawn: the first of those, its scans sorted by date, earliest
    // first (scans of equal date keep their order). None when no folder repeats.
    static std::optional<Group> chosenGroup(const std::vector<const AnalysisResult*>& history);
    // The last component of a root path; trailing separators are ignored and
    // a path of separators only gives "/".
    static QString folderName(const QString& rootPath);

    // The scans on show: `positions` index into `history`.
    void setHistory(const std::vector<AnalysisResult>& history, const std::vector<size_t>& positions);

    bool hasChart() const { return m_points.size() >= 2; }
    QString folderNameText() const;
    QChart* chart() const { return m_chart; }
    QChartView* chartView() const { return m_view; }
    QDateTimeAxis* dateAxis() const { return m_dates; }
    QCategoryAxis* sizeAxis() const { return m_sizes; }
    QLineSeries* lineSeries() const { return m_line; }
    QScatterSeries* pointSeries() const { return m_dots; }

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Point {
        QUuid id;
        QDateTime date;
        qint64 size;
        bool operator==(const Point&) const = default;
    };

    void draw();
    // Chooses the date labels' format and number for the chart's width.
    void fitDates();
    // The width of `label` as the chart draws it in the date axis's font.
    double dateLabelWidth(const QString& label);
    // Widens the size axis so that the highest and the lowest point, marker
    // and all, stand inside the plot at its current height.
    void fitSizeRange();
    void syncLook();

    CardFrame* m_card;
    SymbolLabel* m_symbol;
    QLabel* m_title;
    ElidingLabel* m_folder;
    QChart* m_chart;  // made before the view, which keeps it
    QChartView* m_view;
    QLineSeries* m_line;
    QScatterSeries* m_dots;
    QDateTimeAxis* m_dates;
    QCategoryAxis* m_sizes;
    std::unique_ptr<QGraphicsTextItem> m_labelProbe;
    std::vector<Point> m_points;
    double m_sizeMin = 0, m_sizeMax = 1;  // the size axis's range before fitting
};
