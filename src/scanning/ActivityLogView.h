#pragma once

#include "scanning/ActivityLogEntry.h"
#include "scanning/ActivityLogRow.h"

#include <QFont>
#include <QWidget>

#include <deque>
#include <vector>

// The activity log: a header with the number of entries, then the newest 15
// entries, one row each, in a box that grows with its rows.
class ActivityLogView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kVisibleRows = 15;

    explicit ActivityLogView(QWidget* parent = nullptr);

    // Newest first.
    void setEntries(const std::deque<ActivityLogEntry>& entries);
    // "12 entries": every entry counts, shown or not.
    QString countText() const;
    // "Activity Log" as drawn beside the count: shortened with an ellipsis
    // where the row is too narrow for both.
    QString shownTitle() const;
    // The entries drawn, newest first.
    const std::vector<ActivityLogEntry>& shownEntries() const { return m_shown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int headerHeight() const;

    std::vector<ActivityLogEntry> m_shown;
    size_t m_count = 0;
    QFont m_headerFont;
    QFont m_countFont;
    ActivityLogRow::Style m_rowStyle;
    int m_rowHeight;
};
