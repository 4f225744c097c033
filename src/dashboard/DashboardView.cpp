#include "dashboard/DashboardView.h"

#include "state/AppState.h"
#include "dashboard/CategoryChartView.h"
#include "dashboard/CategorySelection.h"
#include "dashboard/DepthChartView.h"
#include "dashboard/ExtensionBreakdownView.h"
#include "dashboard/FolderAnalysisSection.h"
#include "model/Formatting.h"
#include "services/FolderTreeService.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kSectionSpacing = 24;
constexpr qsizetype kMaxExtensions = 15;
}  // namespace

DashboardView::DashboardView(AppState& state, const AnalysisResult& result, QWidget* parent)
    : QWidget(parent), m_state(state), m_result(result), m_treeService(new FolderTreeService(this)),
      m_selection(new CategorySelection(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);

    auto* column = new QWidget(scroll);
    column->setObjectName(QStringLiteral("dashboardColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(kSectionSpacing, kSectionSpacing, kSectionSpacing, kSectionSpacing);
    layout->setSpacing(kSectionSpacing);

    auto* title = new QLabel(QStringLiteral("Dashboard"), column);
    title->setFont(Theme::font(Theme::TextStyle::title, QFont::Bold));
    m_name = new QLabel(column);
    m_name->setObjectName(QStringLiteral("dashboardName"));
    m_name->setTextFormat(Qt::PlainText);
    m_summary = new QLabel(column);
    m_summary->setObjectName(QStringLiteral("dashboardSummary"));
    auto* header = new QWidget(column);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(title);
    headerLayout->addWidget(m_name);
    headerLayout->addWidget(m_summary);
    layout->addWidget(header);

    // The charts row.
    auto* charts = new QWidget(column);
    auto* chartsLayout = new QHBoxLayout(charts);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->setSpacing(kSectionSpacing);
    m_categoryChart = new CategoryChartView(*m_selection, charts);
    m_categoryChart->setMinimumWidth(400);
    chartsLayout->addWidget(m_categoryChart, 1, Qt::AlignTop);
    layout->addWidget(charts);

    // The folder analysis.
    m_folderAnalysis = new FolderAnalysisSection(
        m_result, *m_treeService, [this](FolderInfo tree) { treeLoaded(std::move(tree)); }, column);
    layout->addWidget(m_folderAnalysis);

    // The breakdown row.
    auto* breakdown = new QWidget(column);
    auto* breakdownLayout = new QHBoxLayout(breakdown);
    breakdownLayout->setContentsMargins(0, 0, 0, 0);
    breakdownLayout->setSpacing(kSectionSpacing);
    m_depthChart = new DepthChartView(breakdown);
    m_depthChart->setMinimumWidth(350);
    m_extensions = new ExtensionBreakdownView(breakdown);
    m_extensions->setMinimumWidth(350);
    breakdownLayout->addWidget(m_depthChart, 1, Qt::AlignTop);
    breakdownLayout->addWidget(m_extensions, 1, Qt::AlignTop);
    layout->addWidget(breakdown);
    layout->addStretch(1);

    scroll->setWidget(column);
    refreshStoredTree();
    refresh();
}

DashboardView::~DashboardView()
{
    // Stop a running build before the cards go; its completion then reaches nobody.
    m_treeService->setCancelled(true);
}

void DashboardView::setResult(const AnalysisResult& result)
{
    const bool otherResult = result.id != m_result.id;
    m_result = result;
    if (otherResult) {
        m_loadedTree.reset();
        refreshStoredTree();
    }
    m_folderAnalysis->setResult(m_result);
    refresh();
}

void DashboardView::treeLoaded(FolderInfo tree)
{
    m_loadedTree = std::make_shared<const FolderInfo>(std::move(tree));
    refreshFolderTree();
}

std::vector<CategoryStats> DashboardView::sortedCategories(const AnalysisResult& result)
{
    std::vector<CategoryStats> categories = result.categoryBreakdown;
    std::stable_sort(categories.begin(), categories.end(),
                     [](const CategoryStats& a, const CategoryStats& b) { return a.totalSize > b.totalSize; });
    return categories;
}

std::vector<ExtensionStats> DashboardView::cutExtensions(const AnalysisResult& result)
{
    std::vector<ExtensionStats> extensions = result.sortedExtensions();
    if (qsizetype(extensions.size()) > kMaxExtensions)
        extensions.resize(size_t(kMaxExtensions));
    return extensions;
}

void DashboardView::refresh()
{
    m_name->setText(m_result.rootName);
    m_summary->setText(formatByteCount(m_result.totalSize) + QStringLiteral(", ") + formatNumber(m_result.fileCount)
                       + QStringLiteral(" files, ") + formatNumber(m_result.folderCount) + QStringLiteral(" folders"));
    m_categoryChart->setCategories(sortedCategories(m_result), m_result.totalSize);
    m_depthChart->setDistribution(m_result.sortedDepthDistribution(), m_result.maxDepth);
    m_extensions->setExtensions(cutExtensions(m_result), m_result.totalSize);
    refreshFolderTree();
}

void DashboardView::refreshStoredTree()
{
    m_storedTree = m_result.folderTree ? std::make_shared<const FolderInfo>(*m_result.folderTree) : nullptr;
}

void DashboardView::refreshFolderTree()
{
    m_folderAnalysis->setFolderTree(m_loadedTree ? m_loadedTree : m_storedTree);
}
