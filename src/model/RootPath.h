#pragma once

#include <QString>

// The spelling of a scanned folder's path that the whole program keeps: every
// trailing "/" taken off, except that the file-system root stays "/".
// "/data/photos//" gives "/data/photos", "//" gives "/", "" stays "".
QString normalizedRootPath(const QString& path);
