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
    const bool started = m_job.start([scanner = m_scanner, path = m_path, finished = m_finished,
                                      completion](const Job::Context& context) {
        Outcome outcome;
        outcome.error = failureOf([&] {
            if (context.isCancelled())
                throw ScanError::cancelled();
            outcome.result = scanner->scan(path);
        });
        context.post([finished, completion, outcome = std::move(outcome)](QObject& receiver) mutable {
            finished->store(true);
            completion(receiver, std::move(outcome));
        });
    });
    if (started)
        return;
    // No thread to scan on: the scan fails the way it would on its worker,
    // with the system's reason ("Resource temporarily unavailable").
    Outcome outcome;
    outcome.error = Error(m_job.startError());
    m_job.post([finished = m_finished, completion = std::move(completion),
                outcome = std::move(outcome)](QObject& receiver) mutable {
        finished->store(true);
        completion(receiver, std::move(outcome));
    });
}
