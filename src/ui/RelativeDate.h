#pragma once

#include <QDateTime>
#include <QString>

// A date told relative to `now` with abbreviated units, the largest whole
// unit that fits: "12 sec. ago", "5 min. ago", "3 hr. ago", "1 day ago",
// "2 wk. ago", "4 mo. ago", "1 yr. ago"; a date after `now` reads "in 5 min.".
QString relativeDateText(const QDateTime& date, const QDateTime& now);
