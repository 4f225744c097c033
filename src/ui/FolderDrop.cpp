#include "ui/FolderDrop.h"

#include "model/FileNameCodec.h"
#include "state/AppState.h"

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>

#include <sys/stat.h>

namespace FolderDrop {

namespace {

// Takes a drag or a drop as a copy, or else a link, whatever the user's keys
// propose: the folder is only read, and a source told that its items were
// moved may delete them.
void acceptWithoutMoving(QDropEvent* event)
{
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        event->setDropAction(event->proposedAction());
    event->accept();
}

}  // namespace

bool carriesUrls(const QMimeData* mime) { return mime && mime->hasUrls(); }

bool takeDrag(QDragMoveEvent* event)
{
    if (!carriesUrls(event->mimeData())) {
        event->ignore();
        return false;
    }
    acceptWithoutMoving(event);
    return true;
}

bool takeDrop(AppState& state, QDropEvent* event)
{
    // The drop is taken before anything is known of what it names; a file
    // or a folder that cannot be scanned is then ignored without a word.
    if (!carriesUrls(event->mimeData()) || event->mimeData()->urls().isEmpty()) {
        event->ignore();
        return false;
    }
    acceptWithoutMoving(event);
    scanWhenFolder(state, event->mimeData());
    return true;
}

std::optional<QUrl> folderToScan(const QMimeData* mime)
{
    if (!carriesUrls(mime))
        return std::nullopt;
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty())
        return std::nullopt;
    const QUrl& first = urls.front();
    if (!first.isLocalFile())
        return std::nullopt;
    // The URL's own bytes: a folder whose name is not valid text is found too.
    const QByteArray path = FileNameCodec::encode(FileNameCodec::pathOfUrl(first));
    struct stat status;
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return first;
}

void scanWhenFolder(AppState& state, const QMimeData* mime)
{
    const std::optional<QUrl> folder = folderToScan(mime);
    if (!folder)
        return;
    QMetaObject::invokeMethod(&state, [&state, url = *folder] { state.startScan(url); }, Qt::QueuedConnection);
}

}  // namespace FolderDrop
