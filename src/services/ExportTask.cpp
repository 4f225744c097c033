#include "services/ExportTask.h"

#include "services/WholeFileWriter.h"

#include <QMetaObject>

#include <system_error>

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
    try {
        m_job.start([path = m_path, produce = std::move(m_produce), write = std::move(m_write)](
                        const Job::Context& job) {
            std::optional<Error> failure;
            try {
                const QByteArray data = produce();
                // An owner gone before the bytes were made wants nothing written.
                if (!job.isCancelled())
                    write(path, data);
            } catch (const Error& e) {
                failure = e;
            } catch (const std::exception& e) {
                failure = Error(QString::fromLocal8Bit(e.what()));
            } catch (...) {
                failure = Error(QStringLiteral("Unknown error"));
            }
            job.postTo<ExportTask>([failure](ExportTask& task) { task.finish(failure); });
        });
    } catch (const std::system_error& e) {
        // No thread for the worker (a limit on threads or address space):
        // reported when control is back in the event loop, as a worker's would be.
        Error failure(QString::fromLocal8Bit(e.code().message().c_str()));
        QMetaObject::invokeMethod(
            this, [this, failure] { finish(failure); }, Qt::QueuedConnection);
    }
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
