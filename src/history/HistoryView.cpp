#include "history/HistoryView.h"

#include "state/AppState.h"
#include "model/Formatting.h"

#include <QLabel>
#include <QVBoxLayout>

HistoryView::HistoryView(AppState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Scan History"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    m_list = new QLabel(this);
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setTextFormat(Qt::PlainText);
    m_list->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(title);
    layout->addWidget(m_list, 1);
    connect(&m_state, &AppState::scanHistoryChanged, this, &HistoryView::refresh);
    refresh();
}

void HistoryView::refresh()
{
    QStringList lines;
    for (const AnalysisResult& r : m_state.scanHistory())
        lines << r.rootName + QStringLiteral("  ") + formatByteCount(r.totalSize);
    m_list->setText(lines.isEmpty() ? QStringLiteral("No scans yet") : lines.join(QLatin1Char('\n')));
}
