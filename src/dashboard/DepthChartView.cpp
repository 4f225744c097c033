/*
 * Shows files per depth as a bar chart, with either a detail panel or a summary row beneath it.
 * setDistribution stores the pairs and writes the summary texts; refresh then rebuilds the bars
 * and picks which of the two is visible. The chart's hover signal arrives in hoveredSlice, which
 * turns a bar index into a depth and calls refresh again, so a hover hands the chart a new set of
 * bars. The selection is kept as a depth and looked up in the current pairs on each refresh.
 */
#include "dashboard/DepthChartView.h"

#include "dashboard/CardHeader.h"
#include "dashboard/LabelRow.h"
#include "model/Formatting.h"
#include "ui/BarChart.h"
#include "ui/InnerPanel.h"
#include "ui/Symbols.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int kAppearMs = 600;

// The detail panel's ground: purple at 0.1 in a rounded rectangle of radius
// 8, without an outline; it is as wide as what it holds.
class DetailPanel : public QWidget
{
public:
    explicit DetailPanel(QWidget* parent) : QWidget(parent)
    {
        // Maximum stops the panel from growing past its size hint, which comes from the layout the
        // card installs on it; Fixed holds its height to that hint.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        InnerPanel::paint(p, QRectF(rect()), Theme::kChartRadius,
                          Theme::withAlpha(Theme::color(QStringLiteral("purple")), 0.1));
    }
};

// The thin upright line between the detail panel's title and its figures.
class DetailDivider : public QWidget
{
public:
    explicit DetailDivider(QWidget* parent) : QWidget(parent) { setFixedSize(1, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Theme::separator());
    }
};
}  // namespace

// m_detailTitle takes m_detail as its parent, so the class must keep m_detail declared first:
// members are initialized in declaration order, whatever the order written here.
DepthChartView::DepthChartView(QWidget* parent)
    : CardFrame(parent), m_maxDepth(new TextLabel(this)), m_chart(new BarChart(BarChart::Orientation::vertical, this)),
      m_detail(new DetailPanel(this)), m_detailTitle(new TextLabel(m_detail)), m_summary(new QWidget(this))
{
    setObjectName(QStringLiteral("depthChart"));
    const QColor purple = Theme::color(QStringLiteral("purple"));
    auto* header = new CardHeader(Symbols::name("arrow.down.right.circle.fill"), purple,
                                  QStringLiteral("Depth Distribution"), this);
    Theme::style(m_maxDepth, Theme::TextStyle::caption, Theme::Emphasis::secondary);
    header->addTrailing(m_maxDepth);

    m_chart->setFixedHeight(DepthChartRules::kChartHeight);
    m_chart->setIntegralTicks(true);
    // The chart works in doubles but the values are file counts, so each is cut back to a whole
    // number before it is formatted.
    m_chart->setValueFormatter([](double v) { return formatNumber(truncateToInt64(v)); });
    m_chart->setHoverSlices(true);
    m_chart->setAccessibleName(QStringLiteral("Depth Distribution"));
    m_chart->setAccessibleDescription(QStringLiteral("Count by Depth"));
    connect(m_chart, &BarChart::hoveredSliceChanged, this, &DepthChartView::hoveredSlice);

    // The detail panel: purple at 0.1, radius 8, padded 12 and 8.
    const QColor secondary = Theme::secondary();
    auto* detailLayout = new QHBoxLayout(m_detail);
    detailLayout->setContentsMargins(12, 8, 12, 8);
    detailLayout->setSpacing(16);
    QWidget* detailRow = m_detail;
    Theme::style(m_detailTitle, Theme::TextStyle::subheadline, Theme::Emphasis::secondary);
    m_detailTitle->setFont(Theme::font(Theme::TextStyle::subheadline, QFont::Medium));
    m_detailTitle->setTextFormat(Qt::PlainText);
    auto* divider = new DetailDivider(detailRow);
    m_detailFiles = new LabelRow(Symbols::name("doc"), {}, Theme::TextStyle::caption, secondary, detailRow);
    m_detailFolders = new LabelRow(Symbols::name("folder"), {}, Theme::TextStyle::caption, secondary, detailRow);
    m_detailSize = new LabelRow(Symbols::name("internaldrive"), {}, Theme::TextStyle::caption, secondary, detailRow);
    detailLayout->addWidget(m_detailTitle);
    detailLayout->addWidget(divider);
    detailLayout->addWidget(m_detailFiles);
    detailLayout->addWidget(m_detailFolders);
    detailLayout->addWidget(m_detailSize);

    auto* summaryLayout = new QHBoxLayout(m_summary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->setSpacing(16);
    m_levels = new LabelRow(Symbols::name("arrow.down.right"), {}, Theme::TextStyle::caption, secondary, m_summary);
    m_peak = new LabelRow(Symbols::name("chart.line.uptrend.xyaxis"), {}, Theme::TextStyle::caption, secondary,
                          m_summary);
    m_total = new LabelRow(Symbols::name("doc.on.doc"), {}, Theme::TextStyle::caption, secondary, m_summary);
    summaryLayout->addWidget(m_levels);
    summaryLayout->addWidget(m_peak);
    summaryLayout->addWidget(m_total);
    // Takes up the spare width, so the three figures stay together at the left.
    summaryLayout->addStretch(1);

    contentLayout()->addWidget(header);
    contentLayout()->addWidget(m_chart);
    contentLayout()->addWidget(m_detail, 0, Qt::AlignLeft);
    contentLayout()->addWidget(m_summary);
    // Gives the header and summary their texts and hides the detail panel before real data comes:
    // no pairs means 0 levels, a peak at level 0 and 0 files. It must stay last, as it writes to
    // labels created above.
    setDistribution({}, 0);
}

// maxDepth is shown as given and not checked against the pairs. The selected depth is left alone
// here.
void DepthChartView::setDistribution(std::vector<DepthChartRules::Pair> pairs, qint64 maxDepth)
{
    m_pairs = std::move(pairs);
    m_maxDepth->setText(QStringLiteral("Max: Level ") + QString::number(maxDepth));
    // Reads m_pairs because the parameter has already been moved from.
    const DepthChartRules::Summary s = DepthChartRules::summary(m_pairs);
    m_levels->setText(QString::number(s.levels) + QStringLiteral(" levels"));
    m_peak->setText(QStringLiteral("Peak at level ") + QString::number(s.peakDepth));
    m_total->setText(formatNumber(s.totalFiles) + QStringLiteral(" total files"));
    refresh();
}

void DepthChartView::animateIn()
{
    // Qt delivers a show event each time the card is shown again; this check keeps the bars'
    // entrance to the first time.
    if (m_isAnimated)
        return;
    m_isAnimated = true;
    m_chart->animateIn(kAppearMs);
}

void DepthChartView::showEvent(QShowEvent* event)
{
    CardFrame::showEvent(event);
    animateIn();
}

// A negative index clears the selection. One past the end leaves it unchanged, so nothing outside
// m_pairs is read. The index is a position, not a depth: with pairs for depths 0, 1 and 4, index 2
// selects depth 4.
void DepthChartView::hoveredSlice(int index)
{
    if (index < 0)
        m_selectedDepth.reset();
    else if (size_t(index) < m_pairs.size())
        m_selectedDepth = m_pairs[size_t(index)].first;
    refresh();
}

void DepthChartView::refresh()
{
    const QColor purple = Theme::color(QStringLiteral("purple"));
    std::vector<BarChart::Bar> bars;
    bars.reserve(m_pairs.size());
    // One bar per pair, in the same order: hoveredSlice uses the chart's index directly on
    // m_pairs, so sorting or skipping pairs here would select the wrong depth.
    for (const DepthChartRules::Pair& p : m_pairs) {
        BarChart::Bar bar;
        bar.label = DepthChartRules::levelText(p.first);
        bar.value = double(p.second.fileCount);
        bar.color = purple;
        bar.gradientStart = Theme::withAlpha(purple, 0.6);
        bar.opacity = DepthChartRules::barOpacity(p.first, m_selectedDepth);
        bars.push_back(std::move(bar));
    }
    m_chart->setBars(std::move(bars));

    const std::optional<DepthChartRules::Pair> detail = DepthChartRules::detail(m_pairs, m_selectedDepth);
    if (detail) {
        m_detailTitle->setText(DepthChartRules::levelText(detail->first));
        m_detailFiles->setText(formatNumber(detail->second.fileCount) + QStringLiteral(" files"));
        m_detailFolders->setText(formatNumber(detail->second.folderCount) + QStringLiteral(" folders"));
        m_detailSize->setText(formatByteCount(detail->second.totalSize));
    }
    m_detail->setVisible(detail.has_value());
    m_summary->setVisible(!detail.has_value());
}

QString DepthChartView::maxDepthText() const { return m_maxDepth->text(); }

// Reads the labels themselves, which refresh rewrites only when a pair is found. Once the hover
// ends, this still returns the last depth's figures, so check the panel's visibility too.
QStringList DepthChartView::detailTexts() const
{
    return {m_detailTitle->text(), m_detailFiles->text(), m_detailFolders->text(), m_detailSize->text()};
}

QStringList DepthChartView::summaryTexts() const { return {m_levels->text(), m_peak->text(), m_total->text()}; }
