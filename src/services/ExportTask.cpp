#include "services/ExportTask.h"

#include "services/WholeFileWriter.h"


void ExportTask::writeWhole(const QString& path, const QByteArray& data)
{
    WholeFileWriter::write(path, data, {.links = WholeFileWriter::Links::follow});
}

ExportTask::ExportTask(QString path, Produce produce, Write write, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_produce(std::move(produce)),
      m_write(write ? std::move(write) : Write(&ExportTask::writeWhole)),
      m_channel(std::make_shared<Job::Channel>(this)), m_job(1, m_channel)
{
}

ExportTask::~ExportTask()
{
    // Nothing the worker posts reaches this object from here on; the job,
    // destroyed next, cancels and waits for the worker until the deadline.
    m_channel->close();
    m_job.cancel();
}

void ExportTask::start()
{
    Q_ASSERT(!m_job.hasStarted());
    m_running = true;
    m_job.start(
        [path = m_path, produce = std::move(m_produce), write = std::move(m_write)](const Job::Context& job) {
            const std::optional<Error> failure = failureOf([&] {
                const QByteArray data = produce();
                // An owner gone before the bytes were made wants nothing written.
                if (!job.isCancelled())
                    write(path, data);
            });
            job.postTo<ExportTask>([failure](ExportTask& task) { task.finish(failure); });
        },
        // No thread for the worker (a limit on threads or address space).
        [](QObject& receiver, const QString& reason) { static_cast<ExportTask&>(receiver).finish(Error(reason)); });
}

void ExportTask::finish(std::optional<Error> failure)
{
    if (m_finished)
        return;
    // The worker has posted its end: the join waits only for its thread to return.
    m_job.join();
    m_running = false;
    m_finished = true;
    m_failure = std::move(failure);
    emit finished();
}
