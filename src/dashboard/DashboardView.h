#pragma once

#include "model/AnalysisResult.h"

#include <QWidget>

#include <memory>

class AppState;
class CategoryChartView;
class CategorySelection;
class DepthChartView;
class ExtensionBreakdownView;
class FolderAnalysisSection;
class FolderTreeService;
class QLabel;

// The dashboard of one result. The main window keeps one while the dashboard
// stays shown and hands it each new current result.
//
// It owns what its cards share: the selected category and the folder-tree
// builder with the tree built on request. That tree lives only here: it is
// never written into the result, and a result with another id drops it.
class DashboardView : public QWidget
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

    // Categories by total size, largest first; equal sizes keep their stored order.
    static std::vector<CategoryStats> sortedCategories(const AnalysisResult& result);
    // The largest extensions, at most fifteen.
    static std::vector<ExtensionStats> cutExtensions(const AnalysisResult& result);

    CategoryChartView* categoryChart() const { return m_categoryChart; }
    FolderAnalysisSection* folderAnalysis() const { return m_folderAnalysis; }
    DepthChartView* depthChart() const { return m_depthChart; }
    ExtensionBreakdownView* extensionBreakdown() const { return m_extensions; }

private:
    void refresh();
    void refreshFolderTree();
    void refreshStoredTree();

    AppState& m_state;
    AnalysisResult m_result;
    FolderTreeService* m_treeService = nullptr;
    CategorySelection* m_selection = nullptr;
    std::shared_ptr<const FolderInfo> m_loadedTree;
    std::shared_ptr<const FolderInfo> m_storedTree;  // the result's own tree, shared with the section
    QLabel* m_name = nullptr;
    QLabel* m_summary = nullptr;
    CategoryChartView* m_categoryChart = nullptr;
    FolderAnalysisSection* m_folderAnalysis = nullptr;
    DepthChartView* m_depthChart = nullptr;
    ExtensionBreakdownView* m_extensions = nullptr;
};
