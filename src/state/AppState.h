#pragma once

#include "state/AppView.h"
#include "state/ScanTask.h"
#include "model/AnalysisResult.h"
#include "model/AppError.h"
#include "model/ScanProgress.h"
#include "services/Scanner.h"

#include <QObject>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PersistenceService;
class QTimer;

// The one coordinator of the running application: which screen is shown, the
// result on show, the history, the running scan and the pending error.
// Lives on the GUI thread; every field is written there.
//
// Notification rules the screens rely on: currentView, showFolderPicker,
// isScanning and currentScanTask signal only when their value changes; every
// write of currentResult, scanHistory, scanProgress, error and currentScanner
// signals, even with an unchanged value.
class AppState : public QObject
{
    Q_OBJECT

public:
    // How often the running scan's progress is copied into scanProgress.
    static constexpr int kPollIntervalMs = 120;

    // What the state is built on; tests replace both.
    struct Dependencies {
        // Makes a new scanner for every scan. Empty means FileSystemScanner.
        std::function<std::shared_ptr<Scanner>()> makeScanner;
        // The history store; not owned, and it must outlive the state (a
        // save still running when the state goes is waited for, for
        // Job::kStopWait at most). Null means PersistenceService::shared().
        PersistenceService* store = nullptr;
    };

    // The real application: FileSystemScanner and the shared history store.
    explicit AppState(QObject* parent = nullptr);
    explicit AppState(Dependencies dependencies, QObject* parent = nullptr);
    // Cancels a running scan and lets a running save finish, waiting for
    // their workers until Job::stopDeadline(); a worker stuck in the file
    // system past it is abandoned.
    ~AppState() override;

    AppView currentView() const { return m_currentView; }
    void setCurrentView(AppView view);

    const std::optional<AnalysisResult>& currentResult() const { return m_currentResult; }
    void setCurrentResult(std::optional<AnalysisResult> result);

    // Newest first. Written only by loading, saving and deleting.
    const std::vector<AnalysisResult>& scanHistory() const { return m_scanHistory; }
    // True while a finished scan's result is being written to the history
    // store on a worker; it joins scanHistory (or raises saveFailed) when
    // the write ends.
    bool isSaving() const { return m_saveJob != nullptr; }

    bool showFolderPicker() const { return m_showFolderPicker; }
    void setShowFolderPicker(bool show);

    bool isScanning() const { return m_isScanning; }

    const std::optional<ScanProgress>& scanProgress() const { return m_scanProgress; }

    const std::optional<AppError>& error() const { return m_error; }
    void setError(std::optional<AppError> error);

    // The task of the latest scan; kept after it ends, cleared only by cancelScan().
    const std::shared_ptr<ScanTask>& currentScanTask() const { return m_currentScanTask; }
    // The scanner of the running scan, absent otherwise.
    const std::shared_ptr<Scanner>& currentScanner() const { return m_currentScanner; }

    // Starts a scan of the folder at `url` (a local file URL), replacing a running
    // one. The scan itself starts once control is back in the event loop.
    void startScan(const QUrl& url);
    // Stops the running scan and returns to the landing screen.
    void cancelScan();
    // Removes a stored result's file and every history entry with its id.
    void deleteResult(const AnalysisResult& result);
    // Shows a stored result on the dashboard: the result becomes the one on show.
    void openResult(const AnalysisResult& result);

signals:
    void currentViewChanged();
    void currentResultChanged();
    void scanHistoryChanged();
    void showFolderPickerChanged();
    void isScanningChanged();
    void scanProgressChanged();
    void errorChanged();
    void currentScanTaskChanged();
    void currentScannerChanged();

private:
    void loadHistory();
    void saveResult(const AnalysisResult& result);
    void startNextSave();
    void finishSave(const AnalysisResult& result, std::optional<Error> failure);
    void setScanHistory(std::vector<AnalysisResult> history);
    void setIsScanning(bool scanning);
    void setScanProgress(std::optional<ScanProgress> progress);
    void setCurrentScanTask(std::shared_ptr<ScanTask> task);
    void setCurrentScanner(std::shared_ptr<Scanner> scanner);
    PersistenceService& store() const;

    void runScan(const std::shared_ptr<ScanTask>& task);
    void finishScan(const std::shared_ptr<ScanTask>& task, ScanTask::Outcome outcome);
    void pollProgress();
    void stopPolling();

    Dependencies m_deps;
    AppView m_currentView = AppView::landing;
    std::optional<AnalysisResult> m_currentResult;
    std::vector<AnalysisResult> m_scanHistory;
    bool m_showFolderPicker = false;
    bool m_isScanning = false;
    std::optional<ScanProgress> m_scanProgress;
    std::optional<AppError> m_error;
    std::shared_ptr<ScanTask> m_currentScanTask;
    std::shared_ptr<Scanner> m_currentScanner;

    // The generation of the latest startScan; a task of an older one is superseded.
    quint64 m_scanGeneration = 0;
    // How the tasks' workers reach this object; closed first at destruction.
    std::shared_ptr<Job::Channel> m_channel;
    // Every task whose worker may still run, joined at destruction.
    std::vector<std::shared_ptr<ScanTask>> m_liveTasks;
    // The history save on its worker, and the results waiting for it (saved
    // one after the other, so the history keeps the order the scans ended in).
    std::unique_ptr<Job> m_saveJob;
    std::deque<AnalysisResult> m_pendingSaves;
    quint64 m_saveGeneration = 0;
    // The poll of the current scan's scanner, on the GUI thread.
    QTimer* m_pollTimer = nullptr;
    std::shared_ptr<Scanner> m_polledScanner;
};
