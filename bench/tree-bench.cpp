// tree-bench DIR [--threads N] [--json FILE]
// Builds the folder tree of DIR with the real FolderTreeBuilder and prints what
// it found, the wall time of the whole build (tree assembled), the time of
// each stage and the peak resident memory. --json writes the root FolderInfo
// in the stored JSON form.
#include "BenchSupport.h"

#include "model/Error.h"
#include "services/FolderTreeBuilder.h"
#include "services/PersistenceService.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

// Exits with 2 for rejected arguments, 1 when the build or the JSON output fails, and 0 otherwise.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<bench::Arguments> args = bench::parseArguments(argc, argv, "tree-bench");
    if (!args)
        return 2;
    const int threads = args->threads;

    using Clock = std::chrono::steady_clock;
    // Holds each stage with the moment it began; its length is the gap to the next entry. The
    // hooks capture these locals by reference, so they are declared before the builder and outlive
    // it.
    std::vector<std::pair<FolderTreeProgress::Phase, Clock::time_point>> stages;
    qint64 publications = 0;
    FolderTreeBuilder::Hooks hooks;
    hooks.publish = [&](const FolderTreeProgress&) { ++publications; };
    hooks.stageStarted = [&](FolderTreeProgress::Phase p) { stages.emplace_back(p, Clock::now()); };
    FolderTreeBuilder builder(QFile::decodeName(args->dir), QDateTime::currentDateTimeUtc(),
                              std::make_shared<std::atomic<bool>>(false), hooks, threads);

    // Started after the builder is constructed, so only build() and the assignment of its tree are
    // timed.
    const auto start = Clock::now();
    FolderInfo tree;
    try {
        tree = builder.build();
    } catch (const Error& e) {
        std::fprintf(stderr, "tree-bench: %s\n", e.what());
        return 1;
    }
    // Read once and used for both the total and the end of the last stage, so the two figures
    // share one end point.
    const auto end = Clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();

    std::printf("folders  %lld\n", static_cast<long long>(builder.folderCount()));
    std::printf("processed %lld\n", static_cast<long long>(builder.processedCount()));
    std::printf("files    %lld\n", static_cast<long long>(tree.fileCount));
    std::printf("bytes    %lld\n", static_cast<long long>(tree.totalSize));
    std::printf("published %lld\n", static_cast<long long>(publications));
    // A zero or negative count prints as 0, though the builder received it unchanged; this is the
    // request, not the number of threads used.
    std::printf("threads  %d\n", threads > 0 ? threads : 0);
    std::printf("seconds  %.3f\n", seconds);
    std::printf("peak_rss_mb %.1f\n", bench::peakRssMb());
    // A closing entry gives the last real stage an end. Stages begun at 0.0 s and 1.2 s with an
    // end at 1.5 s print 1.200 and 0.300; the closing entry itself gets no line.
    stages.emplace_back(FolderTreeProgress::Phase::complete, end);
    for (size_t i = 0; i + 1 < stages.size(); ++i) {
        const double s = std::chrono::duration<double>(stages[i + 1].second - stages[i].second).count();
        std::printf("stage %-20s %.3f\n", qPrintable(rawValue(stages[i].first)), s);
    }

    // Encoding comes after the clock and the peak memory have been read, so its cost is in neither
    // figure.
    if (args->jsonPath) {
        try {
            if (!bench::writeOutput(args->jsonPath, PersistenceService::makeEncoder().encode(tree), "tree-bench"))
                return 1;
        } catch (const Error& e) {
            std::fprintf(stderr, "tree-bench: %s\n", e.what());
            return 1;
        }
    }
    return 0;
}
