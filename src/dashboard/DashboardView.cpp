#include "dashboard/DashboardView.h"

#include "app/AppState.h"
#include "model/Formatting.h"
#include "services/FolderTreeService.h"

#include <QLabel>
#include <QVBoxLayout>

DashboardView::DashboardView(AppState& state, const AnalysisResult& result, QWidget* parent)
    : QWidget(parent), m_state(state), m_result(result), m_treeService(new FolderTreeService(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Dashboard"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("dashboardName"));
    m_name->setTextFormat(Qt::PlainText);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("dashboardSummary"));
    layout->addWidget(title);
    layout->addWidget(m_name);
    layout->addWidget(m_summary);
    layout->addStretch();
    refresh();
}

void DashboardView::setResult(const AnalysisResult& result)
{
    m_result = result;
    refresh();
}

void DashboardView::refresh()
{
    m_name->setText(m_result.rootName);
    m_summary->setText(formatByteCount(m_result.totalSize) + QStringLiteral(", ") + formatNumber(m_result.fileCount)
                       + QStringLiteral(" files, ") + formatNumber(m_result.folderCount) + QStringLiteral(" folders"));
}
