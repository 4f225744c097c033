#pragma once

#include "model/ScanError.h"
#include "services/Scanner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A scanner whose scan waits on a latch: it returns (or throws) only once the
// test releases it, or throws its cancellation error when cancelled (unless
// it is told to ignore the flag, like a scanner past its last entry).
class FakeScanner : public Scanner
{
public:
    enum class Ending { result, error };

    FakeScanner(Ending ending, AnalysisResult result, bool honoursCancel)
        : m_ending(ending), m_result(std::move(result)), m_honoursCancel(honoursCancel)
    {
    }

    AnalysisResult scan(const QString& path) override
    {
        std::unique_lock lock(m_mutex);
        m_scanCalled = true;
        m_path = path;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released || (m_cancelled && m_honoursCancel); });
        if (m_cancelled && m_honoursCancel)
            throw ScanError::cancelled();
        ScanProgress last = m_progress.value_or(ScanProgress{});
        last.phase = m_ending == Ending::result ? ScanPhase::complete : ScanPhase::error;
        m_progress = last;
        if (m_ending == Ending::error)
            throw ScanError::cannotAccessDirectory(path);
        return m_result;
    }

    void cancel() override
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        m_changed.notify_all();
    }

    std::optional<ScanProgress> currentProgress() const override
    {
        std::lock_guard lock(m_mutex);
        return m_progress;
    }

    void publish(const ScanProgress& progress)
    {
        std::lock_guard lock(m_mutex);
        m_progress = progress;
    }

    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    // Blocks until the worker is inside scan().
    bool waitUntilScanning()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_scanCalled; });
    }

    bool scanCalled() const
    {
        std::lock_guard lock(m_mutex);
        return m_scanCalled;
    }
    bool wasCancelled() const
    {
        std::lock_guard lock(m_mutex);
        return m_cancelled;
    }
    QString scannedPath() const
    {
        std::lock_guard lock(m_mutex);
        return m_path;
    }

private:
    const Ending m_ending;
    const AnalysisResult m_result;
    const bool m_honoursCancel;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_scanCalled = false;
    bool m_released = false;
    bool m_cancelled = false;
    QString m_path;
    std::optional<ScanProgress> m_progress;
};

// Runs the event loop until `condition` holds; false if it never does (a
// generous safety limit, not a timing assumption).
inline bool processEventsUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(10'000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
