#pragma once

// The widest progress the scanning screen has to show: counts near a hundred
// million, a petabyte scanned, almost two hours gone and a 300-character path.

#include "model/ScanProgress.h"

#include <QDateTime>

namespace testsupport {

inline ScanProgress wideProgress()
{
    ScanProgress p;
    p.phase = ScanPhase::analyzing;
    p.filesScanned = 99'999'999;
    p.foldersScanned = 99'999'999;
    p.bytesScanned = 999'999'999'999'999;
    p.estimatedTotalFiles = 300'000'000;
    p.startTime = QDateTime::currentDateTime().addSecs(-7000);
    p.currentPath = QStringLiteral("/data/") + QString(300, QLatin1Char('x'));
    return p;
}

}  // namespace testsupport
