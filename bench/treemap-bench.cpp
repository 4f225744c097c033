// treemap-bench DIR
// Builds the folder tree of DIR with the real FolderTreeBuilder, shows the
// folder treemap card offscreen at the main window's default size and
// measures: the first layout and paint, the mean and worst repaint over a
// sweep of 1,000 pointer moves across the treemap (animations off, then the
// frames of the hover easing over 50 moves with animations on), and one drill-down into the
// largest child folder (double click to the new picture painted). Animations
// are off, so a drill-down is measured to its final picture. Then, back at the
// root, a window drag: the card shrinks by a few points every 8 ms (a 120 Hz
// pointer) for half a second, and the bench records the longest turn of the
// event loop during the drag (a frame that took longer than 16.7 ms was
// missed), the frames painted per second, the layouts made, and the time from
// the last size step to the picture at the final size.
#include "dashboard/FolderTreeMapView.h"
#include "dashboard/NestedTreemapView.h"
#include "model/Error.h"
#include "services/FolderTreeBuilder.h"
#include "ui/AnimationSwitch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <time.h>

namespace {

double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// CPU time of the calling (GUI) thread, in ms: with other work on the machine
// the wall times above it include waiting for a core.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void moveTo(QWidget* w, const QPointF& at)
{
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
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
        std::fprintf(stderr, "usage: treemap-bench DIR\n");
        return 2;
    }
    AnimationSwitch::setEnabled(false);

    FolderTreeBuilder builder(QFile::decodeName(argv[1]), QDateTime::currentDateTimeUtc(),
                              std::make_shared<std::atomic<bool>>(false), FolderTreeBuilder::Hooks{}, 0);
    std::shared_ptr<const FolderInfo> tree;
    QElapsedTimer timer;
    timer.start();
    try {
        tree = std::make_shared<const FolderInfo>(builder.build());
    } catch (const Error& e) {
        std::fprintf(stderr, "treemap-bench: %s\n", e.what());
        return 1;
    }
    std::printf("folders  %lld\n", static_cast<long long>(builder.folderCount()));
    std::printf("children %zu\n", tree->childFolders.size());
    std::printf("build-ms %.1f\n", msSince(timer));

    FolderTreeMapView card(tree);
    card.resize(1200, 800);
    timer.restart();
    card.show();
    QApplication::processEvents();
    NestedTreemapView* treemap = card.treemap();
    const double firstMs = msSince(timer);
    std::printf("tiles    %zu\n", treemap->tiles().size());
    std::printf("first-ms %.1f\n", firstMs);

    // A zigzag over the whole treemap: 1,000 moves, ten passes from left to right.
    const QSizeF size = treemap->size();
    double sum = 0;
    double worst = 0;
    double cpuSum = 0;
    double cpuWorst = 0;
    constexpr int kMoves = 1000;
    for (int i = 0; i < kMoves; ++i) {
        const double x = (double(i % 100) + 0.5) / 100.0 * size.width();
        const double y = (double(i / 100) + 0.5) / 10.0 * size.height() + double(i % 7) * 3.0;
        const double cpu0 = threadCpuMs();
        timer.restart();
        moveTo(treemap, QPointF(x, std::min(y, size.height() - 1)));
        QApplication::processEvents();
        const double ms = msSince(timer);
        const double cpu = threadCpuMs() - cpu0;
        sum += ms;
        worst = std::max(worst, ms);
        cpuSum += cpu;
        cpuWorst = std::max(cpuWorst, cpu);
    }
    const double mean = sum / kMoves;

    // The same with the hover easing on: 50 moves, each followed by the frames
    // of its easing; the figures are per painted frame.
    PaintCounter framesCounter;
    treemap->installEventFilter(&framesCounter);
    AnimationSwitch::setEnabled(true);
    double easeSum = 0;
    double easeWorst = 0;
    int easeFrames = 0;
    for (int i = 0; i < 50; ++i) {
        const double x = (double(i % 10) + 0.5) / 10.0 * size.width();
        const double y = (double(i / 10) + 0.5) / 5.0 * size.height();
        moveTo(treemap, QPointF(x, y));
        QElapsedTimer ease;
        ease.start();
        while (msSince(ease) < 130) {
            const int before = framesCounter.paints;
            timer.restart();
            QApplication::processEvents();
            const double ms = msSince(timer);
            if (framesCounter.paints > before) {
                easeSum += ms;
                easeWorst = std::max(easeWorst, ms);
                ++easeFrames;
            }
            QThread::usleep(500);
        }
    }
    AnimationSwitch::setEnabled(false);
    treemap->removeEventFilter(&framesCounter);
    std::printf("hover-ease %d frames over 50 moves\n", easeFrames);

    // The largest child folder with folders of its own, double-clicked at its
    // label row's corner, outside any nested tile.
    double drillMs = 0;
    const NestedTreemapTiles& tiles = treemap->tiles();
    int target = -1;
    for (size_t i = 0; i < tiles.size() && tiles[i].parent < 0; ++i) {
        const NestedTreemapTile& t = tiles[i];
        const bool enterable = !t.item.isFiles && t.item.folder && !t.item.folder->childFolders.empty() &&
                               t.frame.width() > 4 && t.frame.height() > 4;
        if (enterable && (target < 0 || t.item.folder->totalSize > tiles[size_t(target)].item.folder->totalSize))
            target = int(i);
    }
    if (target >= 0) {
        const QPointF at = tiles[size_t(target)].frame.topLeft() + QPointF(1.5, 1.5);
        const QString name = tiles[size_t(target)].item.folder->name;
        const double cpu0 = threadCpuMs();
        timer.restart();
        QMouseEvent press(QEvent::MouseButtonDblClick, at, treemap->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(treemap, &press);
        QApplication::processEvents();
        drillMs = msSince(timer);
        std::printf("drill-cpu-ms %.3f\n", threadCpuMs() - cpu0);
        std::printf("drilled  %s (path %zu, tiles %zu)\n", qPrintable(name), card.navigationPath().size(),
                    treemap->tiles().size());
    } else {
        std::printf("drilled  nothing: no child folder with folders of its own\n");
    }
    std::printf("hover-cpu-mean-ms %.3f hover-cpu-worst-ms %.3f\n", cpuSum / kMoves, cpuWorst);
    std::printf("layouts  %d\n", treemap->layoutCount());

    // The drag, from the root.
    card.navigateToRoot();
    QApplication::processEvents();
    PaintCounter counter;
    treemap->installEventFilter(&counter);
    const int layoutsBefore = treemap->layoutCount();
    constexpr int kSteps = 60;
    constexpr qint64 kStepNs = 8'000'000;
    double resizeWorst = 0;
    QElapsedTimer drag;
    drag.start();
    QSize cardSize = card.size();
    for (int step = 0; step < kSteps; ++step) {
        cardSize -= QSize(4, 2);
        card.resize(cardSize);
        while (drag.nsecsElapsed() < (step + 1) * kStepNs) {
            timer.restart();
            QApplication::processEvents();
            resizeWorst = std::max(resizeWorst, msSince(timer));
            QThread::usleep(200);
        }
    }
    const double dragMs = msSince(drag);
    const int dragPaints = counter.paints;
    const int dragLayouts = treemap->layoutCount() - layoutsBefore;
    // Settled: the picture at the final size is painted.
    timer.restart();
    const int settledAt = treemap->layoutCount();
    while (msSince(timer) < 2000) {
        QApplication::processEvents();
        if (treemap->layoutCount() > settledAt || treemap->isLaidOutAtCurrentSize())
            break;
        QThread::usleep(200);
    }
    QApplication::processEvents();
    const double settleMs = msSince(timer);
    std::printf("resize   %d steps in %.0f ms, %d paints, %d layouts, %zu layouts kept\n", kSteps, dragMs, dragPaints,
                dragLayouts, treemap->keptLayouts());
    std::printf("hover-mean-ms %.3f hover-worst-ms %.3f hover-ease-mean-ms %.3f hover-ease-worst-ms %.3f "
                "drill-ms %.3f resize-worst-ms %.3f resize-fps %.0f resize-settle-ms %.3f\n",
                mean, worst, easeFrames ? easeSum / easeFrames : 0.0, easeWorst, drillMs, resizeWorst,
                dragPaints / (dragMs / 1000.0), settleMs);
    return 0;
}
