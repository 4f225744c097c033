// app-bench DIR
// Drives the real application state with the real scanner and history store
// and the main window offscreen: the time from startScan until the dashboard
// has been painted, and the longest stall of the GUI event loop (how late a
// 5 ms timer fired) during the scan, the save (on its worker) and the
// dashboard's first frames.
#include "app/FolderPicker.h"
#include "app/MainWindow.h"
#include "dashboard/DashboardView.h"
#include "dashboard/LargestFilesSection.h"
#include "ui/FileActions.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"
#include "ui/AnimationSwitch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

class NoPicker : public FolderPicker
{
public:
    void open(QWidget*, Completion) override {}
};

class NoFileActions : public FileActions
{
public:
    void reveal(const QString&, Answered) override {}
    void open(const QString&, Answered) override {}
    void copyPath(const QString&) override {}
};

// The largest-files table over `count` files: the slowest keystroke of a
// typed query (search, sort and repaint of the shown rows), in ms.
double slowestKeystrokeMs(int count)
{
    std::vector<FileInfo> files;
    files.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        FileInfo f;
        f.name = QStringLiteral("file %1 report.%2").arg(i).arg(i % 7 ? QStringLiteral("txt") : QStringLiteral("mp4"));
        f.path = QStringLiteral("/home/user/folder %1/").arg(i % 500) + f.name;
        f.fileExtension = f.name.section(QLatin1Char('.'), -1);
        f.size = qint64(count - i) * 1000;
        f.modificationDate = QDateTime::currentDateTimeUtc().addSecs(-i);
        files.push_back(std::move(f));
    }
    NoFileActions actions;
    LargestFilesSection section(actions);
    section.resize(1000, 560);
    section.setFiles(std::move(files));
    section.show();
    section.grab();
    double slowest = 0;
    QString query;
    for (const QChar c : QStringLiteral("report 1")) {
        query += c;
        QElapsedTimer t;
        t.start();
        section.searchField()->setText(query);
        const double searched = double(t.nsecsElapsed()) / 1e6;
        section.grab();
        if (qEnvironmentVariableIsSet("APP_BENCH_STALLS"))
            std::fprintf(stderr, "keystroke %s: search %.1f ms, total %.1f ms\n", qPrintable(query), searched,
                         double(t.nsecsElapsed()) / 1e6);
        slowest = std::max(slowest, double(t.nsecsElapsed()) / 1e6);
    }
    return slowest;
}

// Notes the first paint of anything on the dashboard.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted && event->type() == QEvent::Paint) {
            for (QObject* o = watched; o; o = o->parent()) {
                if (qobject_cast<DashboardView*>(o)) {
                    painted = true;
                    break;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: app-bench DIR\n");
        return 2;
    }
    const QString dir = QFile::decodeName(argv[1]);
    AnimationSwitch::setEnabled(true);

    QTemporaryDir history;
    PersistenceService store(history.path() + QStringLiteral("/history"));
    AppState state(AppState::Dependencies{{}, &store});
    MainWindow window(state, std::make_unique<NoPicker>());
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();

    // The stall probe: a 5 ms timer whose lateness is the loop's stall.
    constexpr int kProbeMs = 5;
    QElapsedTimer clock;
    qint64 lastTick = -1;
    qint64 longestStallMs = 0;
    // The longest stall while scanning and once the dashboard was shown.
    qint64 scanStallMs = 0, dashboardStallMs = 0;
    qint64 longestStallAt = 0, resultAt = -1;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(kProbeMs);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastTick >= 0) {
            const qint64 stall = now - lastTick - kProbeMs;
            longestStallMs = std::max(longestStallMs, stall);
            qint64& phase = state.currentView() == AppView::dashboard ? dashboardStallMs : scanStallMs;
            phase = std::max(phase, stall);
            if (stall > 40 && qEnvironmentVariableIsSet("APP_BENCH_STALLS"))
                std::fprintf(stderr, "stall %lld ms at %lld ms (%s)\n", (long long)stall, (long long)lastTick,
                             state.currentView() == AppView::dashboard ? "dashboard" : "scanning");
            if (stall == longestStallMs)
                longestStallAt = lastTick;
        }
        lastTick = now;
    });

    PaintWatch watch;
    app.installEventFilter(&watch);

    double secondsToDashboard = -1;
    qint64 saveEndedAt = -1;  // when the history (or the failed save's alert) came
    bool failed = false;
    QObject::connect(&state, &AppState::errorChanged, [&] {
        if (state.error() && state.error()->kind() == AppError::Kind::saveFailed && saveEndedAt < 0)
            saveEndedAt = clock.elapsed();
        if (state.error() && state.error()->kind() == AppError::Kind::scanFailed) {
            std::fprintf(stderr, "app-bench: %s\n", qPrintable(state.error()->errorDescription()));
            failed = true;
        }
    });

    QObject::connect(&state, &AppState::currentResultChanged, [&] {
        if (resultAt < 0)
            resultAt = clock.elapsed();
    });
    qint64 dashboardShownAt = -1;
    QObject::connect(&state, &AppState::scanHistoryChanged, [&] {
        if (saveEndedAt < 0)
            saveEndedAt = clock.elapsed();
    });
    QObject::connect(&state, &AppState::currentViewChanged, [&] {
        if (state.currentView() == AppView::dashboard && dashboardShownAt < 0)
            dashboardShownAt = clock.elapsed();
    });
    clock.start();
    probe.start();
    state.startScan(QUrl::fromLocalFile(dir));
    while (!failed && !watch.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (failed)
        return 1;
    // The frame that holds the first dashboard paint ends before this runs.
    QTimer::singleShot(0, [&] { secondsToDashboard = double(clock.nsecsElapsed()) / 1e9; });
    while (secondsToDashboard < 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A little longer on the dashboard, for the frames after the first.
    const qint64 settleUntil = clock.elapsed() + 500;
    while (clock.elapsed() < settleUntil || state.isSaving())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    probe.stop();

    std::printf("table-keystroke-ms-10000-files %.1f\n", slowestKeystrokeMs(10000));
    std::printf("table-keystroke-ms-100000-files %.1f\n", slowestKeystrokeMs(100000));
    const std::optional<AnalysisResult>& result = state.currentResult();
    // The dashboard alone, built and painted again for the same result, without the loop.
    if (result) {
        QElapsedTimer t;
        t.start();
        auto* again = new DashboardView(state, *result);
        again->resize(950, 760);
        const qint64 built = t.nsecsElapsed();
        again->grab();
        const qint64 painted = t.nsecsElapsed();
        std::printf("dashboard-build-ms %.1f\n", double(built) / 1e6);
        std::printf("dashboard-paint-ms %.1f\n", double(painted - built) / 1e6);
        delete again;
    }
    std::printf("files    %lld\n", result ? (long long)result->fileCount : 0LL);
    std::printf("saved    %s\n", state.scanHistory().empty() ? "no" : "yes");
    std::printf("stall-ms-scanning  %lld\n", (long long)scanStallMs);
    std::printf("stall-ms-dashboard %lld\n", (long long)dashboardStallMs);
    std::printf("longest-stall-began-ms-before-result %lld\n", (long long)(resultAt - longestStallAt));
    std::printf("result-to-dashboard-ms %lld\n", (long long)(dashboardShownAt - resultAt));
    std::printf("save-ms %lld\n", (long long)(saveEndedAt - resultAt));
    std::printf("seconds-to-dashboard %.3f longest-stall-ms %lld\n", secondsToDashboard, (long long)longestStallMs);
    return 0;
}
