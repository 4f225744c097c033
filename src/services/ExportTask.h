#pragma once

#include "model/Error.h"
#include "services/Job.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One export of a result to a file: the job that makes the export's bytes
// and writes them whole to the chosen path on a worker thread of its own, so
// that a slow disk or a mount that stopped answering never holds up the
// window. Made, started and owned on the GUI thread; `finished` follows
// there once the file is in place or the export has failed.
//
// Once the write has begun it cannot be taken back: it ends in the file
// written whole or in a failure that left the old file as it was. Destroying
// the task closes the way back and waits for its worker until
// Job::stopDeadline(); one still writing then (stuck in the file system) is
// abandoned and runs on, on what it owns, to its end or to the process's
// exit. A task destroyed before its worker has made the bytes writes nothing.
class ExportTask : public QObject
{
    Q_OBJECT
public:
    // Makes the bytes of the export, on the worker. Throws Error.
    using Produce = std::function<QByteArray()>;
    // Writes `data` whole to `path`, on the worker. Throws Error.
    using Write = std::function<void(const QString& path, const QByteArray& data)>;

    // The write of every export: WholeFileWriter, following a link at the
    // path to the file it names (as an editor saves).
    static void writeWhole(const QString& path, const QByteArray& data);

    // An empty `write` means writeWhole. Whatever `produce` and `write`
    // capture is destroyed on the worker.
    ExportTask(QString path, Produce produce, Write write = {}, QObject* parent = nullptr);
    ~ExportTask() override;
    ExportTask(const ExportTask&) = delete;
    ExportTask& operator=(const ExportTask&) = delete;

    const QString& path() const { return m_path; }

    // Starts the worker; returns at once. Once per task. A worker that
    // cannot be started is a failure like any other, reported the same way.
    void start();
    // From start() until the outcome has arrived.
    bool isRunning() const { return m_running; }
    bool hasFinished() const { return m_finished; }
    // Why the export failed, once it has finished; none when it succeeded.
    const std::optional<Error>& failure() const { return m_failure; }

signals:
    // The outcome has arrived: failure() tells which.
    void finished();

private:
    void finish(std::optional<Error> failure);

    const QString m_path;
    Produce m_produce;
    Write m_write;
    bool m_running = false;
    bool m_finished = false;
    std::optional<Error> m_failure;
    const std::shared_ptr<Job::Channel> m_channel;
    // Last: destroyed first, so the worker is waited for while the rest still stands.
    Job m_job;
};
