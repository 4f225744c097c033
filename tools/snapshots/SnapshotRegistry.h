#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Every screen and state that `snapshots` renders registers itself here with a
// file name ("landing-empty.png"), the size to render at and a function that
// builds the widget. A function may also set the scene up further after the
// widget is shown (hover a bar, open an overlay) through `prepare`.
struct Snapshot {
    QString fileName;
    QSize size;
    std::function<std::unique_ptr<QWidget>()> build;
    std::function<void(QWidget&)> prepare;
};

class SnapshotRegistry
{
public:
    static std::vector<Snapshot>& all();
    // Every snapshot, by file name.
    static const std::vector<Snapshot>& sorted();
    // Builds the snapshot's widget at its size, shows it and sets the scene
    // up, as it is when the picture is taken.
    static std::unique_ptr<QWidget> stage(const Snapshot& s);
};

// Registers a snapshot at static-initialisation time:
//   static SnapshotRegistrar reg({"landing-empty.png", {1200, 800}, [] { ... }, {}});
struct SnapshotRegistrar {
    explicit SnapshotRegistrar(Snapshot s) { SnapshotRegistry::all().push_back(std::move(s)); }
};
