#pragma once

#include "model/AnalysisResult.h"
#include "model/Error.h"
#include "services/Job.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class Scanner;

// One scan of one folder: the job that runs the scanner on its worker thread,
// with the job's cancellation token and generation number.
//
// The task is created by AppState::startScan on the GUI thread and started
// there later with a fresh scanner; the worker hands its outcome back through
// the owner's channel, which the owner closes before it cancels and joins its
// tasks. Destroying a task cancels it and waits for its worker as a Job does
// (abandoning one stuck in the file system); the worker owns the scanner and
// everything else it uses, so an abandoned one touches nothing freed.
class ScanTask
{
public:
    // How the scan ended: a result or the error it threw (cancellation included).
    struct Outcome {
        std::optional<AnalysisResult> result;
        std::optional<Error> error;
    };
    // Runs in the channel's receiver's thread, given the receiver.
    using Completion = std::function<void(QObject& receiver, Outcome)>;

    ScanTask(quint64 generation, QString path, std::shared_ptr<Job::Channel> channel);
    // Cancels the task (its scanner included) and waits for its worker until Job::stopDeadline().
    ~ScanTask() { cancel(); }
    ScanTask(const ScanTask&) = delete;
    ScanTask& operator=(const ScanTask&) = delete;

    quint64 generation() const { return m_job.generation(); }
    const QString& path() const { return m_path; }

    // Cancels the task and tells its scanner, if it has one, to stop. Never waits.
    void cancel();
    bool isCancelled() const { return m_job.isCancelled(); }

    // Runs `scanner` on the folder on the job's worker thread. `completion`
    // runs when the outcome arrives, unless the channel was closed first.
    // A task cancelled before its worker calls the scanner ends with the
    // scanner's cancellation error without touching the folder. When the
    // system gives no thread for the worker, the outcome is that failure, in
    // the system's words, and arrives the same way.
    void start(std::shared_ptr<Scanner> scanner, Completion completion);
    bool hasStarted() const { return m_job.hasStarted(); }
    // True once the outcome has reached the GUI thread (set there, before the completion runs).
    bool hasFinished() const { return m_finished->load(); }
    const std::shared_ptr<Scanner>& scanner() const { return m_scanner; }

    // Waits for the worker to end (at once when it has already handed over its outcome).
    void join() { m_job.join(); }
    // Waits for the worker until `deadline`; false when it was abandoned still running.
    bool joinUntil(Job::Clock::time_point deadline) { return m_job.joinUntil(deadline); }

private:
    const QString m_path;
    std::shared_ptr<std::atomic<bool>> m_finished = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Scanner> m_scanner;
    // Last: destroyed first, so the worker is joined while the rest still stands.
    Job m_job;
};
