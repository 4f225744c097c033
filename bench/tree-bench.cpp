// Builds the folder tree of one folder and prints the wall time and peak memory.
//
//   tree-bench DIR [--threads N] [--json FILE]
//
// --json writes the root FolderInfo in the stored JSON form.
#include "model/Error.h"
#include "model/FolderTreeError.h"
#include "services/FolderTreeBuilder.h"
#include "services/PersistenceService.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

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
    QString root;
    QString jsonPath;
    int threads = 0;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--threads") && i + 1 < args.size())
            threads = args[++i].toInt();
        else if (args[i] == QLatin1String("--json") && i + 1 < args.size())
            jsonPath = args[++i];
        else if (root.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            root = args[i];
        else
            return usage();
    }
    if (root.isEmpty())
        return usage();

    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    qint64 publications = 0;
    FolderTreeBuilder::Hooks hooks;
    hooks.publish = [&](const FolderTreeProgress&) { ++publications; };
    hooks.stageStarted = [&](FolderTreeProgress::Phase p) { if (getenv("TREE_BENCH_STAGES")) std::fprintf(stderr, "stage %d at %.3f\n", int(p), std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count()); };
    FolderTreeBuilder builder(root, QDateTime::currentDateTimeUtc(), cancelled, hooks, threads);

    const auto start = std::chrono::steady_clock::now();
    FolderInfo tree;
    try {
        tree = builder.build();
    } catch (const Error& e) {
        std::fprintf(stderr, "tree-bench: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("folders %lld  processed %lld  size %lld  files %lld  publications %lld\n",
                static_cast<long long>(builder.folderCount()), static_cast<long long>(builder.processedCount()),
                static_cast<long long>(tree.totalSize), static_cast<long long>(tree.fileCount),
                static_cast<long long>(publications));
    std::printf("wall %.3f s  peak RSS %.1f MB\n", seconds, double(usage.ru_maxrss) / 1024.0);

    if (!jsonPath.isEmpty()) {
        try {
            const QByteArray json = PersistenceService::makeEncoder().encode(tree);
            QFile out(jsonPath);
            if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size()) {
                std::fprintf(stderr, "tree-bench: cannot write %s\n", qPrintable(jsonPath));
                return 1;
            }
        } catch (const Error& e) {
            std::fprintf(stderr, "tree-bench: %s\n", e.what());
            return 1;
        }
    }
    return 0;
}
