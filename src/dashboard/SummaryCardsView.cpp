#include "dashboard/SummaryCardsView.h"

#include "dashboard/SummaryCard.h"
#include "model/Formatting.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>

SummaryCardsView::SummaryCardsView(QWidget* parent)
    : QWidget(parent),
      m_cards{new SummaryCard(QStringLiteral("Total Size"), {}, std::nullopt, Symbols::name("internaldrive.fill"),
                              QStringLiteral("blue")),
              new SummaryCard(QStringLiteral("Files"), {}, std::nullopt, Symbols::name("doc.fill"),
                              QStringLiteral("green")),
              new SummaryCard(QStringLiteral("Folders"), {}, std::nullopt, Symbols::name("folder.fill"),
                              QStringLiteral("orange")),
              new SummaryCard(QStringLiteral("Max Depth"), {}, QStringLiteral("levels deep"),
                              Symbols::name("arrow.down.right.circle.fill"), QStringLiteral("purple"))}
{
    setObjectName(QStringLiteral("summaryCards"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    for (SummaryCard* card : m_cards)
        row->addWidget(card, 1, Qt::AlignVCenter);
}

void SummaryCardsView::setResult(const AnalysisResult& result)
{
    m_cards[0]->setValue(result.totalSize, [](qint64 n) { return formatByteCount(n); });
    m_cards[1]->setValue(result.fileCount, [](qint64 n) { return formatNumber(n); });
    m_cards[2]->setValue(result.folderCount, [](qint64 n) { return formatNumber(n); });
    m_cards[3]->setValue(result.maxDepth, [](qint64 n) { return QString::number(n); });
}
