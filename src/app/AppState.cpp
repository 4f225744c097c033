/*
 * Keeps the application's state in fields whose setters announce changes by signal, so views
 * follow the signals instead of being called. The history is read from the store during
 * construction; later saves and deletions go to the store first and reach the in-memory list only
 * if it did not throw. A caught Error becomes the error field, which has its own signal.
 */
#include "app/AppState.h"

#include "services/PersistenceService.h"

// The scan flow (startScan, cancelScan, the scan and poll tasks, saving and
// deleting) is still to come; what stands here are the fields and their
// notification rules.
class ScanTask
{
};

AppState::AppState(QObject* parent) : AppState(Dependencies{}, parent) {}

// Signals emitted by this load come before anyone can connect, so observers must read the history
// and error themselves at first.
AppState::AppState(Dependencies dependencies, QObject* parent) : QObject(parent), m_deps(std::move(dependencies))
{
    loadHistory();
}

AppState::~AppState() = default;

PersistenceService& AppState::store() const { return m_deps.store ? *m_deps.store : PersistenceService::shared(); }

// An equal value emits nothing. ContentView rebuilds its screen on this signal, so a needless one
// would throw away the screen's own state.
void AppState::setCurrentView(AppView view)
{
    if (m_currentView == view)
        return;
    m_currentView = view;
    emit currentViewChanged();
}

// There is no equality test here: setting the same result again still notifies.
void AppState::setCurrentResult(std::optional<AnalysisResult> result)
{
    m_currentResult = std::move(result);
    emit currentResultChanged();
}

void AppState::setScanHistory(std::vector<AnalysisResult> history)
{
    m_scanHistory = std::move(history);
    emit scanHistoryChanged();
}

void AppState::setShowFolderPicker(bool show)
{
    if (m_showFolderPicker == show)
        return;
    m_showFolderPicker = show;
    emit showFolderPickerChanged();
}

void AppState::setIsScanning(bool scanning)
{
    if (m_isScanning == scanning)
        return;
    m_isScanning = scanning;
    emit isScanningChanged();
}

void AppState::setScanProgress(std::optional<ScanProgress> progress)
{
    m_scanProgress = std::move(progress);
    emit scanProgressChanged();
}

void AppState::setError(std::optional<AppError> error)
{
    m_error = std::move(error);
    emit errorChanged();
}

void AppState::setCurrentScanTask(std::shared_ptr<ScanTask> task)
{
    // Compares the pointers, so a different task object always counts as a change.
    if (m_currentScanTask == task)
        return;
    m_currentScanTask = std::move(task);
    emit currentScanTaskChanged();
}

void AppState::setCurrentScanner(std::shared_ptr<Scanner> scanner)
{
    m_currentScanner = std::move(scanner);
    emit currentScannerChanged();
}

void AppState::loadHistory()
{
    try {
        setScanHistory(store().loadHistory());
    } catch (const Error& e) {
        // The error is announced before the list is emptied, so a listener to errorChanged can
        // still see the former history.
        setError(AppError::loadFailed(e));
        setScanHistory({});
    }
}

void AppState::saveResult(const AnalysisResult& result)
{
    try {
        store().save(result);
        // Works on a copy so that the change passes through the setter and its signal. The newest
        // comes first: saving C to [B, A] gives [C, B, A].
        std::vector<AnalysisResult> history = m_scanHistory;
        history.insert(history.begin(), result);
        setScanHistory(std::move(history));
    } catch (const Error& e) {
        setError(AppError::saveFailed(e));
    }
}

void AppState::startScan(const QUrl&) {}

void AppState::cancelScan() {}

void AppState::deleteResult(const AnalysisResult& result)
{
    try {
        store().remove(result);
        // Drops every entry with this id, duplicates included. `result` may refer into
        // m_scanHistory, which is therefore replaced only after the last comparison.
        std::vector<AnalysisResult> history;
        for (const AnalysisResult& r : m_scanHistory) {
            if (r.id != result.id)
                history.push_back(r);
        }
        setScanHistory(std::move(history));
    } catch (const Error& e) {
        setError(AppError::saveFailed(e));
    }
}
