#pragma once

#include <QString>

// A path with every trailing "/" taken off, except that the file-system root
// stays "/": the spelling of a scanned folder's path that the whole program
// keeps, and where a path's last component is looked for.
// "/data/photos//" gives "/data/photos", "//" gives "/", "" stays "".
QString normalizedRootPath(const QString& path);

// The name of the folder at `path`: the text after its last "/", or the path
// itself where that is empty (the file-system root) or there is no "/".
// "/data/photos" gives "photos", "/" gives "/".
QString lastPathComponent(const QString& path);
