/*
 * Shows three fixed rows and a list of recent scans in a scroll area, and keeps them in step with
 * the application state. Clicks go to the state and change nothing here directly; the state's
 * signals come back to the three update methods, which set the selection, the Current Analysis row
 * and the recent list. Whether a row is hidden decides both what rows() reports and whether the
 * row can be selected.
 */
#include "app/SidebarView.h"

#include "state/AppState.h"
#include "app/RecentScanRow.h"
#include "app/SidebarRow.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Titles share this one style; the caller adds the label to a layout and to m_sectionLabels, which
// sectionTitles() reads.
QLabel* sectionLabel(const QString& title, QWidget* parent)
{
    auto* label = new TextLabel(title, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = Theme::font(Theme::TextStyle::caption, QFont::DemiBold);
    label->setFont(font);
    Theme::setTextColor(label, Theme::secondary());
    label->setContentsMargins(16, 10, 16, 2);
    return label;
}

}  // namespace

SidebarView::SidebarView(AppState& state, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_newScan(new SidebarRow(QStringLiteral("folder.badge.plus"), QStringLiteral("New Scan"), AppView::landing)),
      m_currentAnalysis(new SidebarRow(QStringLiteral("chart.pie"), QStringLiteral("Current Analysis"), AppView::dashboard)),
      m_pastScans(new SidebarRow(QStringLiteral("clock.arrow.circlepath"), QStringLiteral("Past Scans"), AppView::history)),
      m_recentTitle(nullptr),
      m_recentLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("sidebar"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the content leave their background unfilled so that the colours drawn by
    // paintEvent() show through.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(2);

    m_sectionLabels << sectionLabel(QStringLiteral("Analyze"), content);
    layout->addWidget(m_sectionLabels.back());
    layout->addWidget(m_newScan);
    layout->addWidget(m_currentAnalysis);
    m_sectionLabels << sectionLabel(QStringLiteral("History"), content);
    layout->addWidget(m_sectionLabels.back());
    layout->addWidget(m_pastScans);
    m_recentTitle = sectionLabel(QStringLiteral("Recent"), content);
    m_sectionLabels << m_recentTitle;
    layout->addWidget(m_recentTitle);
    m_recentLayout->setSpacing(0);
    layout->addLayout(m_recentLayout);
    layout->addStretch();
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget turns it on

    for (SidebarRow* row : {m_newScan, m_currentAnalysis, m_pastScans}) {
        row->setParent(content);
        // The highlight is not set here; it moves when currentViewChanged runs syncSelection(), so
        // it follows view changes from elsewhere too.
        connect(row, &SidebarRow::clicked, this, [this, row] { m_state.setCurrentView(row->value()); });
    }

    connect(&m_state, &AppState::currentViewChanged, this, &SidebarView::syncSelection);
    connect(&m_state, &AppState::currentResultChanged, this, &SidebarView::syncCurrentAnalysis);
    connect(&m_state, &AppState::scanHistoryChanged, this, &SidebarView::rebuildRecent);
    // The signals tell of later changes only, so the present state is read once here.
    syncCurrentAnalysis();
    rebuildRecent();
    syncSelection();
}

QList<SidebarRow*> SidebarView::rows() const
{
    QList<SidebarRow*> shown;
    for (SidebarRow* row : {m_newScan, m_currentAnalysis, m_pastScans}) {
        // isHidden() is about the row itself, whereas isVisible() would also be false while the
        // window is not yet shown.
        if (!row->isHidden())
            shown << row;
    }
    return shown;
}

QStringList SidebarView::sectionTitles() const
{
    QStringList titles;
    for (QLabel* label : m_sectionLabels) {
        if (!label->isHidden())
            titles << label->text();
    }
    return titles;
}

void SidebarView::syncSelection()
{
    // A hidden row is never selected, and a current view that matches no row clears the selection
    // of all three.
    for (SidebarRow* row : {m_newScan, m_currentAnalysis, m_pastScans})
        row->setSelected(!row->isHidden() && row->value() == m_state.currentView());
}

void SidebarView::syncCurrentAnalysis()
{
    // The visibility must be set before syncSelection(), which reads it to decide whether this row
    // may be lit.
    m_currentAnalysis->setHidden(!m_state.currentResult().has_value());
    syncSelection();
}

// Replaces the whole list instead of comparing old and new entries. Pointers taken from
// recentRows() earlier must not be used after this.
void SidebarView::rebuildRecent()
{
    for (RecentScanRow* row : m_recentRows) {
        // Deletion waits for the event loop, so the old row is hidden and taken out of the layout
        // now; otherwise it would still show beside the new ones.
        row->hide();
        m_recentLayout->removeWidget(row);
        // A row may be rebuilt from inside its own click: let it finish first.
        row->deleteLater();
    }
    m_recentRows.clear();

    const auto& history = m_state.scanHistory();
    m_recentTitle->setHidden(history.empty());
    // With seven stored results five rows are made, with three only three, and with none the loop
    // does not run.
    const size_t count = std::min<size_t>(history.size(), kRecentCount);
    for (size_t i = 0; i < count; ++i) {
        // The title's parent is the scrolled content, so the new rows belong to the same widget as
        // the fixed ones.
        auto* row = new RecentScanRow(history[i], m_recentTitle->parentWidget());
        connect(row, &RecentScanRow::clicked, this, [this, row] { m_state.openResult(row->result()); });
        m_recentLayout->addWidget(row);
        row->show();  // at once, not on the layout's queued show
        m_recentRows << row;
    }
}

void SidebarView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Theme::controlBackground());
    // A faint tint over the base colour just filled; the line that follows marks the right edge.
    p.fillRect(rect(), Theme::withAlpha(Theme::secondary(), 0.06));
    p.setPen(Theme::separator());
    p.drawLine(rect().topRight(), rect().bottomRight());
}
