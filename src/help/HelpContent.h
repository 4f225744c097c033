#pragma once

#include <QList>

class QWidget;

// The items of every help section, in order: the section's title, its
// introduction (Tips & Best Practices has none) and its cards. Each builder
// makes new, parentless widgets that the caller takes over; the content is
// fixed and reads nothing of the application.
class HelpContent
{
public:
    static QList<QWidget*> gettingStartedContent();
    static QList<QWidget*> scanningFoldersContent();
    static QList<QWidget*> understandingResultsContent();
    static QList<QWidget*> folderTreemapContent();
    static QList<QWidget*> historyExportContent();
    static QList<QWidget*> shortcutsContent();
    static QList<QWidget*> tipsContent();
};
