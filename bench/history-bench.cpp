// Saves and loads a history of 1,000 results with 100 largest files each in a
// temporary folder and prints how long each step took.
#include "services/PersistenceService.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdio>

namespace {

AnalysisResult makeResult(int index)
{
    AnalysisResult r;
    r.scanDate = QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()).addSecs(qint64(index) * 3600);
    r.rootPath = QStringLiteral("/home/user/Projects/project-%1").arg(index);
    r.rootName = QStringLiteral("project-%1").arg(index);
    r.totalSize = 123456789012LL + index;
    r.fileCount = 250000;
    r.folderCount = 30000;
    r.maxDepth = 14;
    r.scanDuration = 12.345 + index;
    for (FileCategory c : allFileCategories()) {
        CategoryStats s;
        s.category = c;
        s.fileCount = 1000 + int(c);
        s.totalSize = 1000000LL * (int(c) + 1);
        for (int e = 0; e < 8; ++e)
            s.extensions.insert(QStringLiteral("e%1x%2").arg(int(c)).arg(e));
        r.categoryBreakdown.push_back(s);
    }
    for (int i = 0; i < 100; ++i) {
        FileInfo f;
        f.name = QStringLiteral("file-%1 with a longer name.bin").arg(i);
        f.path = r.rootPath + QStringLiteral("/some/nested/folder/") + f.name;
        f.size = 1000000000LL - i;
        f.fileExtension = QStringLiteral("bin");
        f.category = FileCategory::data;
        f.depth = 4;
        f.modificationDate = r.scanDate.addDays(-i);
        r.largestFiles.push_back(f);
    }
    for (int d = 1; d <= 14; ++d)
        r.depthDistribution[d] = {d * 100, d * 10, d * 1000000LL};
    for (int e = 0; e < 60; ++e) {
        ExtensionStats s;
        s.ext = QStringLiteral("ext%1").arg(e);
        s.category = allFileCategories()[size_t(e % 12)];
        s.fileCount = e;
        s.totalSize = e * 1000LL;
        r.extensionStats[s.ext] = s;
    }
    PatternInsight p;
    p.title = QStringLiteral("Large Cache Files");
    p.description = QStringLiteral("Found 12 cache files using 3.4 GB");
    p.type = PatternInsight::InsightType::largeCache;
    r.insights.push_back(p);
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kResults = 1000;
    QTemporaryDir temp;
    PersistenceService store(temp.path() + QStringLiteral("/Corvellianspur"));

    std::vector<AnalysisResult> results;
    results.reserve(kResults);
    for (int i = 0; i < kResults; ++i)
        results.push_back(makeResult(i));

    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    for (const AnalysisResult& r : results)
        bytes += PersistenceService::makeEncoder().encode(r).size();
    const double encodeMs = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    for (const AnalysisResult& r : results)
        store.save(r);
    const double saveMs = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    const std::vector<AnalysisResult> loaded = store.loadHistory();
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    for (const AnalysisResult& r : loaded)
        store.remove(r);
    const double removeMs = double(timer.nsecsElapsed()) / 1e6;

    std::printf("history of %d results, 100 largest files each, %.1f MB of JSON (%.1f KB per file)\n", kResults,
                double(bytes) / 1e6, double(bytes) / kResults / 1e3);
    std::printf("encode only : %8.1f ms  (%.3f ms per result)\n", encodeMs, encodeMs / kResults);
    std::printf("save        : %8.1f ms  (%.3f ms per result)\n", saveMs, saveMs / kResults);
    std::printf("load        : %8.1f ms  (%.3f ms per result, %zu loaded, %.0f MB/s)\n", loadMs, loadMs / kResults,
                loaded.size(), double(bytes) / 1e6 / (loadMs / 1e3));
    std::printf("delete all  : %8.1f ms\n", removeMs);
    return loaded.size() == size_t(kResults) ? 0 : 1;
}
