// cancel-bench DIR [--threads N] [--cold]
// How fast a cancelled scan and a cancelled folder-tree build stop, and how
// much of their memory the process still holds afterwards. Each run starts
// the work on a thread of its own, cancels it after a delay (or, for the
// tree, as its building stage begins), and measures the time from the cancel
// until the work has returned (every thread of its walk joined), and the
// resident memory before the start, at the cancel and after the return.
// --cold drops the page cache before each run (root only).
#include "BenchSupport.h"

#include "model/Error.h"
#include "services/FileSystemScanner.h"
#include "services/FolderTreeBuilder.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int threadCount()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Threads:") {
            int n = 0;
            status >> n;
            return n;
        }
    }
    return -1;
}

bool dropCaches()
{
    ::sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3\n";
    return bool(drop);
}

struct Run {
    const char* what = "";
    double delay = 0;        // seconds from the start to the cancel; < 0: at the building stage
    bool finishedFirst = false;
    double stopMs = 0;       // cancel to return
    double baseMb = 0;       // before the start
    double atCancelMb = 0;
    double afterMb = 0;      // after the return
    int threadsLeft = 0;     // threads beyond those before the start, after the return
};

// Starts `work(cancel)` on a thread, cancels it once `ready` says so, and measures.
template <typename Work, typename Ready>
Run measure(const char* what, double delay, Work work, Ready ready)
{
    Run run;
    run.what = what;
    run.delay = delay;
    run.baseMb = residentMb();
    const int baseThreads = threadCount();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done.store(true);
    });
    const Clock::time_point start = Clock::now();
    while (!done.load() && !ready(start))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.finishedFirst = done.load();
    run.atCancelMb = residentMb();
    const Clock::time_point cancelled = Clock::now();
    work.cancel();
    worker.join();
    run.stopMs = std::chrono::duration<double, std::milli>(Clock::now() - cancelled).count();
    run.afterMb = residentMb();
    run.threadsLeft = threadCount() - baseThreads;
    return run;
}

struct ScanWork {
    std::shared_ptr<FileSystemScanner> scanner;
    QString root;
    void operator()() const
    {
        try {
            scanner->scan(root);
        } catch (const Error&) {
        }
    }
    void cancel() const { scanner->cancel(); }
};

struct TreeWork {
    std::shared_ptr<std::atomic<bool>> flag;
    std::shared_ptr<std::atomic<bool>> building;
    QString root;
    int threads;
    void operator()() const
    {
        FolderTreeBuilder::Hooks hooks;
        hooks.stageStarted = [b = building](FolderTreeProgress::Phase p) {
            if (p == FolderTreeProgress::Phase::building)
                b->store(true);
        };
        FolderTreeBuilder builder(root, QDateTime::currentDateTimeUtc(), flag, hooks, threads);
        try {
            builder.build();
        } catch (const Error&) {
        }
    }
    void cancel() const { flag->store(true); }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool cold = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cold") == 0)
            cold = true;
        else
            rest.push_back(argv[i]);
    }
    const std::optional<bench::Arguments> args = bench::parseArguments(int(rest.size()), rest.data(), "cancel-bench");
    if (!args)
        return 2;
    if (cold && (geteuid() != 0 || !dropCaches())) {
        std::fprintf(stderr, "cancel-bench: --cold needs root and a writable /proc/sys/vm/drop_caches\n");
        return 2;
    }
    const QString root = QFile::decodeName(args->dir);

    std::vector<Run> runs;
    const auto prepare = [&] {
        if (cold)
            dropCaches();
    };
    const auto after = [](double seconds) {
        return [seconds](Clock::time_point start) {
            return std::chrono::duration<double>(Clock::now() - start).count() >= seconds;
        };
    };
    for (double delay : {0.1, 0.3, 0.6}) {
        prepare();
        FileSystemScanner::Options options;
        options.threads = args->threads;
        ScanWork work{std::make_shared<FileSystemScanner>(options), root};
        runs.push_back(measure("scan", delay, work, after(delay)));
    }
    for (double delay : {0.1, 0.3, 0.6, -1.0}) {
        prepare();
        TreeWork work{std::make_shared<std::atomic<bool>>(false), std::make_shared<std::atomic<bool>>(false), root,
                      args->threads};
        if (delay < 0) {
            auto building = work.building;
            runs.push_back(measure("tree", delay, work, [building](Clock::time_point) { return building->load(); }));
        } else {
            runs.push_back(measure("tree", delay, work, after(delay)));
        }
    }

    std::printf("%-6s%10s%10s%12s%12s%12s%10s\n", "work", "cancel", "stop ms", "before MB", "at cancel", "after MB",
                "threads");
    double scanStop = 0, treeStop = 0, scanLeft = 0, treeLeft = 0, scanHeld = 0, treeHeld = 0;
    for (const Run& r : runs) {
        char when[32];
        if (r.delay < 0)
            std::snprintf(when, sizeof when, "building");
        else
            std::snprintf(when, sizeof when, "%.1f s", r.delay);
        std::printf("%-6s%10s%10.1f%12.1f%12.1f%12.1f%10d%s\n", r.what, when, r.stopMs, r.baseMb, r.atCancelMb,
                    r.afterMb, r.threadsLeft, r.finishedFirst ? "  (finished before the cancel)" : "");
        const bool scan = std::strcmp(r.what, "scan") == 0;
        double& stop = scan ? scanStop : treeStop;
        double& left = scan ? scanLeft : treeLeft;
        double& held = scan ? scanHeld : treeHeld;
        stop = std::max(stop, r.stopMs);
        left = std::max(left, r.afterMb - r.baseMb);
        held = std::max(held, r.atCancelMb - r.baseMb);
    }
    std::printf("cold %d scan_stop_ms_max %.1f scan_held_mb_max %.1f scan_left_mb_max %.1f tree_stop_ms_max %.1f "
                "tree_held_mb_max %.1f tree_left_mb_max %.1f\n",
                cold ? 1 : 0, scanStop, scanHeld, scanLeft, treeStop, treeHeld, treeLeft);
    return 0;
}
