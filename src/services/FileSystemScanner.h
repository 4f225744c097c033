#pragma once

#include "model/AnalysisResult.h"
#include "model/ScanProgress.h"
#include "services/Scanner.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

// Turns one folder into one AnalysisResult in two passes: a parallel walk
// that collects every visible entry (platform::TreeWalker), then a fold, in
// the walk's depth-first name order, into totals, category, extension and
// depth statistics and the hundred largest files; then the insight rules.
// One scanner serves one scan: a cancel() that comes before the scan stays in
// force, and it is honoured in both passes.
class FileSystemScanner : public Scanner
{
public:
    // During the fold a progress is published after every this many kept entries.
    static constexpr qint64 progressUpdateInterval = 100;
    // The largest files a result keeps, largest first.
    static constexpr size_t largestFilesKept = 100;

    struct Options {
        int threads = 0;  // folder-reading threads of the walk; 0 = the walker's default
        // Test hooks, called on the scanning thread (publication) or on a
        // walking thread (afterFolder). Tests use them as latches.
        std::function<void(const ScanProgress&)> afterPublication;
        std::function<void()> afterFolder;
    };

    FileSystemScanner();
    explicit FileSystemScanner(Options options);

    // Throws ScanError::cannotAccessDirectory when nothing visible lies below
    // `path` or it cannot be read, ScanError::cancelled after cancel(), and
    // FileSystemError, in the system's words, when the walk could not go on
    // for lack of threads, descriptors or memory ("Too many open files",
    // "Cannot allocate memory"): never a result that lacks folders for such
    // a reason.
    AnalysisResult scan(const QString& path) override;
    void cancel() override;
    std::optional<ScanProgress> currentProgress() const override;

    // The insight rules (InsightRules).
    static std::vector<PatternInsight> detectPatterns(const std::map<QString, ExtensionStats>& extensionStats,
                                                      const std::map<qint64, DepthStats>& depthDistribution,
                                                      qint64 totalSize);

private:
    // Everything shared with other threads, behind one lock.
    struct ScannerState {
        std::optional<ScanProgress> progress;
        bool isCancelled = false;
    };

    AnalysisResult scanFolder(const QString& path);
    void updateProgress(const ScanProgress& progress);
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    Options m_options;
    mutable std::mutex m_lock;
    ScannerState m_state;
    // Mirrors m_state.isCancelled for the once-per-entry test and the walk's
    // once-per-folder test; set together with it under the lock.
    std::atomic<bool> m_cancelled{false};
};
