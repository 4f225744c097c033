/*
 * Turns the scans on show into a line with dots on a date axis and a size axis. setHistory picks
 * one folder's scans, copies what the chart needs into m_points and calls draw only when those
 * points differ from the last ones. draw fills both series, then sets the axes through fitDates
 * and fitSizeRange. Those two also run from the chart's geometry signals, so they work from stored
 * members and return at once while m_points is empty. syncLook applies fonts and colours, and ends
 * in fitDates because label widths depend on the font.
 */
#include "history/TrendChartSection.h"

#include "history/TrendChartScale.h"
#include "history/TrendCurve.h"
#include "ui/CardFrame.h"
#include "ui/ElidingLabel.h"
#include "ui/SymbolLabel.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLegend>
#include <QScatterSeries>
#include <QLineSeries>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The members are initialised in the order the header declares them, which lets the labels and the
// view take m_card as parent and the view take m_chart. The label probe joins no scene and has no
// parent, so its unique_ptr is what deletes it.
TrendChartSection::TrendChartSection(QWidget* parent)
    : QWidget(parent),
      m_card(new CardFrame(this)),
      m_symbol(new SymbolLabel(QStringLiteral("chart.line.uptrend.xyaxis"), QColor(), m_card)),
      m_title(new TextLabel(QStringLiteral("Storage Trend"), m_card)),
      m_folder(new ElidingLabel(QString(), Qt::ElideMiddle, m_card)),
      m_chart(new QChart),
      m_view(new QChartView(m_chart, m_card)),
      m_line(new QLineSeries),
      m_dots(new QScatterSeries),
      m_dates(new QDateTimeAxis),
      m_sizes(new QCategoryAxis),
      m_labelProbe(std::make_unique<QGraphicsTextItem>())
{
    setObjectName(QStringLiteral("trendChartSection"));
    m_folder->setObjectName(QStringLiteral("trendFolderName"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::font(Theme::TextStyle::headline));
    m_symbol->setFont(m_title->font());
    m_folder->setFont(Theme::font(Theme::TextStyle::caption));
    m_folder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    m_card->contentLayout()->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(Theme::kSpacing);
    header->addWidget(m_symbol);
    header->addWidget(m_title);
    header->addStretch(1);
    header->addWidget(m_folder, 1);
    m_card->contentLayout()->addLayout(header);

    m_chart->legend()->hide();
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setBackgroundVisible(false);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setBackgroundRoundness(0);
    // Room for the half of the top size label and of the last date label that stand past the plot.
    m_chart->setMargins(QMargins(0, 8, 12, 0));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_line->setName(QStringLiteral("Size"));
    m_dots->setName(QStringLiteral("Size"));
    m_dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    m_dots->setMarkerSize(kMarkerSize);
    m_chart->addSeries(m_line);
    m_chart->addSeries(m_dots);
    m_dates->setTitleText(QString());
    // A category label normally stands midway between two boundaries; here each boundary is itself
    // a tick, so its text has to sit at the value.
    m_sizes->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_chart->addAxis(m_dates, Qt::AlignBottom);
    m_chart->addAxis(m_sizes, Qt::AlignLeft);
    // A series can be attached only to an axis of the same chart, so the series and the axes are
    // all added first. The casts give the braced list one element type.
    for (QXYSeries* series : {static_cast<QXYSeries*>(m_line), static_cast<QXYSeries*>(m_dots)}) {
        series->attachAxis(m_dates);
        series->attachAxis(m_sizes);
    }

    // The size range depends on the height of the plot, the date labels on the width of the whole
    // chart. New labels can move the plot area and so bring on fitSizeRange; both slots leave an
    // axis alone when its values are unchanged, which keeps them from setting each other off
    // without end.
    connect(m_chart, &QChart::plotAreaChanged, this, &TrendChartSection::fitSizeRange);
    connect(m_chart, &QChart::geometryChanged, this, &TrendChartSection::fitDates);
    // Measures a label as the chart lays its labels out: a text item with a
    // document margin of half a point.
    m_labelProbe->document()->setDocumentMargin(0.5);
    m_view->setObjectName(QStringLiteral("trendChart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(Qt::NoBrush);
    m_view->setStyleSheet(QStringLiteral("background: transparent"));
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setFixedHeight(kChartHeight);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_card->contentLayout()->addWidget(m_view);
    syncLook();
    setVisible(false);
}

// Defined here because the header only forward-declares QGraphicsTextItem, and deleting it through
// the unique_ptr needs the complete type.
TrendChartSection::~TrendChartSection() = default;

// One pass, with a hash from root path to a position in `groups`; positions stay valid when the
// vector grows, where pointers would not. Scans of A, B, A, C, B give A and B with two scans each,
// and C is dropped. Paths are compared as text, so "/a" and "/a/" are two folders. The pointers
// returned still belong to the caller.
std::vector<TrendChartSection::Group> TrendChartSection::groupsWithRepeatScans(
    const std::vector<const AnalysisResult*>& history)
{
    std::vector<Group> groups;
    QHash<QString, size_t> index;
    for (const AnalysisResult* scan : history) {
        const auto known = index.constFind(scan->rootPath);
        if (known != index.constEnd()) {
            groups[*known].scans.push_back(scan);
            continue;
        }
        index.insert(scan->rootPath, groups.size());
        groups.push_back({scan->rootPath, {scan}});
    }
    // Single scans are removed only after the loop, since an earlier removal would shift the
    // positions held in `index`.
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const Group& g) { return g.scans.size() < 2; }),
                 groups.end());
    return groups;
}

std::optional<TrendChartSection::Group> TrendChartSection::chosenGroup(const std::vector<const AnalysisResult*>& history)
{
    std::vector<Group> groups = groupsWithRepeatScans(history);
    if (groups.empty())
        return std::nullopt;
    Group group = std::move(groups.front());
    std::stable_sort(group.scans.begin(), group.scans.end(),
                     [](const AnalysisResult* a, const AnalysisResult* b) { return a->scanDate < b->scanDate; });
    return group;
}

// For "/a/docs/", `end` drops from 8 to 7, the slash before it is found at 2, and the four
// characters from 3 on give "docs". A name without any slash gives -1 and is returned whole, and
// an empty path stays empty.
QString TrendChartSection::folderName(const QString& rootPath)
{
    qsizetype end = rootPath.size();
    while (end > 0 && rootPath.at(end - 1) == QLatin1Char('/'))
        --end;
    if (end == 0)
        return rootPath.isEmpty() ? QString() : QStringLiteral("/");
    const qsizetype slash = rootPath.lastIndexOf(QLatin1Char('/'), end - 1);
    return rootPath.mid(slash + 1, end - slash - 1);
}

QString TrendChartSection::folderNameText() const { return m_folder->text(); }

// Each position must be a valid index into `history`. The pointers gathered here are used only
// during the call; m_points keeps copies, so the caller may change or free its results afterwards.
void TrendChartSection::setHistory(const std::vector<AnalysisResult>& history, const std::vector<size_t>& positions)
{
    std::vector<const AnalysisResult*> shown;
    shown.reserve(positions.size());
    for (size_t at : positions)
        shown.push_back(&history[at]);
    const std::optional<Group> group = chosenGroup(shown);
    std::vector<Point> points;
    if (group) {
        for (const AnalysisResult* scan : group->scans)
            points.push_back({scan->id, scan->scanDate, scan->totalSize});
        m_folder->setText(folderName(group->rootPath));
    }
    setVisible(group.has_value());
    // Points are compared by id, date and size, so a new search or sort order that leads to the
    // same scans redraws nothing. Without a group the list is empty, and a chart drawn before is
    // then cleared by draw.
    if (points == m_points)
        return;
    m_points = std::move(points);
    draw();
}

void TrendChartSection::draw()
{
    QList<QPointF> xy;
    std::vector<qint64> sizes;
    for (const Point& p : m_points) {
        xy.append(QPointF(double(p.date.toMSecsSinceEpoch()), double(p.size)));
        sizes.push_back(p.size);
    }
    // The curve needs its points ordered by x, which the date sort in chosenGroup provides. Three
    // scans of distinct dates put 3 + 2 * 23 = 49 points in the line, but only the three real ones
    // in the dots.
    m_line->replace(TrendCurve::through(xy));
    m_dots->replace(xy);
    // The series are emptied before this return; the axis calculations below need at least one
    // point.
    if (m_points.empty())
        return;

    fitDates();

    const TrendChartScale::ByteAxis y = TrendChartScale::byteAxis(sizes);
    // The old categories go first, because an appended category needs a label not yet in use and a
    // value above the last one. The ticks come lowest first, as that requires.
    for (const QString& label : m_sizes->categoriesLabels())
        m_sizes->remove(label);
    m_sizes->setStartValue(y.min);
    for (const auto& [value, text] : y.ticks)
        m_sizes->append(text, value);
    // The unwidened range is kept, so that each later fit starts from it instead of widening an
    // already widened axis.
    m_sizeMin = y.min;
    m_sizeMax = y.max;
    fitSizeRange();
}

void TrendChartSection::fitDates()
{
    if (m_points.empty())
        return;
    std::vector<QDateTime> dates;
    dates.reserve(m_points.size());
    for (const Point& p : m_points)
        dates.push_back(p.date);
    // The date axis spans the chart less its margins, in whole points; half
    // a point is kept back for rounding.
    const QMargins margins = m_chart->margins();
    // A chart 600.7 wide with side margins of 0 and 12 gives 587.5; five labels then have 117.5
    // each, or 109.5 after the padding.
    const double width = std::floor(m_chart->size().width()) - margins.left() - margins.right() - 0.5;
    const auto measure = [this](const QString& label) { return dateLabelWidth(label); };
    const auto fits = [&](const QStringList& labels) { return TrendChartScale::labelsFit(labels, width, measure); };
    const TrendChartScale::DateAxis x = TrendChartScale::dateAxis(dates, m_chart->locale(), fits);
    if (m_dates->format() != x.format)
        m_dates->setFormat(x.format);
    if (m_dates->tickCount() != x.tickCount)
        m_dates->setTickCount(x.tickCount);
    if (m_dates->min() != x.min || m_dates->max() != x.max)
        m_dates->setRange(x.min, x.max);
}

double TrendChartSection::dateLabelWidth(const QString& label)
{
    m_labelProbe->setFont(m_dates->labelsFont());
    m_labelProbe->setHtml(label);
    return m_labelProbe->boundingRect().width();
}

// The room a marker takes is a share of the span, yet widening enlarges the span, so the range is
// found by repetition. With sizes and range both 0 to 100 and a plot 100 high, room is 5: the
// first round gives -5 to 105, the second -5.5 to 105.5, and it closes in on about -5.56 to
// 105.56.
void TrendChartSection::fitSizeRange()
{
    if (m_points.empty())
        return;
    const auto [lo, hi] = std::minmax_element(m_points.begin(), m_points.end(),
                                              [](const Point& a, const Point& b) { return a.size < b.size; });
    double min = m_sizeMin, max = m_sizeMax;
    const double plot = m_chart->plotArea().height();
    // Half a marker and its outline.
    const double room = kMarkerSize / 2.0 + 1;
    // Above four times the room, `share` is under a quarter, so each round's correction is less
    // than half the one before. A lower plot, such as one not yet laid out, keeps the stored
    // range.
    if (plot > 4 * room) {
        // Each widening asks for a little more room; a few rounds settle it.
        const double share = room / plot;
        for (int round = 0; round < 8; ++round) {
            const double span = max - min;
            max = std::max(max, double(hi->size) + share * span);
            min = std::min(min, double(lo->size) - share * span);
        }
    }
    if (m_sizes->min() != min || m_sizes->max() != max)
        m_sizes->setRange(min, max);
}

void TrendChartSection::syncLook()
{
    const QColor green = Theme::color(QStringLiteral("green"));
    m_symbol->setColor(green);
    Theme::setTextColor(m_title, Theme::primary());
    Theme::setTextColor(m_folder, Theme::secondary());
    QPen line(green, 2);
    line.setCapStyle(Qt::RoundCap);
    m_line->setPen(line);
    m_dots->setColor(green);
    m_dots->setBorderColor(green);
    const QFont labels = Theme::font(Theme::TextStyle::caption2);
    // The separator laid over the card's material, as one opaque colour:
    // the grid is drawn often and an opaque line is drawn without blending.
    const QColor material = Theme::regularMaterial(), window = Theme::windowBackground(), separator = Theme::separator();
    // The lower colour is taken as opaque: white at alpha 0.2 over black gives 0.2 in each
    // channel. The material must therefore be laid on the window before the separator is laid on
    // both.
    const auto over = [](const QColor& top, const QColor& under) {
        const float a = top.alphaF();
        return QColor::fromRgbF(top.redF() * a + under.redF() * (1 - a), top.greenF() * a + under.greenF() * (1 - a),
                                top.blueF() * a + under.blueF() * (1 - a));
    };
    const QColor grid = over(separator, over(material, window));
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(m_dates), static_cast<QAbstractAxis*>(m_sizes)}) {
        axis->setLabelsFont(labels);
        axis->setLabelsColor(Theme::secondary());
        axis->setGridLineColor(grid);
        axis->setLinePenColor(grid);
        axis->setMinorGridLineVisible(false);
    }
    m_dates->setGridLineVisible(true);
    // Another font draws the date labels wider or narrower.
    fitDates();
}

void TrendChartSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new application font reaches the widget as a change of its own font.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        syncLook();
}
