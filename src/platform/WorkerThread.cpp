/*
 * Runs a body on a pthread through a heap block that both sides hold: start() fills it and hands
 * it to pthread_create, run() calls the body and lets go, and join() or detach() lets go for the
 * starter. A start first takes from a process-wide count and gives it back on failure, so failed
 * starts use none up. The object itself has no lock.
 */
#include "platform/WorkerThread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>
#include <pthread.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Starts left before the test limit of failStartsAfter(); negative: no limit.
std::atomic<int> g_startsLeft{-1};
// Set by setDetachWaits().
std::atomic<bool> g_detachWaits{false};

bool takeStart()
{
    int left = g_startsLeft.load();
    // A failed exchange reloads `left`, so 0 is tested again and two starts racing for the last
    // one can't both get it.
    while (left >= 0) {
        if (left == 0)
            return false;
        if (g_startsLeft.compare_exchange_weak(left, left - 1))
            return true;
    }
    return true;
}

void giveBackStart()
{
    int left = g_startsLeft.load();
    // If the limit was lifted meanwhile, the count stays negative; raising -1 to 0 would refuse
    // every later start.
    while (left >= 0 && !g_startsLeft.compare_exchange_weak(left, left + 1)) {
    }
}

}  // namespace

// Held by the starting side and by the thread; the last of the two to let go
// frees it. A joined thread lets go first, so the body is destroyed, and the
// block freed, by the joiner.
struct WorkerThread::State {
    std::function<void()> body;
    pthread_t thread{};
    std::atomic<int> holders{2};

    static void release(State* state)
    {
        if (state->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete state;
    }

    static void* run(void* argument)
    {
        auto* state = static_cast<State*>(argument);
        state->body();
        release(state);
        return nullptr;
    }
};

WorkerThread::~WorkerThread()
{
    if (m_state)
        join();
}

WorkerThread::WorkerThread(WorkerThread&& other) noexcept : m_state(std::exchange(other.m_state, nullptr)) {}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept
{
    if (this != &other) {
        // Overwriting m_state would lose the handle and the starter's hold, so this may block
        // until the old thread ends.
        if (m_state)
            join();
        m_state = std::exchange(other.m_state, nullptr);
    }
    return *this;
}

int WorkerThread::start(std::function<void()> body, std::size_t stackBytes)
{
    if (m_state)
        return EINVAL;
    if (!takeStart())
        return EAGAIN;
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error != 0) {
        giveBackStart();
        return error;
    }
    if (stackBytes > 0) {
        const long page = sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096;
        const long least = sysconf(_SC_THREAD_STACK_MIN) > 0 ? sysconf(_SC_THREAD_STACK_MIN) : 16384;
        std::size_t size = std::max(stackBytes, std::size_t(least));
        // Rounds up to whole pages: with 4096-byte pages, 100000 becomes 102400.
        size = (size + std::size_t(page) - 1) / std::size_t(page) * std::size_t(page);
        error = pthread_attr_setstacksize(&attributes, size);
    }
    auto* state = error == 0 ? new (std::nothrow) State : nullptr;
    if (error == 0 && !state)
        error = ENOMEM;
    if (error == 0) {
        state->body = std::move(body);
        // The body may end before this returns; the starter's hold keeps `state->thread` valid
        // meanwhile.
        error = pthread_create(&state->thread, &attributes, &State::run, state);
    }
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        // No thread runs here to drop the second hold, so the block is deleted directly.
        delete state;
        giveBackStart();
        return error;
    }
    m_state = state;
    return 0;
}

void WorkerThread::join()
{
    if (!m_state)
        return;
    pthread_join(m_state->thread, nullptr);
    State::release(std::exchange(m_state, nullptr));
}

void WorkerThread::detach()
{
    if (!m_state)
        return;
    if (g_detachWaits.load())
        return join();
    // Must precede the release, which frees the handle's block if the body has already ended.
    pthread_detach(m_state->thread);
    State::release(std::exchange(m_state, nullptr));
}

void WorkerThread::failStartsAfter(int starts) { g_startsLeft.store(starts < 0 ? -1 : starts); }

void WorkerThread::setDetachWaits(bool waits) { g_detachWaits.store(waits); }

}  // namespace platform
