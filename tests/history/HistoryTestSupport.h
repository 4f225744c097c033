#pragma once

// What the history screen tests share: an application state on a history
// folder of its own, filled with real stored results, and small scans.

#include "model/AnalysisResult.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>
#include <vector>

namespace historytest {

inline const QDateTime kBase = QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());

inline AnalysisResult scan(const QString& path, int day, qint64 size, qint64 files = 3)
{
    AnalysisResult r;
    r.scanDate = kBase.addDays(day);
    r.rootPath = path;
    r.rootName = path == QStringLiteral("/") ? path : path.section(QLatin1Char('/'), -1);
    r.totalSize = size;
    r.fileCount = files;
    r.folderCount = 1;
    r.maxDepth = 2;
    return r;
}

// The results are stored first, then the state loads them (newest first).
class StoredHistory
{
public:
    explicit StoredHistory(const std::vector<AnalysisResult>& results)
    {
        store = std::make_unique<PersistenceService>(dir.path() + QStringLiteral("/history"));
        for (const AnalysisResult& r : results)
            store->save(r);
        state = std::make_unique<AppState>(AppState::Dependencies{{}, store.get()});
        state->setCurrentView(AppView::history);
    }

    QTemporaryDir dir;
    std::unique_ptr<PersistenceService> store;
    std::unique_ptr<AppState> state;
};

}  // namespace historytest
