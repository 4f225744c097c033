// Saves and loads a history of 1,000 results with 100 largest files each in a
// temporary folder and prints how long each step took; then starts the
// application on that history until its window shows, opens the history
// screen and types into its search box. The last line reads
//   start-s S open-ms O keystroke-ms K
// (S the median start of five, O the opening of the screen, K the worst keystroke).
#include "app/CorvellianspurApp.h"
#include "app/FolderPicker.h"
#include "app/MainWindow.h"
#include "history/HistorySearchBox.h"
#include "history/HistoryView.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

AnalysisResult makeResult(int index)
{
    AnalysisResult r;
    r.scanDate = QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()).addSecs(qint64(index) * 3600);
    // 250 folders scanned four times each, so the history screen draws a trend.
    r.rootPath = QStringLiteral("/home/user/Projects/project-%1").arg(index % 250);
    r.rootName = QStringLiteral("project-%1").arg(index % 250);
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

// The child of the start measurement: the application on the history under
// XDG_DATA_HOME; says "shown" once the main window is on screen.
int runApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvellian Spur"));
    CorvellianspurApp corvellianspur;
    corvellianspur.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QWindow* window = corvellianspur.mainWindow().windowHandle();
        if (window && window->isExposed()) {
            std::printf("shown %zu\n", corvellianspur.appState().scanHistory().size());
            std::fflush(stdout);
            ::_exit(0);
        }
    });
    poll.start(0);
    return app.exec();
}

// Seconds from starting the application until its window shows.
double measureStart(const char* self, const QString& dataHome, size_t expected)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QFile::decodeName(self), {QStringLiteral("--application")});
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    child.waitForFinished(30000);
    if (out.trimmed() != "shown " + QByteArray::number(qulonglong(expected))) {
        std::fprintf(stderr, "the application did not show the history: %s\n", out.constData());
        return -1;
    }
    return seconds;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], "--application") == 0)
        return runApplication(argc, argv);

    QApplication app(argc, argv);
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

    // The application's start on this history, five times.
    std::vector<double> starts;
    for (int run = 0; run < 5; ++run)
        starts.push_back(measureStart(argv[0], temp.path(), loaded.size()));
    std::sort(starts.begin(), starts.end());
    const double startS = starts[starts.size() / 2];

    // The application on the same history, on its landing screen; then
    // "View History" until the history screen has been painted.
    CorvellianspurApp::Options options;
    options.state = std::make_unique<AppState>(AppState::Dependencies{{}, &store});
    CorvellianspurApp corvellianspur(std::move(options));
    corvellianspur.show();
    MainWindow& window = corvellianspur.mainWindow();
    window.resize(1200, 800);
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    window.repaint();
    // Until the screen is built, laid out and painted: the posted layout
    // requests and the update requests they cause, which paint what changed.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    timer.restart();
    corvellianspur.viewHistoryAction()->trigger();
    settle();
    const double openMs = double(timer.nsecsElapsed()) / 1e6;
    auto* view = window.findChild<HistoryView*>();
    if (!view) {
        std::fprintf(stderr, "the history screen did not open\n");
        return 1;
    }

    // Typing a search, one key at a time, then taking it back; each step
    // until the screen has been laid out and painted again.
    QLineEdit* field = view->searchBox()->field();
    field->setFocus();
    double worstKeyMs = 0, totalKeyMs = 0;
    int keys = 0;
    const auto measureKey = [&](auto press) {
        timer.restart();
        press();
        settle();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (qEnvironmentVariableIsSet("HISTORY_BENCH_KEYS"))
            std::fprintf(stderr, "key %d: %.1f ms\n", keys, ms);
        worstKeyMs = std::max(worstKeyMs, ms);
        totalKeyMs += ms;
        ++keys;
    };
    const QString query = QStringLiteral("project-12");
    for (QChar c : query)
        measureKey([&] { QTest::keyClick(field, c.toLatin1()); });
    for (qsizetype i = 0; i < query.size(); ++i)
        measureKey([&] { QTest::keyClick(field, Qt::Key_Backspace); });
    corvellianspur.appState().setCurrentView(AppView::landing);
    QCoreApplication::processEvents();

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
    std::printf("start       : %8.3f s   (median of five; runs %.3f .. %.3f s)\n", startS, starts.front(),
                starts.back());
    std::printf("open screen : %8.1f ms\n", openMs);
    std::printf("keystroke   : %8.1f ms worst, %.1f ms mean over %d keys\n", worstKeyMs, totalKeyMs / keys, keys);
    std::printf("start-s %.3f open-ms %.1f keystroke-ms %.1f\n", startS, openMs, worstKeyMs);
    const bool ok = loaded.size() == size_t(kResults) && starts.front() >= 0;
    return ok ? 0 : 1;
}
