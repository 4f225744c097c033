// Runs a real scan of DIR with the scanning screen shown (animations on) and
// reports the GUI thread's CPU time against the wall time of the scan.
#include "state/AppState.h"
#include "scanning/ScanningView.h"
#include "services/FileSystemScanner.h"
#include "services/PersistenceService.h"
#include "ui/AnimationSwitch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <sys/syscall.h>
#include <unistd.h>

// Gives the thread's user plus system CPU time since it began, so callers subtract two readings.
// An unopened file gives 0, which looks the same as an idle thread.
static double threadCpuSeconds(long tid)
{
    QFile f(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray s = f.readAll();
    // The command name in field 2 may itself hold spaces or brackets, so the split starts two
    // characters past the last ')', at field 3.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    // fields[0] is field 3 (state); utime is field 14, stime 15.
    const double ticks = double(sysconf(_SC_CLK_TCK));
    // An index is the field number minus 3. At 100 ticks a second, 250 user and 50 system ticks
    // give 3.0 s.
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

// The same sum for the whole process, so scanner threads count as well as the GUI thread.
static double processCpuSeconds()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray s = f.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

int main(int argc, char** argv)
{
    // Must come before QApplication, which loads the platform plugin when constructed. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: scanning-screen-bench DIR\n");
        return 2;
    }
    // A second argument, whatever its text, turns the animations off.
    AnimationSwitch::setEnabled(argc < 3);
    QTemporaryDir dir;
    PersistenceService store(dir.path() + QStringLiteral("/history"));
    const bool defaultScanner = qEnvironmentVariableIsSet("DEFAULT_SCANNER");
    AppState::Dependencies deps{[] { return std::make_shared<FileSystemScanner>(); }, &store};
    if (defaultScanner)
        deps.makeScanner = {};
    AppState state(std::move(deps));
    ScanningView view(state);
    view.resize(1200, 800);
    view.show();
    const long tid = syscall(SYS_gettid);
    int redraws = 0;
    QObject::connect(&state, &AppState::scanProgressChanged, [&] { ++redraws; });
    QElapsedTimer wall;
    // Both baselines are read after the view is built and shown, so that work stays out of the
    // differences.
    const double cpu0 = threadCpuSeconds(tid);
    const double proc0 = processCpuSeconds();
    wall.start();
    state.startScan(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    QObject::connect(&state, &AppState::isScanningChanged, &app, [&] {
        if (!state.isScanning())
            app.quit();
    });
    app.exec();
    const double seconds = wall.elapsed() / 1000.0;
    const double gui = threadCpuSeconds(tid) - cpu0;
    const double proc = processCpuSeconds() - proc0;
    // With 0.5 s of GUI CPU over 2 s of wall time the share is 25.0%. The last figure counts
    // scanProgressChanged signals, not paints.
    std::printf("wall %.2f s, GUI thread CPU %.2f s (%.1f%% of one core), process CPU %.2f s, progress copies %d\n",
                seconds, gui, 100.0 * gui / seconds, proc, redraws);
    if (state.error())
        std::printf("error: %s\n", qPrintable(state.error()->errorDescription()));
    return 0;
}
