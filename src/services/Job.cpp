#include "services/Job.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <cstring>

namespace {

// The running shutdown's deadline (steady clock ticks), 0 while there is none.
std::atomic<Job::Clock::rep> g_shutdownDeadline{0};
std::atomic<int> g_abandonedRunning{0};

}  // namespace

struct Job::Worker {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool abandoned = false;

    void finish()
    {
        std::lock_guard lock(mutex);
        done = true;
        if (abandoned)
            g_abandonedRunning.fetch_sub(1);
        ended.notify_all();
    }
};

void Job::Channel::post(Call call)
{
    // Under the lock the receiver is alive: its owner closes the channel,
    // taking the same lock, before the receiver dies.
    std::lock_guard lock(m_mutex);
    if (!m_receiver)
        return;
    QObject* receiver = m_receiver;
    QMetaObject::invokeMethod(
        receiver,
        [channel = shared_from_this(), receiver, call = std::move(call)] {
            if (channel->isOpen())
                call(*receiver);
        },
        Qt::QueuedConnection);
}

void Job::Channel::close()
{
    std::lock_guard lock(m_mutex);
    m_receiver = nullptr;
}

bool Job::Channel::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_receiver != nullptr;
}

Job::ShutdownScope::ShutdownScope()
{
    g_shutdownDeadline.store((Clock::now() + kStopWait).time_since_epoch().count());
}

Job::ShutdownScope::~ShutdownScope() { g_shutdownDeadline.store(0); }

Job::Clock::time_point Job::stopDeadline()
{
    const Clock::time_point own = Clock::now() + kStopWait;
    const Clock::rep shutdown = g_shutdownDeadline.load();
    if (shutdown == 0)
        return own;
    return std::min(own, Clock::time_point(Clock::duration(shutdown)));
}

int Job::abandonedRunning() { return g_abandonedRunning.load(); }

Job::Job(quint64 generation, std::shared_ptr<Channel> channel)
    : m_generation(generation), m_channel(std::move(channel)), m_state(std::make_shared<Worker>())
{
}

Job::~Job()
{
    cancel();
    joinUntil(stopDeadline());
}

bool Job::start(Work work, Refused refused)
{
    Q_ASSERT(!m_started);
    m_started = true;
    const int error = m_worker.start([state = m_state, context = Context(m_generation, m_cancelled, m_channel),
                                      work = std::move(work)]() mutable {
        {
            // The work and the context die here, on the worker, before the
            // job counts as done: an owner that saw it done may drop whatever
            // they shared.
            const Work run = std::move(work);
            const Context own = std::move(context);
            run(own);
        }
        state->finish();
    });
    if (error == 0)
        return true;
    m_state->finish();
    if (refused) {
        m_channel->post([refused = std::move(refused), reason = QString::fromLocal8Bit(std::strerror(error))](
                            QObject& receiver) { refused(receiver, reason); });
    }
    return false;
}

bool Job::isDone() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->done;
}

void Job::join() { m_worker.join(); }

bool Job::joinUntil(Clock::time_point deadline)
{
    if (!m_worker.isJoinable())
        return !m_abandoned;
    {
        std::unique_lock lock(m_state->mutex);
        if (!m_state->ended.wait_until(lock, deadline, [this] { return m_state->done; })) {
            // Stuck: the thread runs on by itself on what it owns, and counts
            // itself off when its work returns.
            m_state->abandoned = true;
            g_abandonedRunning.fetch_add(1);
            m_abandoned = true;
            lock.unlock();
            m_worker.detach();
            return false;
        }
    }
    m_worker.join();
    return true;
}
