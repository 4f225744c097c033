/*
 * Builds the four tiles in a fixed order and places them in one grid, as a row of four or two rows
 * of two. setResult relies on that order to hand each figure to its tile, together with the
 * function that writes it. widthForOneRow gives the width to compare with before choosing through
 * setColumns; nothing here switches by itself.
 */
#include "dashboard/SummaryCardsView.h"

#include "dashboard/SummaryCard.h"
#include "model/Formatting.h"
#include "ui/Symbols.h"

#include <QGridLayout>

#include <algorithm>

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
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kSpacing);
    // The tiles are made without a parent; this call adds them to the grid, which makes them
    // children of this widget. m_columns starts at 0, so it does not return early.
    setColumns(4);
}

void SummaryCardsView::setColumns(int columns)
{
    columns = columns <= 2 ? 2 : 4;
    if (columns == m_columns)
        return;
    m_columns = columns;
    auto* grid = static_cast<QGridLayout*>(layout());
    for (SummaryCard* card : m_cards)
        grid->removeWidget(card);
    for (int c = 0; c < 4; ++c) {
        // Columns left empty by the two-column layout give up their stretch, or they would go on
        // taking a share of the width.
        grid->setColumnStretch(c, c < columns ? 1 : 0);
        grid->setColumnMinimumWidth(c, 0);
    }
    for (int i = 0; i < int(m_cards.size()); ++i)
        grid->addWidget(m_cards[size_t(i)], i / columns, i % columns, Qt::AlignVCenter);
}

int SummaryCardsView::widthForOneRow() const
{
    int widest = 0;
    for (const SummaryCard* card : m_cards)
        widest = std::max(widest, card->sizeHint().width());
    // The columns share the width equally, so the widest tile sets them all: at 150 points, 600 +
    // 48 = 648.
    return 4 * widest + 3 * kSpacing;
}

void SummaryCardsView::setResult(const AnalysisResult& result)
{
    m_cards[0]->setValue(result.totalSize, [](qint64 n) { return formatByteCount(n); });
    m_cards[1]->setValue(result.fileCount, [](qint64 n) { return formatNumber(n); });
    m_cards[2]->setValue(result.folderCount, [](qint64 n) { return formatNumber(n); });
    m_cards[3]->setValue(result.maxDepth, [](qint64 n) { return QString::number(n); });
}
