// Renders every registered screen and state offscreen into PNG files:
//   snapshots OUTPUT_FOLDER [NAME_FILTER]
// and names on the error output each layout fault a picture shows (a child
// outside its parent or over a sibling), as tests/snapshots checks them.
#include "LayoutCheck.h"
#include "SnapshotRegistry.h"

#include "ui/AnimationSwitch.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AnimationSwitch::setEnabled(false);
    if (argc < 2) {
        std::fprintf(stderr, "usage: snapshots OUTPUT_FOLDER [NAME_FILTER]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(out);

    int written = 0;
    int faults = 0;
    for (const Snapshot& s : SnapshotRegistry::sorted()) {
        if (!filter.isEmpty() && !s.fileName.contains(filter))
            continue;
        std::unique_ptr<QWidget> widget = SnapshotRegistry::stage(s);
        const QString path = out + QLatin1Char('/') + s.fileName;
        if (!widget->grab().save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        for (const QString& fault : LayoutCheck::faults(*widget)) {
            std::fprintf(stderr, "%s: layout: %s\n", qPrintable(s.fileName), qPrintable(fault));
            ++faults;
        }
        ++written;
    }
    std::printf("%d snapshots, %d layout faults\n", written, faults);
    return 0;
}
