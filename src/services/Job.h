#pragma once

#include "platform/WorkerThread.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

// One piece of long work on a worker thread of its own, made, started and
// owned on the GUI thread. It has a cancellation token and a generation
// number, and its worker reaches the GUI thread only through a Channel.
//
// The worker never holds its owner: it holds the token and the channel, both
// shared, and whatever its work captured (by value or shared ownership). An
// owner of jobs closes its channel first, then cancels its jobs, then waits
// for them until one deadline (stopDeadline()); from the close on nothing
// the workers post reaches it. A worker still running at the deadline (stuck
// in a file-system call on a mount that stopped answering) is abandoned: its
// thread is left to run on, or to the process's exit, on what it owns.
// Destroying a job cancels it and waits for its worker the same way.
class Job
{
public:
    using Clock = std::chrono::steady_clock;
    // The longest an owner's destruction waits for its jobs: less than two
    // seconds, so that a quit with a worker stuck in the kernel, the window's
    // own teardown included, is over within two.
    static constexpr std::chrono::milliseconds kStopWait{1800};

    // The way from workers to one receiver object, in the receiver's thread.
    // Made with std::make_shared; closed by the receiver's owner, on the
    // receiver's thread, before the receiver dies.
    class Channel : public std::enable_shared_from_this<Channel>
    {
    public:
        // Runs in the receiver's thread, given the receiver.
        using Call = std::function<void(QObject& receiver)>;

        explicit Channel(QObject* receiver) : m_receiver(receiver) {}

        // Queues `call` for the receiver's thread. Nothing is queued once the
        // channel is closed, and a call queued before is dropped when it
        // arrives after the close (or with the receiver's pending events).
        // Calls posted by one thread arrive in the order they were posted.
        void post(Call call);
        void close();
        bool isOpen() const;

    private:
        mutable std::mutex m_mutex;
        QObject* m_receiver;
    };

    // What the work sees on its worker thread.
    class Context
    {
    public:
        quint64 generation() const { return m_generation; }
        bool isCancelled() const { return m_cancelled->load(); }
        const std::shared_ptr<std::atomic<bool>>& cancelToken() const { return m_cancelled; }
        // Hands `call` to the GUI thread through the job's channel.
        void post(Channel::Call call) const { m_channel->post(std::move(call)); }
        // The same, for a receiver of a known type.
        template <class Receiver>
        void postTo(std::function<void(Receiver&)> call) const
        {
            post([call = std::move(call)](QObject& receiver) { call(static_cast<Receiver&>(receiver)); });
        }

    private:
        friend class Job;
        Context(quint64 generation, std::shared_ptr<std::atomic<bool>> cancelled, std::shared_ptr<Channel> channel)
            : m_generation(generation), m_cancelled(std::move(cancelled)), m_channel(std::move(channel))
        {
        }

        quint64 m_generation;
        std::shared_ptr<std::atomic<bool>> m_cancelled;
        std::shared_ptr<Channel> m_channel;
    };

    // Runs on the worker; hands its outcome back with Context::post. Must not
    // throw. Whatever it captures is destroyed on the worker, before the job
    // counts as done.
    using Work = std::function<void(const Context&)>;

    // While one exists (the application's shutdown), every owner destroyed
    // waits for its jobs until one common deadline, so that the whole
    // shutdown waits kStopWait at most, however many owners it destroys.
    class ShutdownScope
    {
    public:
        ShutdownScope();
        ~ShutdownScope();
        ShutdownScope(const ShutdownScope&) = delete;
        ShutdownScope& operator=(const ShutdownScope&) = delete;
    };

    Job(quint64 generation, std::shared_ptr<Channel> channel);
    // Cancels the job and waits for its worker until stopDeadline().
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    quint64 generation() const { return m_generation; }

    // Sets the token; the work notices it at its next check. Never waits.
    void cancel() { m_cancelled->store(true); }
    bool isCancelled() const { return m_cancelled->load(); }
    const std::shared_ptr<std::atomic<bool>>& cancelToken() const { return m_cancelled; }

    // What the owner hears, in the receiver's thread, of a worker the system
    // refused: the reason in the system's words ("Resource temporarily
    // unavailable"), to be reported as the work's own failure would be.
    using Refused = std::function<void(QObject& receiver, const QString& reason)>;

    // Runs `work` on a new worker thread. Once per job. False when the
    // system gives no thread (a limit on processes, threads or address
    // space): then nothing runs, `work` is dropped here, the job counts as
    // done, and `refused` is posted through the channel, as the work would
    // post its end, so that every owner's failure takes one road.
    bool start(Work work, Refused refused);
    bool hasStarted() const { return m_started; }
    // True once the work has returned (all it posts is posted) and its
    // captures are gone; a join then waits only for the thread to end.
    bool isDone() const;
    // Waits for the worker to end.
    void join();
    // Waits for the worker until `deadline`: true when it has ended (and is
    // joined), false when it was still running and has been abandoned.
    bool joinUntil(Clock::time_point deadline);
    bool isAbandoned() const { return m_abandoned; }

    // The deadline for an owner destroyed now: kStopWait from now, or the
    // shutdown's own deadline when that comes first.
    static Clock::time_point stopDeadline();
    // Abandoned workers whose work has not returned yet (the process may
    // still hold threads stuck in the file system).
    static int abandonedRunning();

private:
    struct Worker;

    const quint64 m_generation;
    const std::shared_ptr<Channel> m_channel;
    const std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<Worker> m_state;
    bool m_started = false;
    bool m_abandoned = false;
    platform::WorkerThread m_worker;
};
