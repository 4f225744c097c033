#include "SnapshotRegistry.h"

#include <QTest>

#include <algorithm>

std::vector<Snapshot>& SnapshotRegistry::all()
{
    static std::vector<Snapshot> snapshots;
    return snapshots;
}

const std::vector<Snapshot>& SnapshotRegistry::sorted()
{
    auto& snapshots = all();
    std::stable_sort(snapshots.begin(), snapshots.end(),
                     [](const Snapshot& a, const Snapshot& b) { return a.fileName < b.fileName; });
    return snapshots;
}

namespace {

// Where every widget of the tree stands, in a fixed order.
std::vector<QRect> geometries(const QWidget& root)
{
    std::vector<QRect> out{root.geometry()};
    for (const QWidget* w : root.findChildren<QWidget*>())
        out.push_back(w->isVisibleTo(&root) ? w->geometry() : QRect());
    return out;
}

}  // namespace

std::unique_ptr<QWidget> SnapshotRegistry::stage(const Snapshot& s)
{
    std::unique_ptr<QWidget> widget = s.build();
    widget->resize(s.size);
    widget->show();
    QTest::qWait(50);
    if (s.prepare) {
        s.prepare(*widget);
        QTest::qWait(50);
    }
    // Until the layouts have settled: a chain of relayouts may take a few
    // turns of the event loop, more on a busy machine.
    std::vector<QRect> before = geometries(*widget);
    for (int turn = 0; turn < 50; ++turn) {
        QTest::qWait(10);
        std::vector<QRect> now = geometries(*widget);
        if (now == before)
            break;
        before = std::move(now);
    }
    return widget;
}
