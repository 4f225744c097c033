#pragma once

#include "model/AnalysisResult.h"
#include "model/Error.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QObject;
class Scanner;

// One scan of one folder: the job that owns the worker thread running the
// scanner, with its own cancellation flag and generation number.
//
// The task is created by AppState::startScan on the GUI thread and started
// there later with a fresh scanner; the worker hands its outcome back to the
// GUI thread through a queued call on a context object, which drops it when
// the context is gone. Destroying a task cancels it and joins its worker.
class ScanTask
{
public:
    // How the scan ended: a result or the error it threw (cancellation included).
    struct Outcome {
        std::optional<AnalysisResult> result;
        std::optional<Error> error;
    };
    using Completion = std::function<void(Outcome)>;

    ScanTask(quint64 generation, QString path);
    ~ScanTask();
    ScanTask(const ScanTask&) = delete;
    ScanTask& operator=(const ScanTask&) = delete;

    quint64 generation() const { return m_generation; }
    const QString& path() const { return m_path; }

    // Cancels the task and tells its scanner, if it has one, to stop. Never waits.
    void cancel();
    bool isCancelled() const { return m_shared->cancelled.load(); }

    // Runs `scanner` on the folder on a new worker thread. `completion` runs on
    // the GUI thread, in `context`'s thread, unless `context` is destroyed first;
    // whoever owns `context` must join the task before destroying it.
    // A task cancelled before its worker calls the scanner ends with the
    // scanner's cancellation error without touching the folder.
    void start(std::shared_ptr<Scanner> scanner, QObject* context, Completion completion);
    bool hasStarted() const { return m_scanner != nullptr; }
    // True once the outcome has reached the GUI thread (set there, before the completion runs).
    bool hasFinished() const { return m_shared->finished.load(); }
    const std::shared_ptr<Scanner>& scanner() const { return m_scanner; }

    // Waits for the worker to end (at once when it has already handed over its outcome).
    void join();

private:
    // What the worker shares with the task; outlives either of them.
    struct Shared {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> finished{false};
    };

    const quint64 m_generation;
    const QString m_path;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::shared_ptr<Scanner> m_scanner;
    std::thread m_worker;
};
