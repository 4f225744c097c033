#include "state/AppState.h"

#include "model/FileNameCodec.h"
#include "model/RootPath.h"
#include "model/ScanError.h"
#include "services/FileSystemScanner.h"
#include "services/PersistenceService.h"

#include <QMetaObject>
#include <QTimer>

#include <algorithm>

namespace {

std::shared_ptr<Scanner> makeFileSystemScanner()
{
    return std::make_shared<FileSystemScanner>();
}

}  // namespace

AppState::AppState(QObject* parent) : AppState(Dependencies{}, parent) {}

AppState::AppState(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)), m_channel(std::make_shared<Job::Channel>(this)),
      m_pollTimer(new QTimer(this))
{
    if (!m_deps.makeScanner)
        m_deps.makeScanner = makeFileSystemScanner;
    m_pollTimer->setInterval(kPollIntervalMs);
    m_pollTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pollTimer, &QTimer::timeout, this, &AppState::pollProgress);
    loadHistory();
}

AppState::~AppState()
{
    // Quitting during a scan: close the way back, then stop every scan and
    // wait for the workers, a running save included (it is let finish), until
    // one deadline. A worker stuck in the file system past it (a mount that
    // stopped answering) is abandoned: it owns its scanner, result and
    // channel, and nothing it posts reaches this object. Outcomes already
    // queued are dropped when they arrive, or die with this object.
    m_pollTimer->stop();
    m_channel->close();
    for (const auto& task : m_liveTasks)
        task->cancel();
    const Job::Clock::time_point deadline = Job::stopDeadline();
    if (m_saveJob)
        m_saveJob->joinUntil(deadline);
    for (const auto& task : m_liveTasks)
        task->joinUntil(deadline);
}

PersistenceService& AppState::store() const { return m_deps.store ? *m_deps.store : PersistenceService::shared(); }

void AppState::setCurrentView(AppView view)
{
    if (m_currentView == view)
        return;
    m_currentView = view;
    emit currentViewChanged();
}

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
        setError(AppError::loadFailed(e));
        setScanHistory({});
    }
}

void AppState::saveResult(const AnalysisResult& result)
{
    // The write (and its sync to disk) happens on a worker; the history or
    // the alert follows when it ends.
    m_pendingSaves.push_back(result);
    if (!m_saveJob)
        startNextSave();
}

void AppState::startNextSave()
{
    if (m_pendingSaves.empty())
        return;
    auto result = std::make_shared<const AnalysisResult>(std::move(m_pendingSaves.front()));
    m_pendingSaves.pop_front();
    PersistenceService* store = &this->store();
    m_saveJob = std::make_unique<Job>(++m_saveGeneration, m_channel);
    m_saveJob->start(
        [store, result](const Job::Context& context) {
            const std::optional<Error> failure = failureOf([&] { store->save(*result); });
            context.postTo<AppState>([result, failure](AppState& s) { s.finishSave(*result, failure); });
        },
        // No thread to write on: the save fails with the system's reason, and
        // the next one is tried after it.
        [result](QObject& receiver, const QString& reason) {
            static_cast<AppState&>(receiver).finishSave(*result, Error(reason));
        });
}

void AppState::finishSave(const AnalysisResult& result, std::optional<Error> failure)
{
    // The worker has posted its end: the join waits only for its thread to return.
    m_saveJob->join();
    m_saveJob.reset();
    if (failure) {
        setError(AppError::saveFailed(*failure));
    } else {
        std::vector<AnalysisResult> history = m_scanHistory;
        history.insert(history.begin(), result);
        setScanHistory(std::move(history));
    }
    startNextSave();
}

void AppState::startScan(const QUrl& url)
{
    if (m_currentScanTask)
        m_currentScanTask->cancel();
    if (m_currentScanner)
        m_currentScanner->cancel();
    // The old scan's poll ends here, not when its worker gets round to
    // stopping: it must never write into the new scan's screen.
    stopPolling();

    setCurrentView(AppView::scanning);
    setIsScanning(true);
    setScanProgress(std::nullopt);

    const QString path = normalizedRootPath(url.isLocalFile() ? FileNameCodec::pathOfUrl(url) : url.path());
    auto task = std::make_shared<ScanTask>(++m_scanGeneration, path, m_channel);
    setCurrentScanTask(task);
    // The task runs once control is back in the event loop.
    QMetaObject::invokeMethod(this, [this, weak = std::weak_ptr<ScanTask>(task)] {
        if (auto t = weak.lock())
            runScan(t);
    }, Qt::QueuedConnection);
}

void AppState::runScan(const std::shared_ptr<ScanTask>& task)
{
    // Cancelled (or replaced) before it began: no scanner, no folder access.
    if (task->isCancelled())
        return;

    std::shared_ptr<Scanner> scanner = m_deps.makeScanner();
    setCurrentScanner(scanner);
    m_liveTasks.push_back(task);
    task->start(scanner, [weak = std::weak_ptr<ScanTask>(task)](QObject& receiver, ScanTask::Outcome outcome) {
        if (auto t = weak.lock())
            static_cast<AppState&>(receiver).finishScan(t, std::move(outcome));
    });

    m_polledScanner = scanner;
    pollProgress();
    m_pollTimer->start();
}

void AppState::pollProgress()
{
    if (!m_polledScanner)
        return;
    if (std::optional<ScanProgress> progress = m_polledScanner->currentProgress())
        setScanProgress(std::move(progress));
}

void AppState::stopPolling()
{
    m_pollTimer->stop();
    m_polledScanner.reset();
}

void AppState::finishScan(const std::shared_ptr<ScanTask>& task, ScanTask::Outcome outcome)
{
    task->join();
    m_liveTasks.erase(std::remove(m_liveTasks.begin(), m_liveTasks.end(), task), m_liveTasks.end());
    if (m_polledScanner == task->scanner())
        stopPolling();

    // Only the latest scan may write its final progress: a replaced one would
    // overwrite the screen of the scan that replaced it.
    const bool latest = task->generation() == m_scanGeneration;

    if (outcome.result) {
        if (latest) {
            if (std::optional<ScanProgress> progress = task->scanner()->currentProgress())
                setScanProgress(std::move(progress));
        }
        if (task->isCancelled())
            return;
        setCurrentResult(std::move(outcome.result));
        saveResult(*m_currentResult);
        setIsScanning(false);
        setCurrentView(AppView::dashboard);
        setCurrentScanner(nullptr);
        return;
    }

    if (task->isCancelled())
        return;
    setError(AppError::scanFailed(outcome.error.value_or(Error(QStringLiteral("Unknown error")))));
    setIsScanning(false);
    setCurrentView(AppView::landing);
    setCurrentScanner(nullptr);
}

void AppState::cancelScan()
{
    if (m_currentScanTask) {
        m_currentScanTask->cancel();
        setCurrentScanTask(nullptr);
    }
    if (m_currentScanner) {
        m_currentScanner->cancel();
        setCurrentScanner(nullptr);
    }
    stopPolling();
    setIsScanning(false);
    setCurrentView(AppView::landing);
}

void AppState::openResult(const AnalysisResult& result)
{
    // The copy is made before anything is told: `result` may belong to a
    // screen that rebuilds itself when the result on show changes.
    setCurrentResult(result);
    setCurrentView(AppView::dashboard);
}

void AppState::deleteResult(const AnalysisResult& result)
{
    try {
        store().remove(result);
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
