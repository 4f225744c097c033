#pragma once

#include "model/ScanError.h"
#include "services/Scanner.h"

#include <condition_variable>
#include <mutex>
#include <optional>

// A scanner that publishes one progress and runs until it is cancelled, so a
// snapshot can hold the scanning screen in any state; a scene may move the
// progress on, as a running scan would.
class StillScanner : public Scanner
{
public:
    explicit StillScanner(std::optional<ScanProgress> progress) : m_progress(std::move(progress)) {}

    AnalysisResult scan(const QString&) override
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_cancelled; });
        throw ScanError::cancelled();
    }
    void cancel() override
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        m_changed.notify_all();
    }
    void setProgress(std::optional<ScanProgress> progress)
    {
        std::lock_guard lock(m_mutex);
        m_progress = std::move(progress);
    }
    std::optional<ScanProgress> currentProgress() const override
    {
        std::lock_guard lock(m_mutex);
        return m_progress;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_cancelled = false;
    std::optional<ScanProgress> m_progress;
};
