// scan-bench DIR [--threads N] [--json FILE]
// Scans DIR with the real FileSystemScanner and prints what it found, the wall
// time of the whole scan (result assembled) and the peak resident memory.
#include "BenchSupport.h"

#include "model/ScanError.h"
#include "services/FileSystemScanner.h"
#include "services/PersistenceService.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <utility>
#include <vector>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<bench::Arguments> args = bench::parseArguments(argc, argv, "scan-bench");
    if (!args)
        return 2;
    const int threads = args->threads;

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
        result = scanner.scan(QFile::decodeName(args->dir));
    } catch (const Error& e) {
        // In the system's words: "Too many open files", "Resource temporarily unavailable".
        std::fprintf(stderr, "scan-bench: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::optional<ScanProgress> progress = scanner.currentProgress();

    std::printf("entries  %lld\n", progress && progress->estimatedTotalFiles ? (long long)*progress->estimatedTotalFiles : 0LL);
    std::printf("files    %lld\n", (long long)result.fileCount);
    std::printf("folders  %lld\n", (long long)result.folderCount);
    std::printf("bytes    %lld\n", (long long)result.totalSize);
    std::printf("maxdepth %lld\n", (long long)result.maxDepth);
    std::printf("threads  %d\n", threads > 0 ? threads : 0);
    std::printf("seconds  %.3f\n", seconds);
    std::printf("peak_rss_mb %.1f\n", bench::peakRssMb());
    for (size_t i = 0; i + 1 < phases.size(); ++i) {
        const double s = std::chrono::duration<double>(phases[i + 1].second - phases[i].second).count();
        std::printf("phase %-12s %.3f\n", qPrintable(rawValue(phases[i].first)), s);
    }

    if (args->jsonPath) {
        try {
            if (!bench::writeOutput(args->jsonPath, PersistenceService::makeEncoder().encode(result), "scan-bench"))
                return 1;
        } catch (const Error& e) {
            std::fprintf(stderr, "scan-bench: %s\n", e.what());
            return 1;
        }
    }
    return 0;
}
