/*
 * Stacks the cards of one analysis result in a column that scrolls downwards. The constructor
 * builds the fixed cards once, and refresh() pushes m_result into them; the insights card comes
 * and goes with its data. Both category charts share m_selection, so a choice in one reaches the
 * other. arrange() sets each paired row side by side or stacked from the viewport's width, while
 * minimumSizeHint() reports the width the stacked form needs. The folder tree comes from the
 * result or from a later build, and the built one wins.
 */
#include "dashboard/DashboardView.h"

#include "dashboard/CategoryChartView.h"
#include "dashboard/CategorySelection.h"
#include "dashboard/DashboardHeader.h"
#include "dashboard/DepthChartView.h"
#include "dashboard/ExportSheet.h"
#include "dashboard/ExtensionBreakdownView.h"
#include "dashboard/FolderAnalysisSection.h"
#include "dashboard/InsightsSection.h"
#include "dashboard/LargestFilesSection.h"
#include "dashboard/SummaryCardsView.h"
#include "dashboard/TreeMapView.h"
#include "model/FileNameCodec.h"
#include "model/ScanError.h"
#include "services/FolderTreeService.h"
#include "state/AppState.h"
#include "ui/DesktopFileActions.h"
#include "ui/DialogSaveLocationPicker.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {
constexpr int kSectionSpacing = 24;
constexpr qsizetype kMaxExtensions = 15;
}  // namespace

DashboardView::DashboardView(AppState& state, const AnalysisResult& result, QWidget* parent)
    : QWidget(parent), m_state(state), m_result(result), m_treeService(new FolderTreeService(this)),
      m_selection(new CategorySelection(this))
{
    setObjectName(QStringLiteral("dashboardView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The screen's one scroll area, downwards only: the rows stack where
    // their cards no longer fit side by side.
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    // The column follows the viewport's width, so the cards adapt to it instead of reaching past
    // the edge.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the viewport's width, and with it the choice arrange()
    // makes, whenever stacking made the column longer. narrowestWidth() counts on its width too.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // eventFilter() rearranges the rows when the viewport resizes, and passes on layout requests
    // of the column, which is watched below.
    scroll->viewport()->installEventFilter(this);
    outer->addWidget(scroll);

    m_column = new QWidget(scroll);
    m_column->setObjectName(QStringLiteral("dashboardColumn"));
    m_column->installEventFilter(this);
    auto* layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(kSectionSpacing, kSectionSpacing, kSectionSpacing, kSectionSpacing);
    layout->setSpacing(kSectionSpacing);

    // 1. The header.
    m_header = new DashboardHeader(m_column);
    connect(m_header, &DashboardHeader::rescanRequested, this, &DashboardView::rescan);
    layout->addWidget(m_header);

    // 2. The summary tiles.
    m_summary = new SummaryCardsView(m_column);
    layout->addWidget(m_summary);

    // 3. The charts row.
    auto* charts = new QWidget(m_column);
    charts->setObjectName(QStringLiteral("chartsRow"));
    m_chartsRow = new QBoxLayout(QBoxLayout::LeftToRight, charts);
    QBoxLayout* chartsLayout = m_chartsRow;
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->setSpacing(kSectionSpacing);
    m_categoryChart = new CategoryChartView(*m_selection, charts);
    m_categoryChart->setMinimumWidth(kChartMinWidth);
    // Top alignment keeps the bar chart at its own height when the row is taller.
    chartsLayout->addWidget(m_categoryChart, 1, Qt::AlignTop);
    m_treeMap = new TreeMapView(*m_selection, charts);
    m_treeMap->setMinimumSize(kChartMinWidth, kTreeMapMinHeight);
    // The treemap fills the row's height beside the bar chart.
    chartsLayout->addWidget(m_treeMap, 1);
    layout->addWidget(charts);

    // 4. The folder analysis.
    m_folderAnalysis = new FolderAnalysisSection(
        m_result, *m_treeService, [this](FolderInfo tree) { treeLoaded(std::move(tree)); }, m_column);
    layout->addWidget(m_folderAnalysis);

    // 5. The largest files.
    m_largestFiles = new LargestFilesSection(fileActions(), m_column);
    // The section only reports the paths that failed; the error itself is raised through the app
    // state.
    connect(m_largestFiles, &LargestFilesSection::revealFailed, this,
            [this](const QStringList& paths) { m_state.setError(AppError::revealFailed(paths)); });
    connect(m_largestFiles, &LargestFilesSection::openFailed, this,
            [this](const QString& path) { m_state.setError(AppError::openFailed(path)); });
    layout->addWidget(m_largestFiles);

    // 6. The breakdown row.
    auto* breakdown = new QWidget(m_column);
    breakdown->setObjectName(QStringLiteral("breakdownRow"));
    m_breakdownRow = new QBoxLayout(QBoxLayout::LeftToRight, breakdown);
    QBoxLayout* breakdownLayout = m_breakdownRow;
    breakdownLayout->setContentsMargins(0, 0, 0, 0);
    breakdownLayout->setSpacing(kSectionSpacing);
    m_depthChart = new DepthChartView(breakdown);
    m_depthChart->setMinimumWidth(kBreakdownMinWidth);
    m_extensions = new ExtensionBreakdownView(breakdown);
    m_extensions->setMinimumWidth(kBreakdownMinWidth);
    breakdownLayout->addWidget(m_depthChart, 1, Qt::AlignTop);
    breakdownLayout->addWidget(m_extensions, 1, Qt::AlignTop);
    layout->addWidget(breakdown);
    // 7. The insights card goes here when the result has insights.
    layout->addStretch(1);

    // The column's layout now ends with the stretch, and refreshInsights() relies on that.
    scroll->setWidget(m_column);

    m_exportAction = new QAction(QStringLiteral("Export"), this);
    m_exportAction->setObjectName(QStringLiteral("exportAction"));
    connect(m_exportAction, &QAction::triggered, this, &DashboardView::showExportSheet);
    m_newScanAction = new QAction(QStringLiteral("New Scan"), this);
    m_newScanAction->setObjectName(QStringLiteral("newScanAction"));
    connect(m_newScanAction, &QAction::triggered, this, [this] { m_state.setShowFolderPicker(true); });
    // Needs both actions, so it comes after they are created.
    syncIcons();

    // Must come before refresh(), which hands the stored tree to the folder analysis.
    refreshStoredTree();
    refresh();
}

DashboardView::~DashboardView()
{
    // The sheet was given window() and not this view, so destroying the view's children does not
    // cover it. It goes first, because it was built with m_result and a picker that this view may
    // own.
    delete m_exportSheet;
    // Stop a running build before the cards go; its completion then reaches nobody.
    m_treeService->setCancelled(true);
}

// Both the id and the root path have to match for a result to count as the same one; a tree built
// for it is then kept.
bool DashboardView::isAnotherResult(const AnalysisResult& current, const AnalysisResult& next)
{
    return next.id != current.id || next.rootPath != current.rootPath;
}

void DashboardView::setResult(const AnalysisResult& result)
{
    // Compared before the assignment, after which the two would be equal.
    const bool otherResult = isAnotherResult(m_result, result);
    m_result = result;
    if (otherResult) {
        // A built tree takes precedence over the stored one, so keeping it would show the old
        // result's folders under the new result.
        m_loadedTree.reset();
        refreshStoredTree();
    }
    // A selected category the new result lacks would dim every bar for nothing.
    if (const std::optional<FileCategory> selected = m_selection->selected()) {
        const bool present = std::any_of(m_result.categoryBreakdown.begin(), m_result.categoryBreakdown.end(),
                                         [&](const CategoryStats& c) { return c.category == *selected; });
        if (!present)
            m_selection->clear();
    }
    m_folderAnalysis->setResult(m_result);
    refresh();
}

void DashboardView::treeLoaded(FolderInfo tree)
{
    // Held as a shared pointer to const, so the tree can be passed on without copying all its
    // folders. Only the folder analysis is refreshed, as the other cards do not use the tree.
    m_loadedTree = std::make_shared<const FolderInfo>(std::move(tree));
    refreshFolderTree();
}

void DashboardView::rescan()
{
    const QString path = m_result.rootPath;
    // A relative path would be resolved against the process's working directory and could name
    // another folder, so it ends in an error instead of a scan.
    if (!QDir::isAbsolutePath(path)) {
        m_state.setError(AppError::scanFailed(ScanError::cannotAccessDirectory(path)));
        return;
    }
    m_state.startScan(FileNameCodec::fileUrl(path));
}

void DashboardView::showExportSheet()
{
    // One sheet at a time; a second trigger leaves the open one alone.
    if (m_exportSheet)
        return;
    // A new sheet for every opening, so that it starts with JSON selected.
    m_exportSheet = new ExportSheet(m_state, m_result, saveLocationPicker(), window());
    connect(m_exportSheet, &QDialog::finished, this, [this] {
        // The signal comes from the sheet itself, so deletion waits for the event loop. Clearing
        // the pointer lets the next trigger build a new sheet.
        m_exportSheet->deleteLater();
        m_exportSheet = nullptr;
    });
    // open() returns at once, which is why the cleanup hangs on finished() and does not follow
    // here.
    m_exportSheet->open();
}

QList<QAction*> DashboardView::toolbarActions() const { return {m_exportAction, m_newScanAction}; }

void DashboardView::setFileActions(FileActions* actions)
{
    m_fileActions = actions;
    // The section received its actions at construction and has to be told of the change. Passing
    // null goes back to the view's own actions, through fileActions().
    m_largestFiles->setFileActions(fileActions());
}

// Takes effect at the next opening of the export sheet, which asks for the picker then.
void DashboardView::setSaveLocationPicker(SaveLocationPicker* picker) { m_savePicker = picker; }

FileActions& DashboardView::fileActions() const
{
    if (m_fileActions)
        return *m_fileActions;
    // The default is made on first use and then kept, so the returned reference stays valid as
    // long as the view. The cast is needed because the accessor is const.
    if (!m_ownFileActions)
        const_cast<DashboardView*>(this)->m_ownFileActions = std::make_unique<DesktopFileActions>();
    return *m_ownFileActions;
}

SaveLocationPicker& DashboardView::saveLocationPicker() const
{
    if (m_savePicker)
        return *m_savePicker;
    // Same fallback as in fileActions(): an injected picker first, else one made on demand.
    if (!m_ownSavePicker)
        const_cast<DashboardView*>(this)->m_ownSavePicker = std::make_unique<DialogSaveLocationPicker>();
    return *m_ownSavePicker;
}

QList<QWidget*> DashboardView::sections() const
{
    QList<QWidget*> out;
    QLayout* layout = m_column->layout();
    // Goes from top to bottom; the closing stretch has no widget and is left out.
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget())
            out << w;
    return out;
}

std::vector<CategoryStats> DashboardView::sortedCategories(const AnalysisResult& result)
{
    std::vector<CategoryStats> categories = result.categoryBreakdown;
    // Stable, so categories of equal size keep the result's order: sizes 5, 9, 5 become 9, the
    // first 5, the second 5.
    std::stable_sort(categories.begin(), categories.end(),
                     [](const CategoryStats& a, const CategoryStats& b) { return a.totalSize > b.totalSize; });
    return categories;
}

std::vector<ExtensionStats> DashboardView::cutExtensions(const AnalysisResult& result)
{
    std::vector<ExtensionStats> extensions = result.sortedExtensions();
    // Of 40 extensions the first 15 in sorted order remain; 15 or fewer pass unchanged.
    if (qsizetype(extensions.size()) > kMaxExtensions)
        extensions.resize(size_t(kMaxExtensions));
    return extensions;
}

void DashboardView::refresh()
{
    m_header->setResult(m_result);
    m_summary->setResult(m_result);
    m_largestFiles->setFiles(m_result.largestFiles);
    m_categoryChart->setCategories(sortedCategories(m_result), m_result.totalSize);
    m_treeMap->setCategories(sortedCategories(m_result), m_result.totalSize);
    m_depthChart->setDistribution(m_result.sortedDepthDistribution(), m_result.maxDepth);
    // The total is that of the whole result, not of the extensions left after the cut.
    m_extensions->setExtensions(cutExtensions(m_result), m_result.totalSize);
    // The insights and the tree change which cards exist, so both come before the final arrange(),
    // which measures the cards.
    refreshInsights();
    refreshFolderTree();
    updateGeometry();
    arrange();
}

QSize DashboardView::minimumSizeHint() const
{
    // A scroll area does not pass its content's minimum width on, so the width is worked out here;
    // the height can stay small because the column scrolls.
    return {narrowestWidth(), QWidget::minimumSizeHint().height()};
}

int DashboardView::needed(const QWidget* card)
{
    // The larger of the two counts: a set minimum of 400 beats a hint of 320, and a card without a
    // set minimum falls back on its hint.
    return std::max(card->minimumWidth(), card->minimumSizeHint().width());
}

std::vector<QBoxLayout*> DashboardView::pairRows() const
{
    return {m_chartsRow, m_folderAnalysis->treeRow(), m_breakdownRow};
}

std::vector<QWidget*> DashboardView::cardsOf(const QBoxLayout& row)
{
    std::vector<QWidget*> cards;
    // isHidden() is true for a card that was hidden explicitly, whereas isVisible() would be false
    // for all of them until the window is shown, making the row look empty.
    for (int i = 0; i < row.count(); ++i)
        if (QWidget* w = row.itemAt(i)->widget(); w && !w->isHidden())
            cards.push_back(w);
    return cards;
}

bool DashboardView::fitsSideBySide(const QBoxLayout& row, int inner)
{
    const std::vector<QWidget*> cards = cardsOf(row);
    // Two cards of 300 with a spacing of 24 need 624, so an inner width of 624 fits and 623
    // stacks. The clamp keeps an empty row at 0 instead of a negative spacing.
    int width = std::max(0, int(cards.size()) - 1) * row.spacing();
    for (const QWidget* card : cards)
        width += needed(card);
    return inner >= width;
}

int DashboardView::narrowestWidth() const
{
    int column = 0;
    // The prompt and progress panels are measured even while hidden, so switching to one does not
    // raise the minimum width. Both must exist, as needed() dereferences them.
    for (const QWidget* w : std::initializer_list<const QWidget*>{m_header, m_largestFiles,
                                                                  m_folderAnalysis->promptPanel(),
                                                                  m_folderAnalysis->progressPanel()})
        column = std::max(column, needed(w));
    // The pairs stacked: each card alone.
    for (const QBoxLayout* row : pairRows())
        for (const QWidget* card : cardsOf(*row))
            column = std::max(column, needed(card));
    if (m_insights)
        column = std::max(column, needed(m_insights));
    // Two tiles a row at least 120 wide each.
    column = std::max(column, 2 * 120 + SummaryCardsView::kSpacing);
    // A widest card of 400 gives 400 + 48 for the margins, plus the scroll bar, which is
    // permanently shown.
    return column + 2 * kSectionSpacing + m_scroll->verticalScrollBar()->sizeHint().width();
}

void DashboardView::arrange()
{
    // The viewport excludes the scroll bar, so only the column's margins come off: 1000 leaves
    // 952.
    const int inner = m_scroll->viewport()->width() - 2 * kSectionSpacing;
    for (QBoxLayout* row : pairRows()) {
        const auto direction = fitsSideBySide(*row, inner) ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // Changing the direction invalidates the layout, and this runs on each viewport resize, so
        // an unchanged row is left alone.
        if (row->direction() != direction)
            row->setDirection(direction);
    }
    m_summary->setColumns(inner >= m_summary->widthForOneRow() ? 4 : 2);
}

bool DashboardView::chartsSideBySide() const { return m_chartsRow->direction() == QBoxLayout::LeftToRight; }

bool DashboardView::breakdownSideBySide() const { return m_breakdownRow->direction() == QBoxLayout::LeftToRight; }

bool DashboardView::folderAnalysisSideBySide() const
{
    // Reports the direction, not the number of cards: a row with a single card that fits is also
    // laid out left to right.
    return m_folderAnalysis->treeRow()->direction() == QBoxLayout::LeftToRight;
}

bool DashboardView::eventFilter(QObject* watched, QEvent* event)
{
    // Watches the viewport and not the view, because the viewport's width is what arrange() reads
    // and it may not be updated yet when the view itself resizes.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        arrange();
    // A card that asks for more room asks it of the window, not of a sideways scroll.
    if (watched == m_column && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    // The filter only listens; the event still reaches the widget it was sent to.
    return QWidget::eventFilter(watched, event);
}

void DashboardView::refreshInsights()
{
    // The cast holds because the constructor gives the column a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(m_column->layout());
    if (m_result.insights.empty()) {
        if (m_insights) {
            layout->removeWidget(m_insights);
            // deleteLater() waits for the event loop, so the card is hidden at once. The pointer
            // is cleared because narrowestWidth() measures the card whenever it is set.
            m_insights->hide();
            m_insights->deleteLater();
            m_insights = nullptr;
        }
        return;
    }
    if (!m_insights) {
        // With six cards and the stretch, count() is 7 and the card goes in at index 6, pushing
        // the stretch to 7.
        m_insights = new InsightsSection(m_column);
        // Before the closing stretch.
        layout->insertWidget(layout->count() - 1, m_insights);
    }
    m_insights->setInsights(m_result.insights);
}

void DashboardView::refreshStoredTree()
{
    // Copies the whole tree, so this runs at construction and for another result, not on each
    // refresh. A result without a tree leaves the pointer null.
    m_storedTree = m_result.folderTree ? std::make_shared<const FolderInfo>(*m_result.folderTree) : nullptr;
}

void DashboardView::refreshFolderTree()
{
    // A tree built on demand wins over the one stored with the result; with neither, the section
    // receives null.
    m_folderAnalysis->setFolderTree(m_loadedTree ? m_loadedTree : m_storedTree);
    // New cards in the folder analysis's row: side by side only where both fit.
    updateGeometry();
    arrange();
}

void DashboardView::syncIcons()
{
    // The icons are made with this ink and do not follow the palette by themselves, so
    // changeEvent() calls this again when it changes.
    const QColor ink = palette().color(QPalette::ButtonText);
    m_exportAction->setIcon(Symbols::icon(QStringLiteral("square.and.arrow.up"), ink));
    m_newScanAction->setIcon(Symbols::icon(QStringLiteral("folder.badge.plus"), ink));
}

void DashboardView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        syncIcons();
}
