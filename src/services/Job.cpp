#include "services/Job.h"

#include <QMetaObject>
#include <QObject>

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

Job::Job(quint64 generation, std::shared_ptr<Channel> channel)
    : m_generation(generation), m_channel(std::move(channel))
{
}

Job::~Job()
{
    cancel();
    join();
}

void Job::start(Work work)
{
    Q_ASSERT(!m_started);
    m_started = true;
    m_worker = std::thread([context = Context(m_generation, m_cancelled, m_channel), done = m_done,
                            work = std::move(work)] {
        work(context);
        done->store(true);
    });
}

void Job::join()
{
    if (m_worker.joinable())
        m_worker.join();
}
