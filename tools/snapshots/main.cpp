// Renders every registered screen and state offscreen into PNG files:
//   snapshots OUTPUT_FOLDER [NAME_FILTER]
#include "SnapshotRegistry.h"

#include "ui/AnimationSwitch.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <cstdio>

std::vector<Snapshot>& SnapshotRegistry::all()
{
    static std::vector<Snapshot> snapshots;
    return snapshots;
}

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

    auto& snapshots = SnapshotRegistry::all();
    std::sort(snapshots.begin(), snapshots.end(),
              [](const Snapshot& a, const Snapshot& b) { return a.fileName < b.fileName; });
    int written = 0;
    for (const Snapshot& s : snapshots) {
        if (!filter.isEmpty() && !s.fileName.contains(filter))
            continue;
        std::unique_ptr<QWidget> widget = s.build();
        widget->resize(s.size);
        widget->show();
        QTest::qWait(50);
        if (s.prepare) {
            s.prepare(*widget);
            QTest::qWait(50);
        }
        const QString path = out + QLatin1Char('/') + s.fileName;
        if (!widget->grab().save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        ++written;
    }
    std::printf("%d snapshots\n", written);
    return 0;
}
