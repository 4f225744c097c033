// The dashboard's category chart, depth chart, extension breakdown and folder
// analysis section, each alone on a window-coloured backdrop.
#include "CardBackdrop.h"
#include "DarkAppearance.h"
#include "Fixtures.h"
#include "SnapshotRegistry.h"

#include "dashboard/CategoryChartView.h"
#include "dashboard/CategorySelection.h"
#include "dashboard/DashboardView.h"
#include "dashboard/DepthChartView.h"
#include "dashboard/ExtensionBreakdownView.h"
#include "dashboard/FolderAnalysisSection.h"
#include "services/FolderTreeService.h"
#include "ui/BarChart.h"
#include "ui/Theme.h"

#include <QCursor>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>

namespace {

// A backdrop in the window colour holding one card with the dashboard's margin.
// A dark backdrop holds the dark appearance for as long as its card lives.
using Backdrop = CardBackdrop;

std::unique_ptr<QWidget> categoryChart(std::optional<FileCategory> selected, bool dark = false)
{
    auto backdrop = std::make_unique<Backdrop>(dark);
    auto* selection = new CategorySelection(backdrop.get());
    selection->setSelected(selected);
    const AnalysisResult result = fixtures::result();
    auto* card = backdrop->hold(new CategoryChartView(*selection));
    card->setCategories(DashboardView::sortedCategories(result), result.totalSize);
    return backdrop;
}

template <typename Card>
Card* find(QWidget& root)
{
    return root.findChild<Card*>();
}

// Moves the pointer off every window and tells the charts it left, so that a
// picture never shows the hover left over from the one before.
void parkPointer(QWidget& w)
{
    QCursor::setPos(QPoint(-500, -500));
    QCoreApplication::processEvents();
    for (BarChart* chart : w.findChildren<BarChart*>()) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(chart, &leave);
    }
}

const SnapshotRegistrar categoryPlain({QStringLiteral("dashboard-category-chart.png"), {640, 720},
                                       [] { return categoryChart(std::nullopt); }, parkPointer});

// The pointer resting on a bar: the chart shows no hover state and a click selects nothing.
const SnapshotRegistrar categoryHover({QStringLiteral("dashboard-category-chart-hover.png"), {640, 720},
                                       [] { return categoryChart(std::nullopt); },
                                       [](QWidget& w) {
                                           BarChart* chart = find<CategoryChartView>(w)->chart();
                                           const QPoint at = chart->barRect(1).center().toPoint();
                                           QTest::mouseMove(chart, at);
                                           QTest::mouseClick(chart, Qt::LeftButton, {}, at);
                                       }});

const SnapshotRegistrar categorySelected({QStringLiteral("dashboard-category-chart-selected.png"), {640, 720},
                                          [] { return categoryChart(FileCategory::audio); }, parkPointer});

std::unique_ptr<QWidget> depthChart(bool dark = false)
{
    auto backdrop = std::make_unique<Backdrop>(dark);
    const AnalysisResult result = fixtures::result();
    auto* card = backdrop->hold(new DepthChartView);
    card->setDistribution(result.sortedDepthDistribution(), result.maxDepth);
    return backdrop;
}

const SnapshotRegistrar categoryDark({QStringLiteral("dashboard-category-chart-selected-dark.png"), {640, 720},
                                      [] { return categoryChart(FileCategory::audio, true); }, parkPointer});

const SnapshotRegistrar depthPlain({QStringLiteral("dashboard-depth-chart.png"), {560, 400}, [] { return depthChart(); },
                                    parkPointer});

const SnapshotRegistrar depthHover({QStringLiteral("dashboard-depth-chart-hover.png"), {560, 400},
                                    [] { return depthChart(); },
                                    [](QWidget& w) {
                                        BarChart* chart = find<DepthChartView>(w)->chart();
                                        QTest::mouseMove(chart, chart->barRect(5).center().toPoint());
                                    }});

const SnapshotRegistrar depthDark({QStringLiteral("dashboard-depth-chart-hover-dark.png"), {560, 400},
                                   [] { return depthChart(true); },
                                   [](QWidget& w) {
                                       BarChart* chart = find<DepthChartView>(w)->chart();
                                       QTest::mouseMove(chart, chart->barRect(5).center().toPoint());
                                   }});

std::unique_ptr<QWidget> extensionBreakdown(bool dark = false)
{
    auto backdrop = std::make_unique<Backdrop>(dark);
    const AnalysisResult result = fixtures::result();
    auto* card = backdrop->hold(new ExtensionBreakdownView);
    card->setExtensions(DashboardView::cutExtensions(result), result.totalSize);
    return backdrop;
}

const SnapshotRegistrar extensionsCollapsed({QStringLiteral("dashboard-extension-breakdown.png"), {520, 620},
                                             [] { return extensionBreakdown(); }, parkPointer});

const SnapshotRegistrar extensionsDark({QStringLiteral("dashboard-extension-breakdown-dark.png"), {520, 620},
                                        [] { return extensionBreakdown(true); }, parkPointer});

const SnapshotRegistrar extensionsAll({QStringLiteral("dashboard-extension-breakdown-all.png"), {520, 820},
                                       [] { return extensionBreakdown(); },
                                       [](QWidget& w) { find<ExtensionBreakdownView>(w)->toggleShowAll(); }});

// The folder analysis section on its own builder.
std::unique_ptr<QWidget> folderAnalysis(bool withTree)
{
    auto backdrop = std::make_unique<Backdrop>(false);
    auto* service = new FolderTreeService(backdrop.get());
    const AnalysisResult result = fixtures::result();
    auto* section = backdrop->hold(new FolderAnalysisSection(result, *service, {}));
    if (withTree)
        section->setFolderTree(std::make_shared<const FolderInfo>(fixtures::folderTree()));
    return backdrop;
}

// Builds on the section's service wait at their start until they are
// cancelled, which happens when the picture is taken and the scene goes.
void holdBuilds(QWidget& w)
{
    w.findChild<FolderTreeService*>()->setStageHook([](FolderTreeProgress::Phase, const std::atomic<bool>& cancelled) {
        while (!cancelled.load())
            QThread::msleep(2);
    });
}

// Starts a build that waits until the scene goes, with the pointer parked.
FolderAnalysisSection& startHeldBuild(QWidget& w)
{
    parkPointer(w);
    holdBuilds(w);
    auto* section = find<FolderAnalysisSection>(w);
    section->buildTreemap();
    return *section;
}

// Draws the progress panel for a build that started at the reference time, as seen `elapsedMs` later.
void showBuildProgress(FolderAnalysisSection& section, FolderTreeProgress::Phase phase, qint64 total,
                       qint64 processed, const QString& current, int elapsedMs)
{
    FolderTreeProgress p;
    p.phase = phase;
    p.totalItems = total;
    p.processedItems = processed;
    p.currentFolder = current;
    p.startTime = fixtures::referenceNow();
    section.showProgress(p, fixtures::referenceNow().addMSecs(elapsedMs));
}

const SnapshotRegistrar folderPrompt({QStringLiteral("dashboard-folder-analysis-prompt.png"), {900, 260},
                                      [] { return folderAnalysis(false); }, parkPointer});

// A build well into its second stage, 40 of 120 folders done, seen 3.2 s after it started.
const SnapshotRegistrar folderProgress({QStringLiteral("dashboard-folder-analysis-progress.png"), {900, 300},
                                        [] { return folderAnalysis(false); },
                                        [](QWidget& w) {
                                            showBuildProgress(startHeldBuild(w), FolderTreeProgress::Phase::building,
                                                              120, 40, QStringLiteral("node_modules"), 3200);
                                        }});

// A build whose first progress has not arrived on a builder that holds none: the spinner.
const SnapshotRegistrar folderWaiting({QStringLiteral("dashboard-folder-analysis-progress-waiting.png"), {900, 260},
                                       [] { return folderAnalysis(false); },
                                       [](QWidget& w) {
                                           startHeldBuild(w).showProgress(std::nullopt, fixtures::referenceNow());
                                       }});

// The first stage: items counted so far, no bar and no percent.
const SnapshotRegistrar folderEnumerating(
    {QStringLiteral("dashboard-folder-analysis-progress-enumerating.png"), {900, 300},
     [] { return folderAnalysis(false); },
     [](QWidget& w) {
         showBuildProgress(startHeldBuild(w), FolderTreeProgress::Phase::enumerating, 0, 5321,
                           QStringLiteral("5,321 items (812 folders)"), 1400);
     }});

// The prompt again after a build that failed.
const SnapshotRegistrar folderError({QStringLiteral("dashboard-folder-analysis-prompt-error.png"), {900, 260},
                                     [] { return folderAnalysis(false); },
                                     [](QWidget& w) {
                                         FolderAnalysisSection& section = startHeldBuild(w);
                                         FolderTreeService::Outcome failed;
                                         failed.generation = section.buildGeneration();
                                         failed.error = FolderTreeError::accessDenied(QStringLiteral("/home/ada/Projects"));
                                         section.handleBuildOutcome(failed);
                                     }});

const SnapshotRegistrar folderTree({QStringLiteral("dashboard-folder-analysis-tree.png"), {1000, 620},
                                    [] { return folderAnalysis(true); }, parkPointer});

}  // namespace
