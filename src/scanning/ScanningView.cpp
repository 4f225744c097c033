/*
 * Builds the scanning screen, a scanner panel of fixed width beside a scrolling details panel, and
 * keeps its figures current. Progress signals and a one-second timer both end in refresh, which
 * derives a fresh set of figures from the progress, the clock and the view state's rates and hands
 * them to the widgets. The rates themselves are updated only by the timer, while a second, faster
 * timer does nothing but turn the animation. The details panel holds a placeholder column and the
 * live sections side by side in one layout, and refresh shows one or the other depending on
 * whether there is progress. Showing the screen starts the timers, and returning to it after it
 * was hidden by the program replaces the view state with a new one.
 */
#include "scanning/ScanningView.h"

#include "scanning/ActivityLogView.h"
#include "state/AppState.h"
#include "scanning/LoadingMetricCardSkeleton.h"
#include "scanning/LoadingStatBoxSkeleton.h"
#include "scanning/PhaseStepsIndicator.h"
#include "scanning/ScanCounterBox.h"
#include "scanning/ScanMetricCard.h"
#include "scanning/ScanProgressBar.h"
#include "scanning/ScanSectionHeader.h"
#include "scanning/ScanStatBox.h"
#include "scanning/ScannerAnimationView.h"
#include "scanning/ScannerPanel.h"
#include "scanning/ScanningBreadcrumb.h"
#include "scanning/ScanningCancelButton.h"
#include "scanning/ScanningDivider.h"
#include "scanning/ScanningFigures.h"
#include "scanning/ScanningLogSkeleton.h"
#include "scanning/ScanningPathLine.h"
#include "scanning/ScanningRoundedBox.h"
#include "scanning/ScanningText.h"
#include "scanning/ScanningTileGrid.h"
#include "scanning/ShimmerModifier.h"
#include "ui/AnimationSwitch.h"
#include "ui/ElidingLabel.h"
#include "ui/Spinner.h"
#include "ui/SymbolLabel.h"
#include "ui/Symbols.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kScannerPanelWidth = 380;
constexpr int kLiveStatsMaxWidth = 320;
// One frame every 16 ms is about 62 frames a second.
constexpr int kFrameMs = 16;

QColor named(const char* name) { return Theme::color(QString::fromLatin1(name)); }
QColor secondaryAt(double opacity) { return Theme::withAlpha(Theme::secondary(), opacity); }

// Blends `top` over `bottom` by the alpha of `top` and returns an opaque colour: white at alpha
// 0.5 over black gives a mid grey of 0.5 in each channel. The alpha of `bottom` is ignored, so it
// has to be an opaque colour for the result to match what painting would give.
QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// The control background at `opacity` over the window background, as the
// palette has them now.
QColor controlOverWindow(double opacity)
{
    return over(Theme::withAlpha(Theme::controlBackground(), opacity), Theme::windowBackground());
}

// A widget that fills itself with one colour (the panels' backgrounds), read
// when painting so that it follows a switch between light and dark.
class FilledPanel : public QWidget
{
public:
    explicit FilledPanel(std::function<QColor()> fill, QWidget* parent = nullptr)
        : QWidget(parent), m_fill(std::move(fill))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_fill());
    }

private:
    // Called on every paint, so whatever the function captures must live as long as the panel.
    std::function<QColor()> m_fill;
};

// The details panel's header bar: "Scan Details" and the phase strip (or the
// spinner) on one row, or, when the panel is too narrow for both, the strip
// on a second line under the title.
class HeaderBar : public FilledPanel
{
public:
    using FilledPanel::FilledPanel;

    // Call this once the row holds its widgets. The bar only keeps the pointers, and without a row
    // both overrides below fall back to the plain widget's behaviour.
    void setParts(QBoxLayout* row, QWidget* title, std::vector<QWidget*> trailing)
    {
        m_row = row;
        m_title = title;
        m_trailing = std::move(trailing);
    }

    // As narrow as the title or the narrowest form of the widest trailing
    // part, shown or not: the bar keeps one least width through the scan,
    // so the room beside it does not change when the phase strip replaces
    // the spinner.
    QSize minimumSizeHint() const override
    {
        QSize size = FilledPanel::minimumSizeHint();
        if (!m_row)
            return size;
        int widest = m_title->minimumSizeHint().width();
        for (const QWidget* w : m_trailing)
            widest = std::max(widest, w->minimumSizeHint().width());
        const QMargins m = m_row->contentsMargins();
        // The layout's own minimum is kept as the lower bound. With margins of 16 on each side and
        // a widest part of 120, the bar asks for at least 152.
        size.setWidth(std::max(size.width(), m.left() + widest + m.right()));
        return size;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        FilledPanel::resizeEvent(event);
        if (!m_row)
            return;
        // The hints of hidden parts count too, so the bar doesn't jump between one line and two
        // when the spinner gives way to the phase strip.
        int trailing = 0;
        for (const QWidget* w : m_trailing)
            trailing = std::max(trailing, w->sizeHint().width());
        const QMargins m = m_row->contentsMargins();
        // The spacing counts twice because a stretch stands between the title and the trailing
        // part. With margins of 16, a title of 90, spacing 6 and a trailing part of 300 the row
        // needs 434; at 433 the parts are stacked.
        const int needed = m.left() + m_title->sizeHint().width() + 2 * m_row->spacing() + trailing + m.right();
        const auto direction = event->size().width() >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_row->direction() != direction)
            m_row->setDirection(direction);
    }

private:
    QBoxLayout* m_row = nullptr;
    QWidget* m_title = nullptr;
    std::vector<QWidget*> m_trailing;
};

// The details' page: scrolls downwards only, so it asks for its content's
// least width and the room of its scroll bar, and the screen never gives it
// less than its content needs.
class DetailsPage : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize minimumSizeHint() const override
    {
        QSize size = QScrollArea::minimumSizeHint();
        if (const QWidget* content = widget()) {
            // The scroll bar's room is included whether or not the bar is showing, so its
            // appearance doesn't take width the content needs. Content of 300 with a bar of 15 and
            // no frame asks for 315.
            const int needed =
                content->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
            size.setWidth(std::max(size.width(), needed));
        }
        return size;
    }

protected:
    bool event(QEvent* event) override
    {
        // The content's least width may have changed with what it shows.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::event(event);
    }
};

// A line of fixed text that, where the details are narrower than it, ends
// in an ellipsis rather than running past the panel's edge.
ElidingLabel* elidingText(const QString& text, Theme::TextStyle style, Theme::Emphasis emphasis, QWidget* parent)
{
    auto* label = new ElidingLabel(text, Qt::ElideRight, parent);
    Theme::style(label, style, emphasis);
    return label;
}

// Installs a column without margins as the layout of `owner`, which must not have a layout yet.
QVBoxLayout* stack(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Makes a section with its header already in place and hands its column back through `out`, so
// that the caller can add content below the header. `out` must not be null. Widgets added to the
// column become children of the section, whatever parent they were created with.
QWidget* sectionOf(QWidget* parent, int spacing, const QString& title, const QString& icon, QVBoxLayout** out)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* layout = stack(section, spacing);
    layout->addWidget(new ScanSectionHeader(title, icon, section));
    *out = layout;
    return section;
}

// One column of the times box: symbol, value, label.
ScanningText* timeColumn(QHBoxLayout* row, QWidget* parent, const QString& icon, const QColor& color,
                         const QString& label, const QString& widthTemplate)
{
    // The caller gets only the value back, since the symbol and the label stay as they are. The
    // column's stretch is taken from the value's size hint and kept at 1 or more, because a
    // stretch of 0 would leave the column out of the sharing.
    auto* column = new QWidget(parent);
    QVBoxLayout* layout = stack(column, 2);
    auto* symbol = new SymbolLabel(icon, color, column);
    symbol->setFont(Theme::font(Theme::TextStyle::body));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* value = new ScanningText(QString(), Theme::font(Theme::TextStyle::caption, QFont::Medium, Theme::Design::monospaced),
                                   Theme::primary(), Qt::AlignHCenter, widthTemplate, column);
    layout->addWidget(value);
    layout->addWidget(new ScanningText(label, Theme::font(Theme::TextStyle::caption2), Theme::tertiary(),
                                       Qt::AlignHCenter, QString(), column));
    // Each column's share of the row follows the widest value it expects, so
    // that "12m 34s remaining" has the room it needs beside "1.2 MB".
    row->addWidget(column, std::max(1, value->sizeHint().width()));
    return value;
}

}  // namespace

ScanningView::ScanningView(AppState& state, QWidget* parent) : ScanningView(state, {}, parent) {}

ScanningView::ScanningView(AppState& state, ScanningViewState::Clock clock, QWidget* parent)
    : QWidget(parent), m_state(state), m_clock(std::move(clock))
{
    // An empty clock, as the shorter constructor passes, falls back to the system time. This has
    // to happen before the view state gets its copy, so that the rates and the figures are worked
    // out from the same source of time.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
    m_viewState = std::make_unique<ScanningViewState>(m_clock);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The build methods fill in the widget pointers that refresh uses without checking, so they
    // must have run before the signal is connected and before the first refresh below. The details
    // panel alone has a stretch and takes the width the other two leave.
    row->addWidget(buildScannerPanel());
    row->addWidget(new ScanningDivider(Qt::Vertical, 0, this));
    row->addWidget(buildDetailsPanel(), 1);

    // Neither timer starts here; showEvent does that.
    m_updateTimer = new QTimer(this);
    m_updateTimer->setInterval(1000);
    // Each tick counts as one second for the rates. Qt's default coarse timer may be off by 5
    // percent, 50 ms here, which would show up in the figures.
    m_updateTimer->setTimerType(Qt::PreciseTimer);
    connect(m_updateTimer, &QTimer::timeout, this, &ScanningView::tick);
    m_frameTimer = new QTimer(this);
    m_frameTimer->setInterval(kFrameMs);
    connect(m_frameTimer, &QTimer::timeout, this, &ScanningView::advanceRotation);

    connect(&m_state, &AppState::scanProgressChanged, this, &ScanningView::refresh);
    // The signal reports only later changes, so a progress that already exists has to be drawn
    // here.
    refresh();
}

ScanningView::~ScanningView() = default;

QWidget* ScanningView::buildScannerPanel()
{
    auto* panel = new ScannerPanel([] { return controlOverWindow(0.5); }, this);
    panel->setObjectName(QStringLiteral("scannerPanel"));
    panel->setFixedWidth(kScannerPanelWidth);
    m_animation = new ScannerAnimationView(panel);
    // The figures are created as a child of the view and then moved into the panel, where setParts
    // receives them with the animation and the button.
    QWidget* figures = buildLiveStats();
    figures->setParent(panel);
    auto* cancel = new ScanningCancelButton(panel);
    cancel->setObjectName(QStringLiteral("cancelScanButton"));
    // The click only passes the request to the application state; no widget of this screen is
    // changed here.
    connect(cancel, &QAbstractButton::clicked, this, [this] { m_state.cancelScan(); });
    panel->setParts(m_animation, figures, cancel);
    return panel;
}

QWidget* ScanningView::buildLiveStats()
{
    auto* live = new QWidget(this);
    live->setObjectName(QStringLiteral("liveStats"));
    // At 320 the figures leave 60 pixels of the panel's 380 free, so a change to either constant
    // has to keep the first below the second.
    live->setFixedWidth(kLiveStatsMaxWidth);
    QVBoxLayout* layout = stack(live, ScannerPanel::kFull.figures);

    // Files and folders.
    auto* counters = new ScanningRoundedBox(secondaryAt(0.1), 12, live);
    auto* counterRow = new QHBoxLayout(counters);
    counterRow->setContentsMargins(0, 0, 0, 0);
    counterRow->setSpacing(0);
    m_files = new ScanCounterBox(0, QStringLiteral("Files"), Symbols::name("doc.fill"), named("blue"), counters);
    m_files->setObjectName(QStringLiteral("filesCounter"));
    m_folders = new ScanCounterBox(0, QStringLiteral("Folders"), Symbols::name("folder.fill"), named("orange"), counters);
    m_folders->setObjectName(QStringLiteral("foldersCounter"));
    // Equal stretches give the two counters the same share of the row, and the divider between
    // them gets only its own width.
    counterRow->addWidget(m_files, 1);
    counterRow->addWidget(new ScanningDivider(Qt::Vertical, 50, counters), 0, Qt::AlignVCenter);
    counterRow->addWidget(m_folders, 1);
    layout->addWidget(counters);

    // Data scanned and the file rate.
    auto* data = new ScanningRoundedBox(secondaryAt(0.1), 12, live);
    auto* dataRow = new QHBoxLayout(data);
    dataRow->setContentsMargins(16, 12, 16, 12);
    dataRow->setSpacing(Theme::kSpacing);
    auto* drive = new SymbolLabel(QStringLiteral("internaldrive.fill"), named("purple"), data);
    drive->setFont(Theme::font(Theme::TextStyle::body));
    dataRow->addWidget(drive);
    const QFont valueFont = Theme::font(Theme::TextStyle::body, QFont::DemiBold, Theme::Design::monospaced);
    const QFont captionFont = Theme::font(Theme::TextStyle::caption2);
    auto* left = new QWidget(data);
    QVBoxLayout* leftColumn = stack(left, 2);
    // The template, not the value, sets the size hint, so the text can grow from "9.10 MB" to
    // "120.45 GB" without moving its neighbours. A new format of the value needs a template at
    // least as wide, or the text will be drawn smaller.
    m_dataScanned = new ScanningText(QString(), valueFont, Theme::primary(), Qt::AlignLeft, QStringLiteral("000.00 GB"), left);
    m_dataScanned->setObjectName(QStringLiteral("dataScannedText"));
    leftColumn->addWidget(m_dataScanned);
    leftColumn->addWidget(new ScanningText(QStringLiteral("data scanned"), captionFont, Theme::secondary(), Qt::AlignLeft,
                                           QString(), left));
    dataRow->addWidget(left);
    // The stretch takes the spare width, which puts the rate at the right edge of the box.
    dataRow->addStretch(1);
    auto* right = new QWidget(data);
    QVBoxLayout* rightColumn = stack(right, 2);
    m_itemsPerSecond = new ScanningText(QString(), valueFont, named("green"), Qt::AlignRight, QStringLiteral("00000000/s"), right);
    m_itemsPerSecond->setObjectName(QStringLiteral("itemsPerSecondText"));
    rightColumn->addWidget(m_itemsPerSecond);
    rightColumn->addWidget(new ScanningText(QStringLiteral("items/sec"), captionFont, Theme::secondary(), Qt::AlignRight,
                                            QString(), right));
    dataRow->addWidget(right);
    layout->addWidget(data);

    // Elapsed, throughput, remaining.
    auto* times = new ScanningRoundedBox(secondaryAt(0.1), 12, live);
    auto* timesRow = new QHBoxLayout(times);
    timesRow->setContentsMargins(0, 10, 0, 10);
    timesRow->setSpacing(16);
    // The templates also settle how the three columns share the row, because timeColumn turns the
    // hinted width into the stretch. The last one is the longest since its text carries the word
    // "remaining" after the time.
    m_elapsed = timeColumn(timesRow, times, Symbols::name("clock.fill"), named("cyan"), QStringLiteral("elapsed"),
                           QStringLiteral("000m 00s"));
    m_elapsed->setObjectName(QStringLiteral("elapsedText"));
    timesRow->addWidget(new ScanningDivider(Qt::Vertical, 40, times), 0, Qt::AlignVCenter);
    m_throughput = timeColumn(timesRow, times, Symbols::name("arrow.down.circle.fill"), named("green"),
                              QStringLiteral("throughput"), QStringLiteral("0000.0 MB"));
    m_throughput->setObjectName(QStringLiteral("throughputText"));
    timesRow->addWidget(new ScanningDivider(Qt::Vertical, 40, times), 0, Qt::AlignVCenter);
    m_remaining = timeColumn(timesRow, times, Symbols::name("hourglass"), named("yellow"), QStringLiteral("remaining"),
                             QStringLiteral("000m 00s remaining"));
    m_remaining->setObjectName(QStringLiteral("remainingText"));
    layout->addWidget(times);

    m_panelBar = new ScanProgressBar(0, live);
    m_panelBar->setObjectName(QStringLiteral("scannerProgressBar"));
    // Hidden explicitly, since otherwise the bar would appear together with its parent.
    // showFigures shows it once there is a fraction to draw.
    m_panelBar->hide();
    layout->addWidget(m_panelBar);
    return live;
}

QWidget* ScanningView::buildDetailsPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("detailsPanel"));
    QVBoxLayout* layout = stack(panel, 0);

    auto* header = new HeaderBar([] { return controlOverWindow(0.3); }, panel);
    header->setObjectName(QStringLiteral("detailsHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    QLabel* title = TextLabel::styled(QStringLiteral("Scan Details"), Theme::TextStyle::headline, Theme::Emphasis::primary, header);
    headerRow->addWidget(title, 0, Qt::AlignLeft);
    // On one row this stretch pushes the trailing part to the right edge. When HeaderBar stacks
    // the row, the stretch works downwards instead, and the left alignment of the parts lines them
    // up under the title.
    headerRow->addStretch(1);
    m_headerSpinnerRow = new QWidget(header);
    m_headerSpinnerRow->setObjectName(QStringLiteral("headerSpinnerRow"));
    auto* spinnerRow = new QHBoxLayout(m_headerSpinnerRow);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->setSpacing(4);
    spinnerRow->addWidget(new Spinner(12, m_headerSpinnerRow));
    spinnerRow->addWidget(TextLabel::styled(QStringLiteral("Initializing..."), Theme::TextStyle::caption,
                                      Theme::Emphasis::secondary, m_headerSpinnerRow));
    headerRow->addWidget(m_headerSpinnerRow, 0, Qt::AlignLeft);
    // The phase given here is only a start value; refresh sets the real one whenever there is
    // progress.
    m_phaseSteps = new PhaseStepsIndicator(ScanPhase::initializing, header);
    m_phaseSteps->setObjectName(QStringLiteral("phaseSteps"));
    m_phaseSteps->hide();
    headerRow->addWidget(m_phaseSteps, 0, Qt::AlignLeft);
    // Both trailing parts are passed although only one shows at a time, because the bar measures
    // the wider of them.
    header->setParts(headerRow, title, {m_headerSpinnerRow, m_phaseSteps});
    layout->addWidget(header);

    auto* scroll = new DetailsPage(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, which lets the tile grids inside choose their
    // columns again when the window is resized.
    scroll->setWidgetResizable(true);
    // Without a horizontal bar, content wider than the viewport could not be reached, so this
    // depends on the least width DetailsPage asks for.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    contentLayout->setSpacing(20);
    m_liveSections = buildLiveSections();
    m_liveSections->setParent(content);
    // The panel has to be built in its state without progress: live sections and phase strip
    // hidden, placeholder and spinner not. refresh touches their visibility only when the presence
    // of progress changes, so it would not correct a different start.
    m_liveSections->hide();
    contentLayout->addWidget(m_liveSections);
    m_placeholder = new ShimmerModifier(buildPlaceholderColumn(), true, content);
    m_placeholder->setObjectName(QStringLiteral("placeholderColumn"));
    contentLayout->addWidget(m_placeholder);
    // Takes the spare height, so that short content stays at the top of the page.
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    return panel;
}

// Returns a widget without a parent, which the caller must adopt. The cards and tiles are created
// with empty values and kept in members; showFigures fills them.
QWidget* ScanningView::buildLiveSections()
{
    auto* sections = new QWidget;
    sections->setObjectName(QStringLiteral("liveSections"));
    QVBoxLayout* layout = stack(sections, 20);

    // Performance.
    QVBoxLayout* performance = nullptr;
    layout->addWidget(sectionOf(sections, 12, QStringLiteral("Performance"), Symbols::name("speedometer"), &performance));
    // Four cards fill their rows completely with each of these counts: one row of four, two of two
    // or four of one. If the widest card asks for 150, four columns need a width of 672 and two
    // need 324.
    auto* cards = new ScanningTileGrid({4, 2, 1}, 24, 12, sections);
    cards->setObjectName(QStringLiteral("metricCards"));
    m_scanRate = new ScanMetricCard(QStringLiteral("Scan Rate"), QString(), QStringLiteral("files/sec"),
                                    Symbols::name("bolt.fill"), named("yellow"), sections);
    m_throughputCard = new ScanMetricCard(QStringLiteral("Throughput"), QString(), QStringLiteral("/sec"),
                                          Symbols::name("arrow.down.circle.fill"), named("green"), sections);
    m_averageFileSize = new ScanMetricCard(QStringLiteral("Avg File Size"), QString(), QString(), Symbols::name("doc.fill"),
                                           named("blue"), sections);
    m_itemsPerFolder = new ScanMetricCard(QStringLiteral("Items/Folder"), QString(), QStringLiteral("avg"),
                                          Symbols::name("folder.fill"), named("orange"), sections);
    // The templates are set before the cards join the grid, because addTile arranges by the size
    // hints the tiles have at that moment.
    m_scanRate->setWidthTemplate(QStringLiteral("000000"));
    m_throughputCard->setWidthTemplate(QStringLiteral("0000.0 MB"));
    m_averageFileSize->setWidthTemplate(QStringLiteral("000.00 KB"));
    m_itemsPerFolder->setWidthTemplate(QStringLiteral("0000.0"));
    // The order here is the order on the screen, from left to right and then down.
    for (ScanMetricCard* card : {m_scanRate, m_throughputCard, m_averageFileSize, m_itemsPerFolder})
        cards->addTile(card);
    performance->addWidget(cards);
    layout->addWidget(new ScanningDivider(Qt::Horizontal, 0, sections));

    // Current location: a box of fixed height, its content pinned to the top.
    QVBoxLayout* location = nullptr;
    layout->addWidget(sectionOf(sections, 8, QStringLiteral("Current Location"), Symbols::name("location.fill"), &location));
    auto* box = new QWidget(sections);
    // The fixed height keeps the sections below in place when the waiting box is exchanged for the
    // breadcrumb and the path line.
    box->setFixedHeight(70);
    QVBoxLayout* boxLayout = stack(box, 6);
    // The waiting box shares this column with the breadcrumb and the path line. showLocation
    // decides which of them are visible, and the hidden ones take no room.
    m_waitingBox = new ScanningRoundedBox(secondaryAt(0.1), 6, box);
    m_waitingBox->setObjectName(QStringLiteral("waitingBox"));
    auto* waitingRow = new QHBoxLayout(m_waitingBox);
    waitingRow->setContentsMargins(12, 8, 12, 8);
    waitingRow->addWidget(elidingText(QStringLiteral("Waiting for scan to start..."), Theme::TextStyle::caption,
                                      Theme::Emphasis::tertiary, m_waitingBox));
    waitingRow->addStretch(1);
    boxLayout->addWidget(m_waitingBox);
    m_breadcrumbScroll = new QScrollArea(box);
    m_breadcrumbScroll->setObjectName(QStringLiteral("breadcrumbScroll"));
    m_breadcrumbScroll->setFrameShape(QFrame::NoFrame);
    m_breadcrumbScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_breadcrumbScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The breadcrumb takes the area's width and fits its row to it.
    m_breadcrumbScroll->setWidgetResizable(true);
    m_breadcrumbScroll->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget below makes the scroll area its owner.
    m_breadcrumb = new ScanningBreadcrumb;
    m_breadcrumb->setObjectName(QStringLiteral("breadcrumb"));
    m_breadcrumbScroll->setWidget(m_breadcrumb);
    // The height is read once, before the breadcrumb has any components, and stays the same for
    // every path shown later.
    m_breadcrumbScroll->setFixedHeight(m_breadcrumb->sizeHint().height());
    boxLayout->addWidget(m_breadcrumbScroll);
    m_pathLine = new ScanningPathLine(box);
    m_pathLine->setObjectName(QStringLiteral("fullPathLine"));
    boxLayout->addWidget(m_pathLine);
    boxLayout->addStretch(1);
    location->addWidget(box);
    layout->addWidget(new ScanningDivider(Qt::Horizontal, 0, sections));

    // Statistics.
    QVBoxLayout* statistics = nullptr;
    layout->addWidget(sectionOf(sections, 12, QStringLiteral("Statistics"), Symbols::name("chart.bar.fill"), &statistics));
    // Six tiles also fill their rows completely with each of these counts: two rows of three,
    // three of two or six of one. A seventh tile would leave a gap in the wider forms.
    auto* grid = new ScanningTileGrid({3, 2, 1}, Theme::kSpacing, 12, sections);
    grid->setObjectName(QStringLiteral("statisticTiles"));
    m_totalFiles = new ScanStatBox(QStringLiteral("Total Files"), QString(), named("blue"), sections);
    m_totalFolders = new ScanStatBox(QStringLiteral("Total Folders"), QString(), named("orange"), sections);
    m_totalItems = new ScanStatBox(QStringLiteral("Total Items"), QString(), named("purple"), sections);
    m_dataScannedStat = new ScanStatBox(QStringLiteral("Data Scanned"), QString(), named("green"), sections);
    m_elapsedStat = new ScanStatBox(QStringLiteral("Elapsed Time"), QString(), named("cyan"), sections);
    m_remainingStat = new ScanStatBox(QStringLiteral("Est. Remaining"), QString(), named("gray"), sections);
    m_totalFiles->setWidthTemplate(QStringLiteral("000,000,000"));
    m_totalFolders->setWidthTemplate(QStringLiteral("000,000,000"));
    m_totalItems->setWidthTemplate(QStringLiteral("000,000,000"));
    m_dataScannedStat->setWidthTemplate(QStringLiteral("000.00 GB"));
    m_elapsedStat->setWidthTemplate(QStringLiteral("000m 00s"));
    m_remainingStat->setWidthTemplate(QStringLiteral("000m 00s remaining"));
    for (ScanStatBox* tile : {m_totalFiles, m_totalFolders, m_totalItems, m_dataScannedStat, m_elapsedStat, m_remainingStat})
        grid->addTile(tile);
    statistics->addWidget(grid);
    // The holder carries the 8 pixels above the bar. Hiding the holder instead of the bar alone
    // removes that gap as well, so the section ends right after the tiles when there is no
    // estimate.
    m_statsBarHolder = new QWidget(sections);
    auto* barLayout = new QVBoxLayout(m_statsBarHolder);
    barLayout->setContentsMargins(0, 8, 0, 0);
    m_statsBar = new ScanProgressBar(0, m_statsBarHolder);
    m_statsBar->setObjectName(QStringLiteral("statisticsProgressBar"));
    barLayout->addWidget(m_statsBar);
    m_statsBarHolder->hide();
    statistics->addWidget(m_statsBarHolder);
    layout->addWidget(new ScanningDivider(Qt::Horizontal, 0, sections));

    m_activityLog = new ActivityLogView(sections);
    m_activityLog->setObjectName(QStringLiteral("activityLog"));
    layout->addWidget(m_activityLog);
    return sections;
}

// Repeats the sections of buildLiveSections in the same order and with the same grid settings, so
// that the page keeps its shape when the live sections take over. A section or tile added there
// needs its counterpart here. No figures are sent to these widgets, so none of them is kept in a
// member.
QWidget* ScanningView::buildPlaceholderColumn()
{
    auto* column = new QWidget;
    QVBoxLayout* layout = stack(column, 24);

    QVBoxLayout* performance = nullptr;
    layout->addWidget(sectionOf(column, 12, QStringLiteral("Performance"), Symbols::name("speedometer"), &performance));
    auto* cards = new ScanningTileGrid({4, 2, 1}, 24, 12, column);
    cards->addTile(new LoadingMetricCardSkeleton(QStringLiteral("Scan Rate"), named("yellow"), column));
    cards->addTile(new LoadingMetricCardSkeleton(QStringLiteral("Throughput"), named("green"), column));
    cards->addTile(new LoadingMetricCardSkeleton(QStringLiteral("Avg File Size"), named("blue"), column));
    cards->addTile(new LoadingMetricCardSkeleton(QStringLiteral("Items/Folder"), named("orange"), column));
    performance->addWidget(cards);
    layout->addWidget(new ScanningDivider(Qt::Horizontal, 0, column));

    QVBoxLayout* location = nullptr;
    layout->addWidget(sectionOf(column, 8, QStringLiteral("Current Location"), Symbols::name("location.fill"), &location));
    auto* preparing = new ScanningRoundedBox(secondaryAt(0.1), 6, column);
    auto* preparingRow = new QHBoxLayout(preparing);
    preparingRow->setContentsMargins(12, 10, 12, 10);
    preparingRow->setSpacing(8);
    preparingRow->addWidget(new Spinner(12, preparing));
    preparingRow->addWidget(elidingText(QStringLiteral("Preparing to scan..."), Theme::TextStyle::subheadline,
                                        Theme::Emphasis::secondary, preparing));
    preparingRow->addStretch(1);
    location->addWidget(preparing);
    layout->addWidget(new ScanningDivider(Qt::Horizontal, 0, column));

    QVBoxLayout* statistics = nullptr;
    layout->addWidget(sectionOf(column, 12, QStringLiteral("Statistics"), Symbols::name("chart.bar.fill"), &statistics));
    auto* grid = new ScanningTileGrid({3, 2, 1}, Theme::kSpacing, 12, column);
    // Labels and colours match the live statistic tiles one for one, in the same order.
    const std::pair<const char*, const char*> tiles[] = {
        {"Total Files", "blue"},   {"Total Folders", "orange"}, {"Total Items", "purple"},
        {"Data Scanned", "green"}, {"Elapsed Time", "cyan"},    {"Est. Remaining", "gray"},
    };
    for (const auto& [label, color] : tiles)
        grid->addTile(new LoadingStatBoxSkeleton(QString::fromLatin1(label), named(color), column));
    statistics->addWidget(grid);
    layout->addWidget(new ScanningDivider(Qt::Horizontal, 0, column));

    QVBoxLayout* log = nullptr;
    layout->addWidget(sectionOf(column, 12, QStringLiteral("Activity Log"), Symbols::name("list.bullet.rectangle.fill"), &log));
    log->addWidget(new ScanningLogSkeleton(column));
    return column;
}

// Brings the whole screen in line with the present progress. It runs for each progress signal and
// after each tick, and does not advance the rates, so extra calls between two ticks leave them as
// they are.
void ScanningView::refresh()
{
    const std::optional<ScanProgress>& progress = m_state.scanProgress();
    // The view state sees the new path before its activity log is read further down.
    m_viewState->observePath(progress);
    // The current time is passed in on each call, so a tick can move the figures that depend on
    // time even when no new progress has arrived.
    const ScanningFigures figures =
        ScanningFigures::make(progress, m_viewState->filesPerSecond(), m_viewState->bytesPerSecond(), m_clock());
    m_animation->setProgress(progress);

    const bool hasProgress = progress.has_value();
    // Visibility is touched only when progress appears or goes away, not on every refresh. The
    // flag has to be set before showFigures runs, because that method uses it to decide whether
    // the tiles in the details need values.
    if (hasProgress != m_hasProgress) {
        m_hasProgress = hasProgress;
        m_headerSpinnerRow->setVisible(!hasProgress);
        m_phaseSteps->setVisible(hasProgress);
        m_placeholder->setVisible(!hasProgress);
        m_liveSections->setVisible(hasProgress);
    }
    // Without progress these widgets keep their last content, which is out of sight because the
    // strip and the live sections are hidden.
    if (progress) {
        m_phaseSteps->setPhase(progress->phase);
        showLocation(progress->currentPath);
        m_activityLog->setEntries(m_viewState->activityLog());
    }
    showFigures(figures);
}

void ScanningView::showFigures(const ScanningFigures& f)
{
    // The scanner panel is visible from the start, so its figures are set even without progress,
    // when they read for example "0s" and "—".
    m_files->setValue(f.files);
    m_folders->setValue(f.folders);
    m_dataScanned->setText(f.dataScanned);
    m_itemsPerSecond->setText(f.itemsPerSecond);
    m_elapsed->setText(f.elapsed);
    m_throughput->setText(f.throughput);
    m_remaining->setText(f.remaining);

    const bool hasBar = f.progressFraction.has_value();
    // The bars get their value before they are shown, so they don't appear with an old one. When
    // the estimate goes away they keep the last value while hidden.
    if (hasBar) {
        m_panelBar->setPercentage(*f.progressFraction);
        m_statsBar->setPercentage(*f.progressFraction);
    }
    // True when the bar is hidden but wanted, or shown but not wanted. isHidden tells whether the
    // bar itself was hidden; isVisible would also be false while a parent is hidden and would give
    // the wrong answer then. One check serves both bars because they are switched together.
    if (m_panelBar->isHidden() == hasBar) {
        m_panelBar->setVisible(hasBar);
        m_statsBarHolder->setVisible(hasBar);
    }
    // The tiles below belong to the live sections, which are hidden until there is progress.
    if (!m_hasProgress)
        return;
    m_scanRate->setValue(f.scanRate);
    m_throughputCard->setValue(f.throughput);
    m_averageFileSize->setValue(f.averageFileSize);
    m_itemsPerFolder->setValue(f.itemsPerFolder);
    m_totalFiles->setValue(f.totalFiles);
    m_totalFolders->setValue(f.totalFolders);
    m_totalItems->setValue(f.totalItems);
    m_dataScannedStat->setValue(f.dataScanned);
    m_elapsedStat->setValue(f.elapsed);
    // The tile has its own wording for a missing estimate, "Calculating..." where the scanner
    // panel shows "—".
    m_remainingStat->setValue(f.remainingStatistic);
}

// An empty path means that the scan has not reached a location yet, and the waiting box stands in
// for the breadcrumb and the path line.
void ScanningView::showLocation(const QString& path)
{
    const bool waiting = path.isEmpty();
    if (m_locationWaiting != waiting) {
        m_locationWaiting = waiting;
        m_waitingBox->setVisible(waiting);
        m_breadcrumbScroll->setVisible(!waiting);
        m_pathLine->setVisible(!waiting);
    }
    // The breadcrumb and the path line keep the last path while hidden. They get the new one below
    // in the same call that shows them again.
    if (waiting)
        return;
    m_breadcrumb->setComponents(ScanningViewState::pathComponents(path));
    m_pathLine->setPath(path);
}

void ScanningView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The fills of the header and the scanner panel are blended over this same colour in
    // controlOverWindow, so the two places have to change together.
    p.fillRect(rect(), Theme::windowBackground());
}

// Only the timer updates the rates, since progress signals come at irregular intervals and a rate
// needs a steady one. The refresh comes second so that the new rates are on the screen at once.
void ScanningView::tick()
{
    m_viewState->updateSpeed(m_state.scanProgress());
    refresh();
}

bool ScanningView::isTimerRunning() const { return m_updateTimer->isActive(); }

void ScanningView::advanceRotation()
{
    // The time since the screen appeared is passed on rather than a step per frame, so the angle
    // doesn't depend on how many frames were really drawn.
    m_viewState->advanceRotation(m_sinceAppear.elapsed());
    m_animation->setRotationAngle(m_viewState->rotationAngle());
}

void ScanningView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_left is set only when the program itself hid the screen. A spontaneous show, such as a
    // minimised window coming back, keeps the rates and the log gathered so far.
    if (m_left && !event->spontaneous()) {
        // Shown anew after another screen: the screen's own state starts afresh.
        m_left = false;
        m_viewState = std::make_unique<ScanningViewState>(m_clock);
        // refresh sets the log only when there is progress, so the entries of the earlier visit
        // have to be replaced here.
        m_activityLog->setEntries(m_viewState->activityLog());
        refresh();
    }
    // The timer keeps running while the window is minimised. Starting it again would begin its
    // second anew and make that one interval longer than the rates assume.
    if (!m_updateTimer->isActive())
        m_updateTimer->start();
    // The clock and the drawn angle go back to zero together, so the first frame continues from
    // the position shown.
    m_sinceAppear.start();
    m_animation->setRotationAngle(0);
    // With animations switched off the frame timer isn't started and the animation rests at angle
    // 0, while the figures still update every second.
    if (AnimationSwitch::enabled())
        m_frameTimer->start();
}

void ScanningView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Frames are stopped for both kinds of hiding, as nobody sees them; showEvent starts them
    // again.
    m_frameTimer->stop();
    // A minimised window still shows the screen: the rates go on counting one
    // second at a time, so the first tick after the window comes back does
    // not report the gain of the whole time away as one second's.
    if (event->spontaneous())
        return;
    // From here on the next show by the program begins with a new view state. The progress signal
    // stays connected, so refresh still runs while the screen is hidden, but the rates stand still
    // without ticks.
    m_left = true;
    m_updateTimer->stop();
}
