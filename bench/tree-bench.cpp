// tree-bench DIR [--threads N] [--json FILE]
// Builds the folder tree of DIR with the real FolderTreeBuilder and prints what
// it found, the wall time of the whole build (tree assembled), the time of
// each stage and the peak resident memory. --json writes the root FolderInfo
// in the stored JSON form.
#include "model/Error.h"
#include "services/FolderTreeBuilder.h"
#include "services/PersistenceService.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: tree-bench DIR [--threads N] [--json FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const char* dir = nullptr;
    const char* jsonPath = nullptr;
    int threads = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--json") == 0 && i + 1 < argc)
            jsonPath = argv[++i];
        else if (!dir && argv[i][0] != '-')
            dir = argv[i];
        else
            return usage();
    }
    if (!dir)
        return usage();

    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<FolderTreeProgress::Phase, Clock::time_point>> stages;
    qint64 publications = 0;
    FolderTreeBuilder::Hooks hooks;
    hooks.publish = [&](const FolderTreeProgress&) { ++publications; };
    hooks.stageStarted = [&](FolderTreeProgress::Phase p) { stages.emplace_back(p, Clock::now()); };
    FolderTreeBuilder builder(QFile::decodeName(dir), QDateTime::currentDateTimeUtc(),
                              std::make_shared<std::atomic<bool>>(false), hooks, threads);

    const auto start = Clock::now();
    FolderInfo tree;
    try {
        tree = builder.build();
    } catch (const Error& e) {
        std::fprintf(stderr, "tree-bench: %s\n", e.what());
        return 1;
    }
    const auto end = Clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);

    std::printf("folders  %lld\n", static_cast<long long>(builder.folderCount()));
    std::printf("processed %lld\n", static_cast<long long>(builder.processedCount()));
    std::printf("files    %lld\n", static_cast<long long>(tree.fileCount));
    std::printf("bytes    %lld\n", static_cast<long long>(tree.totalSize));
    std::printf("published %lld\n", static_cast<long long>(publications));
    std::printf("threads  %d\n", threads > 0 ? threads : 0);
    std::printf("seconds  %.3f\n", seconds);
    std::printf("peak_rss_mb %.1f\n", double(usage.ru_maxrss) / 1024.0);
    stages.emplace_back(FolderTreeProgress::Phase::complete, end);
    for (size_t i = 0; i + 1 < stages.size(); ++i) {
        const double s = std::chrono::duration<double>(stages[i + 1].second - stages[i].second).count();
        std::printf("stage %-20s %.3f\n", qPrintable(rawValue(stages[i].first)), s);
    }

    if (jsonPath) {
        try {
            const QByteArray json = PersistenceService::makeEncoder().encode(tree);
            QFile out(QFile::decodeName(jsonPath));
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(json) != json.size()) {
                std::fprintf(stderr, "tree-bench: cannot write %s\n", jsonPath);
                return 1;
            }
        } catch (const Error& e) {
            std::fprintf(stderr, "tree-bench: %s\n", e.what());
            return 1;
        }
    }
    return 0;
}
