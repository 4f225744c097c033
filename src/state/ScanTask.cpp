/*
 * Runs a scan on a job's worker thread and brings its outcome back through the job's channel.
 * start() wraps the scanner call, and both the worker and the no-thread path end in the same
 * `finish` closure. cancel() may come before start(): the job's flag then stops the worker from
 * calling the scanner.
 */
#include "state/ScanTask.h"

#include "model/ScanError.h"
#include "services/Scanner.h"

ScanTask::ScanTask(quint64 generation, QString path, std::shared_ptr<Job::Channel> channel)
    : m_path(std::move(path)), m_job(generation, std::move(channel))
{
}

void ScanTask::cancel()
{
    m_job.cancel();
    if (m_scanner)
        m_scanner->cancel();
}

void ScanTask::start(std::shared_ptr<Scanner> scanner, Completion completion)
{
    m_scanner = std::move(scanner);
    // Either way the outcome arrives by the same road: from the worker, or,
    // when the system gives no thread for it, as that failure.
    const auto finish = [finished = m_finished, completion = std::move(completion)](QObject& receiver,
                                                                                     Outcome outcome) {
        finished->store(true);
        completion(receiver, std::move(outcome));
    };
    // The closures capture the scanner, path and flag, never `this`, so an abandoned worker
    // doesn't need the task.
    m_job.start(
        [scanner = m_scanner, path = m_path, finish](const Job::Context& context) {
            Outcome outcome;
            outcome.error = failureOf([&] {
                if (context.isCancelled())
                    throw ScanError::cancelled();
                outcome.result = scanner->scan(path);
            });
            // `mutable` lets the outcome be moved out; a const capture would be copied.
            context.post([finish, outcome = std::move(outcome)](QObject& receiver) mutable {
                finish(receiver, std::move(outcome));
            });
        },
        [finish](QObject& receiver, const QString& reason) {
            Outcome outcome;
            outcome.error = Error(reason);
            finish(receiver, std::move(outcome));
        });
}
