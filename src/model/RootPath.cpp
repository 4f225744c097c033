/*
 * Both functions look only at the text, from its end, and never ask the file system.
 */
#include "model/RootPath.h"

QString normalizedRootPath(const QString& path)
{
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    return path.left(end);
}

QString lastPathComponent(const QString& path)
{
    // Without a "/" lastIndexOf gives -1, so mid(0) keeps the whole text.
    const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return last.isEmpty() ? path : last;
}
