#include "state/ScanTask.h"

#include "model/ScanError.h"
#include "services/Scanner.h"

#include <QMetaObject>
#include <QObject>

ScanTask::ScanTask(quint64 generation, QString path) : m_generation(generation), m_path(std::move(path)) {}

ScanTask::~ScanTask()
{
    cancel();
    join();
}

void ScanTask::cancel()
{
    m_shared->cancelled.store(true);
    if (m_scanner)
        m_scanner->cancel();
}

void ScanTask::start(std::shared_ptr<Scanner> scanner, QObject* context, Completion completion)
{
    m_scanner = std::move(scanner);
    m_worker = std::thread([shared = m_shared, scanner = m_scanner, path = m_path,
                            context, completion = std::move(completion)]() mutable {
        Outcome outcome;
        try {
            if (shared->cancelled.load())
                throw ScanError::cancelled();
            outcome.result = scanner->scan(path);
        } catch (const Error& e) {
            outcome.error = e;
        } catch (const std::exception& e) {
            outcome.error = Error(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            outcome.error = Error(QStringLiteral("Unknown error"));
        }
        // The context's owner joins this worker before the context dies, so it
        // is alive here; once destroyed it drops the call with its pending events.
        QMetaObject::invokeMethod(
            context, [shared, completion = std::move(completion), outcome = std::move(outcome)]() mutable {
                shared->finished.store(true);
                completion(std::move(outcome));
            },
            Qt::QueuedConnection);
    });
}

void ScanTask::join()
{
    if (m_worker.joinable())
        m_worker.join();
}
