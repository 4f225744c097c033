/*
 * Lays insight cards out in a grid whose column count follows the section's width. setInsights
 * replaces the cards and resizeEvent reacts to a new width; both leave the arranging to
 * placeCards, which returns early while the column count is unchanged.
 */
#include "dashboard/InsightsSection.h"

#include "dashboard/CardHeader.h"
#include "dashboard/InsightCard.h"
#include "ui/Theme.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int kMinColumnWidth = 300;
constexpr int kRowSpacing = 12;
}  // namespace

InsightsSection::InsightsSection(QWidget* parent)
    : CardFrame(parent), m_grid(new QWidget(this)), m_gridLayout(new QGridLayout(m_grid))
{
    setObjectName(QStringLiteral("insightsSection"));
    contentLayout()->addWidget(
        new CardHeader(QStringLiteral("lightbulb.fill"), Theme::color(QStringLiteral("yellow")),
                       QStringLiteral("Insights"), this));
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setVerticalSpacing(kRowSpacing);
    m_gridLayout->setHorizontalSpacing(Theme::kSpacing);
    contentLayout()->addWidget(m_grid);
}

void InsightsSection::setInsights(const std::vector<PatternInsight>& insights)
{
    for (InsightCard* card : m_cards) {
        m_gridLayout->removeWidget(card);
        // deleteLater waits for the event loop, so the old card is hidden at once.
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    for (const PatternInsight& insight : insights)
        m_cards.push_back(new InsightCard(insight, m_grid));
    // placeCards computes at least 1, so 0 forces the new cards to be placed even at an unchanged
    // width.
    m_columns = 0;
    placeCards();
}

void InsightsSection::resizeEvent(QResizeEvent* event)
{
    CardFrame::resizeEvent(event);
    placeCards();
}

void InsightsSection::placeCards()
{
    const int available = std::max(1, width() - 2 * Theme::kPadding);
    // n columns have n - 1 gaps, so one gap is added to the width before dividing. Two columns fit
    // from 600 plus one kSpacing.
    const int columns = std::max(1, (available + Theme::kSpacing) / (kMinColumnWidth + Theme::kSpacing));
    if (columns == m_columns)
        return;
    for (InsightCard* card : m_cards)
        m_gridLayout->removeWidget(card);
    // QGridLayout keeps its column count when items go, so a dropped column would still claim
    // width by its old stretch.
    for (int c = 0; c < m_gridLayout->columnCount(); ++c)
        m_gridLayout->setColumnStretch(c, 0);
    for (size_t i = 0; i < m_cards.size(); ++i)
        m_gridLayout->addWidget(m_cards[i], int(i) / columns, int(i) % columns);
    for (int c = 0; c < columns; ++c)
        m_gridLayout->setColumnStretch(c, 1);
    // Widgets added to a parent already on show stay hidden until shown.
    for (InsightCard* card : m_cards)
        card->show();
    m_columns = columns;
}
