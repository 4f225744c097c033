#pragma once

#include <cstddef>
#include <functional>

// A thread that is started without exceptions and with the stack it asks
// for. std::thread throws std::system_error when the system refuses a thread
// (a process-count limit, an address-space limit, a container's limit on
// threads) and gives every thread the default stack, 8 MB of address space
// apiece; here a refusal is a return value the caller can live with, and a
// thread that needs little asks for little.
//
//   platform::WorkerThread thread;
//   if (const int error = thread.start([&] { work(); }, 256 * 1024))
//       workHere();  // strerror(error): "Resource temporarily unavailable"
//   thread.join();
//
// Starting and running a thread takes nothing from the general allocator on
// the new thread itself (the body is kept by the starting side), so a thread
// whose body does not allocate never gets a heap arena of its own.
namespace platform {

class WorkerThread
{
public:
    WorkerThread() = default;
    // Waits for a thread that was neither joined nor detached.
    ~WorkerThread();
    WorkerThread(WorkerThread&& other) noexcept;
    WorkerThread& operator=(WorkerThread&& other) noexcept;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `body` on a new thread with a stack of `stackBytes` (0: the
    // system's default). Returns 0, or the error that kept the thread from
    // starting (EAGAIN when the system has no thread to give); then nothing
    // runs and `body` is dropped. A WorkerThread starts one thread.
    int start(std::function<void()> body, std::size_t stackBytes = 0);

    // True from a successful start until the thread is joined or detached.
    bool isJoinable() const { return m_state != nullptr; }
    // Waits for the thread to end.
    void join();
    // Lets the thread run on by itself; what it holds goes when it ends.
    void detach();

    // For tests: after `starts` more successful starts (of any WorkerThread
    // in the process) every start fails with EAGAIN, as under a limit on
    // processes; a negative count lifts the limit.
    static void failStartsAfter(int starts);
    // For tests: detach() waits for the thread to end before it lets go, as
    // when a short body ends before its starter has detached it.
    static void setDetachWaits(bool waits);

private:
    struct State;
    State* m_state = nullptr;
};

}  // namespace platform
