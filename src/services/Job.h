#pragma once

#include <QtGlobal>

#include <atomic>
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
// shared. An owner of jobs closes its channel first, then cancels its jobs,
// then joins them; from the close on nothing the workers post reaches it.
// Destroying a job cancels it and joins its worker.
class Job
{
public:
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

    // Runs on the worker; hands its outcome back with Context::post. Must not throw.
    using Work = std::function<void(const Context&)>;

    Job(quint64 generation, std::shared_ptr<Channel> channel);
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    quint64 generation() const { return m_generation; }

    // Sets the token; the work notices it at its next check. Never waits.
    void cancel() { m_cancelled->store(true); }
    bool isCancelled() const { return m_cancelled->load(); }
    const std::shared_ptr<std::atomic<bool>>& cancelToken() const { return m_cancelled; }

    // Runs `work` on a new worker thread. Once per job.
    void start(Work work);
    bool hasStarted() const { return m_started; }
    // True once the work has returned (all it posts is posted); a join then
    // waits only for the thread to end.
    bool isDone() const { return m_done->load(); }
    // Waits for the worker to end.
    void join();

private:
    const quint64 m_generation;
    const std::shared_ptr<Channel> m_channel;
    const std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> m_done = std::make_shared<std::atomic<bool>>(false);
    bool m_started = false;
    std::thread m_worker;
};
