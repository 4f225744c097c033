#pragma once

#include "model/AnalysisResult.h"
#include "ui/ToolbarActionProvider.h"

#include <QWidget>

#include <memory>
#include <vector>

class AppState;
class CategoryChartView;
class DashboardHeader;
class ExportSheet;
class FileActions;
class InsightsSection;
class LargestFilesSection;
class QAction;
class QBoxLayout;
class QScrollArea;
class SaveLocationPicker;
class SummaryCardsView;
class TreeMapView;
class CategorySelection;
class DepthChartView;
class ExtensionBreakdownView;
class FolderAnalysisSection;
class FolderTreeService;

// The dashboard of one result. The main window keeps one while the dashboard
// stays shown and hands it each new current result.
//
// It owns what its cards share: the selected category and the folder-tree
// builder with the tree built on request. That tree lives only here: it is
// never written into the result, and a result with another id drops it.
//
// It offers "Export" and "New Scan" in the window's toolbar.
class DashboardView : public QWidget, public ToolbarActionProvider
{
    Q_OBJECT

public:
    DashboardView(AppState& state, const AnalysisResult& result, QWidget* parent = nullptr);
    ~DashboardView() override;

    const AnalysisResult& result() const { return m_result; }
    void setResult(const AnalysisResult& result);

    FolderTreeService& folderTreeService() const { return *m_treeService; }
    CategorySelection& categorySelection() const { return *m_selection; }
    // The tree a build delivered for the result on show, or none.
    const std::shared_ptr<const FolderInfo>& loadedFolderTree() const { return m_loadedTree; }
    // Takes the tree the folder analysis section built.
    void treeLoaded(FolderInfo tree);

    // Scans the result's folder again; a stored path that is not absolute is
    // reported as a failed scan instead.
    void rescan();
    // Opens the export sheet for the result on show.
    void showExportSheet();
    // The export sheet on show, or null.
    ExportSheet* exportSheet() const { return m_exportSheet; }

    QList<QAction*> toolbarActions() const override;
    QAction* exportAction() const { return m_exportAction; }
    QAction* newScanAction() const { return m_newScanAction; }

    // What the screen acts through; not owned. Null means the desktop's own.
    void setFileActions(FileActions* actions);
    void setSaveLocationPicker(SaveLocationPicker* picker);
    FileActions& fileActions() const;
    SaveLocationPicker& saveLocationPicker() const;

    // True when `next` is another result than `current`: another id or another root path.
    static bool isAnotherResult(const AnalysisResult& current, const AnalysisResult& next);

    // Categories by total size, largest first; equal sizes keep their stored order.
    static std::vector<CategoryStats> sortedCategories(const AnalysisResult& result);
    // The largest extensions, at most fifteen.
    static std::vector<ExtensionStats> cutExtensions(const AnalysisResult& result);

    DashboardHeader* header() const { return m_header; }
    SummaryCardsView* summaryCards() const { return m_summary; }
    CategoryChartView* categoryChart() const { return m_categoryChart; }
    TreeMapView* treeMap() const { return m_treeMap; }
    FolderAnalysisSection* folderAnalysis() const { return m_folderAnalysis; }
    LargestFilesSection* largestFiles() const { return m_largestFiles; }
    DepthChartView* depthChart() const { return m_depthChart; }
    ExtensionBreakdownView* extensionBreakdown() const { return m_extensions; }
    // The insights card; null while the result has no insights.
    InsightsSection* insightsSection() const { return m_insights; }
    // The sections top to bottom, as laid out.
    QList<QWidget*> sections() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    // Whether each pair of cards stands side by side (else one above the other).
    bool chartsSideBySide() const;
    bool breakdownSideBySide() const;
    // The folder analysis's largest-folders chart and folder treemap, once a tree shows.
    bool folderAnalysisSideBySide() const;
    // The least width at which every card keeps its minimum width, the pairs stacked.
    int narrowestWidth() const;
    QSize minimumSizeHint() const override;

    static constexpr int kChartMinWidth = 400;
    static constexpr int kTreeMapMinHeight = 350;
    static constexpr int kBreakdownMinWidth = 350;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the pairs side by side where both fit at their minimum widths and
    // the tiles in one row where four fit, for the scroll area's width now.
    void arrange();
    // The rows of two cards: the charts, the folder analysis's tree row, the breakdown.
    std::vector<QBoxLayout*> pairRows() const;
    static std::vector<QWidget*> cardsOf(const QBoxLayout& row);
    // Whether the row's cards fit side by side, each at its minimum width, in `inner`.
    static bool fitsSideBySide(const QBoxLayout& row, int inner);
    static int needed(const QWidget* card);
    void refresh();
    void refreshFolderTree();
    void refreshStoredTree();
    void refreshInsights();
    void syncIcons();

    AppState& m_state;
    AnalysisResult m_result;
    FolderTreeService* m_treeService = nullptr;
    CategorySelection* m_selection = nullptr;
    std::shared_ptr<const FolderInfo> m_loadedTree;
    std::shared_ptr<const FolderInfo> m_storedTree;  // the result's own tree, shared with the section
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QBoxLayout* m_chartsRow = nullptr;
    QBoxLayout* m_breakdownRow = nullptr;
    DashboardHeader* m_header = nullptr;
    SummaryCardsView* m_summary = nullptr;
    InsightsSection* m_insights = nullptr;
    TreeMapView* m_treeMap = nullptr;
    LargestFilesSection* m_largestFiles = nullptr;
    QAction* m_exportAction = nullptr;
    ExportSheet* m_exportSheet = nullptr;
    QAction* m_newScanAction = nullptr;
    FileActions* m_fileActions = nullptr;
    SaveLocationPicker* m_savePicker = nullptr;
    std::unique_ptr<FileActions> m_ownFileActions;
    std::unique_ptr<SaveLocationPicker> m_ownSavePicker;
    CategoryChartView* m_categoryChart = nullptr;
    FolderAnalysisSection* m_folderAnalysis = nullptr;
    DepthChartView* m_depthChart = nullptr;
    ExtensionBreakdownView* m_extensions = nullptr;
};
