/*
 * Lays out, paints and hit-tests a column of cards over a history that the caller owns. setRows()
 * stores the history and the positions and drops the old layout; relayout() then fills m_tops,
 * which rowRect(), rowAt() and painting read. m_tops ends with the total height, so it has a last
 * entry even when there are no rows. heightForWidth() answers from m_tops for the width laid out
 * and from an estimate for others, until a resize brings the exact layout.
 */
#include "history/HistoryScanList.h"

#include "history/HistoryScanCard.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

HistoryScanList::HistoryScanList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("historyScanList"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The single 0 is the total height of an empty list; sizeHint() and resizeEvent() read the
    // last entry without checking for one.
    m_tops.push_back(0);
}

void HistoryScanList::setRows(const std::vector<AnalysisResult>* history, std::vector<size_t> positions)
{
    m_history = history;
    m_historySize = history ? history->size() : 0;
    m_positions = std::move(positions);
    m_pressedRow = -1;
    // Resetting the width forces a new layout even when the new rows are as many as the old ones.
    // The cached text widths stay, since they belong to scans and fonts, not to rows.
    m_layoutWidth = -1;
    m_estimate = {-1, 0};
    relayout();
    updateGeometry();
    update();
}

void HistoryScanList::setSelection(const QSet<QUuid>& selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void HistoryScanList::setNow(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    update();
}

// The row has to be from 0 to below rowCount(), which also ensures that a history is set.
const AnalysisResult& HistoryScanList::scanAt(int row) const { return (*m_history)[m_positions.at(size_t(row))]; }

int HistoryScanList::rowHeight(const AnalysisResult& scan, int width, const HistoryScanCard::Metrics& metrics,
                               bool exact) const
{
    // Selection does not change a card's height, so false serves for measuring.
    const HistoryScanCard card(scan, false);
    auto known = m_textWidths.constFind(scan.id);
    if (known == m_textWidths.constEnd())
        known = m_textWidths.insert(scan.id, card.textWidths());
    return card.heightForWidth(width, metrics, *known, exact);
}

int HistoryScanList::layoutHeight(int width, std::vector<int>* tops) const
{
    if (tops) {
        tops->clear();
        tops->reserve(m_positions.size() + 1);
    }
    if (width <= 0) {
        // Not laid out yet: nothing is measured for a width nobody sees.
        if (tops)
            tops->assign(m_positions.size() + 1, 0);
        return 0;
    }
    if (!isCurrent()) {
        // The zeros keep m_tops at one entry per position plus the total, the size relayout()
        // checks for.
        if (tops)
            tops->assign(m_positions.size() + 1, 0);
        return 0;
    }
    const HistoryScanCard::Metrics metrics = HistoryScanCard::metrics();
    const size_t rows = size_t(rowCount());
    int y = 0;
    for (size_t i = 0; i < rows; ++i) {
        if (tops)
            tops->push_back(y);
        y += rowHeight((*m_history)[m_positions[i]], width, metrics, tops != nullptr) + kRowSpacing;
    }
    // The gap after the last row is taken off again. Rows 80, 80 and 104 high get the tops 0, 92
    // and 184, and the total is 300 - 12 = 288.
    const int total = rows == 0 ? 0 : y - kRowSpacing;
    if (tops) {
        tops->resize(rows, 0);
        tops->resize(m_positions.size() + 1, total);
    }
    return total;
}

void HistoryScanList::relayout()
{
    const int w = width();
    if (w == m_layoutWidth && m_tops.size() == m_positions.size() + 1)
        return;
    m_layoutWidth = w;
    layoutHeight(w, &m_tops);
}

QRect HistoryScanList::rowRect(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int top = m_tops[size_t(row)];
    // A row ends one gap above the next row's top, and the last row ends at the total height.
    const int bottom = size_t(row) + 1 < m_positions.size() ? m_tops[size_t(row) + 1] - kRowSpacing : m_tops.back();
    return QRect(0, top, width(), bottom - top);
}

int HistoryScanList::rowAt(const QPoint& point) const
{
    if (point.x() < 0 || point.x() >= width() || rowCount() == 0)
        return -1;
    // The search leaves out the total and finds the first top below the point; the row before it
    // is the candidate. With tops 0 and 92, y = 85 gives row 0, which ends at 80, so the point
    // lies in the gap and the result is -1.
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end() - 1, point.y());
    if (after == m_tops.begin())
        return -1;
    const int row = int(after - m_tops.begin()) - 1;
    return rowRect(row).contains(point) ? row : -1;
}

int HistoryScanList::heightForWidth(int width) const
{
    if (width == m_layoutWidth)
        return m_tops.back();
    if (width != m_estimate.first)
        m_estimate = {width, layoutHeight(width, nullptr)};
    return m_estimate.second;
}

QSize HistoryScanList::sizeHint() const { return {400, m_tops.back()}; }

QSize HistoryScanList::minimumSizeHint() const { return {0, 0}; }

void HistoryScanList::paintEvent(QPaintEvent* event)
{
    if (rowCount() == 0)
        return;
    QPainter p(this);
    // The time is read once per drawing, so all rows are told against the same moment.
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTimeUtc();
    const QRect area = event->rect();
    // Drawing starts at the last row whose top is at or above the area and stops at the first row
    // below it, which works because the tops ascend.
    const auto first = std::upper_bound(m_tops.begin(), m_tops.end() - 1, area.top());
    for (int row = std::max(0, int(first - m_tops.begin()) - 1); row < rowCount(); ++row) {
        const QRect r = rowRect(row);
        if (r.top() > area.bottom())
            break;
        const AnalysisResult& scan = scanAt(row);
        HistoryScanCard(scan, m_selected.contains(scan.id)).paint(p, r, now);
    }
}

void HistoryScanList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int before = m_tops.back();
    relayout();
    // The surrounding layout is asked again only when the new width changed the total height.
    if (m_tops.back() != before)
        updateGeometry();
}

void HistoryScanList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        // The text widths were measured in the old fonts, so they go before the new layout is
        // made.
        m_textWidths.clear();
        m_layoutWidth = -1;
        m_estimate = {-1, 0};
        relayout();
        updateGeometry();
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}

void HistoryScanList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressedRow = rowAt(event->position().toPoint());
}

void HistoryScanList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const int row = rowAt(event->position().toPoint());
    const int pressed = m_pressedRow;
    // The press is cleared before the signal, so a slot finds none pending. A click needs press
    // and release on the same row, and setRows() in between cancels it.
    m_pressedRow = -1;
    if (row >= 0 && row == pressed)
        emit scanClicked(scanAt(row).id);
}

void HistoryScanList::contextMenuEvent(QContextMenuEvent* event)
{
    const int row = rowAt(event->pos());
    if (row < 0)
        return;
    emit contextMenuRequested(scanAt(row).id, event->globalPos());
}
