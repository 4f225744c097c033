// scan-bench DIR [--threads N] [--json FILE]
// Scans DIR with the real FileSystemScanner and prints what it found, the wall
// time of the whole scan (result assembled) and the peak resident memory.
#include "model/ResultJson.h"
#include "model/ScanError.h"
#include "services/FileSystemScanner.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <utility>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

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
        else {
            std::fprintf(stderr, "usage: scan-bench DIR [--threads N] [--json FILE]\n");
            return 2;
        }
    }
    if (!dir) {
        std::fprintf(stderr, "usage: scan-bench DIR [--threads N] [--json FILE]\n");
        return 2;
    }

    FileSystemScanner::Options options;
    options.threads = threads;
    // When each phase began, from the scanner's own publications.
    std::vector<std::pair<ScanPhase, std::chrono::steady_clock::time_point>> phases;
    options.afterPublication = [&phases](const ScanProgress& p) {
        if (phases.empty() || phases.back().first != p.phase)
            phases.emplace_back(p.phase, std::chrono::steady_clock::now());
    };
    FileSystemScanner scanner(options);
    const auto start = std::chrono::steady_clock::now();
    AnalysisResult result;
    try {
        result = scanner.scan(QFile::decodeName(dir));
    } catch (const ScanError& e) {
        std::fprintf(stderr, "scan-bench: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const std::optional<ScanProgress> progress = scanner.currentProgress();

    std::printf("entries  %lld\n", progress && progress->estimatedTotalFiles ? (long long)*progress->estimatedTotalFiles : 0LL);
    std::printf("files    %lld\n", (long long)result.fileCount);
    std::printf("folders  %lld\n", (long long)result.folderCount);
    std::printf("bytes    %lld\n", (long long)result.totalSize);
    std::printf("maxdepth %lld\n", (long long)result.maxDepth);
    std::printf("threads  %d\n", threads > 0 ? threads : 0);
    std::printf("seconds  %.3f\n", seconds);
    std::printf("peak_rss_mb %.1f\n", double(usage.ru_maxrss) / 1024.0);
    for (size_t i = 0; i + 1 < phases.size(); ++i) {
        const double s = std::chrono::duration<double>(phases[i + 1].second - phases[i].second).count();
        std::printf("phase %-12s %.3f\n", qPrintable(rawValue(phases[i].first)), s);
    }

    if (jsonPath) {
        QFile out(QFile::decodeName(jsonPath));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(ResultJson::encode(result)) < 0) {
            std::fprintf(stderr, "scan-bench: cannot write %s\n", jsonPath);
            return 1;
        }
    }
    return 0;
}
