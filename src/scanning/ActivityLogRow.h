#pragma once

#include "scanning/ActivityLogEntry.h"

#include <QFont>
#include <QRect>

class QPainter;

// One line of the activity log, drawn inside ActivityLogView: the time, a
// folder or file symbol, the name and, when the entry has one, its size.
class ActivityLogRow
{
public:
    // The fonts every row shares; made once by the log view.
    struct Style {
        QFont timeFont;  // caption 2, monospaced
        QFont nameFont;  // caption, monospaced
        int iconSize = 0;
        static Style make();
    };

    static constexpr int kTimeColumn = 70;
    static constexpr int kIconColumn = 14;
    static constexpr int kGap = 8;
    static constexpr int kVerticalPadding = 2;

    explicit ActivityLogRow(const ActivityLogEntry& entry) : m_entry(entry) {}

    static int height(const Style& style);
    void paint(QPainter& painter, const QRect& rect, const Style& style) const;

private:
    const ActivityLogEntry& m_entry;
};
