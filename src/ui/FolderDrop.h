#pragma once

#include <QUrl>

#include <optional>

class AppState;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

// The part of dropping a folder that the window and the landing screen share.
namespace FolderDrop {

// True when a drag carries URLs, the one kind of item the drop targets take.
bool carriesUrls(const QMimeData* mime);

// Takes a drag (enter or move) that carries URLs and turns away any other;
// true when it was taken.
bool takeDrag(QDragMoveEvent* event);

// Takes a drop that carries at least one URL, refuses any other, and starts
// the scan of the folder it names (see scanWhenFolder). True when taken.
bool takeDrop(AppState& state, QDropEvent* event);

// The folder a drop asks to scan: its first URL, when that is a local file URL
// naming an existing directory, however it is spelled (file managers hand
// folders over without a trailing slash). Anything else gives nothing.
std::optional<QUrl> folderToScan(const QMimeData* mime);

// Reads the drop's first item now and, when it names a folder, starts a scan
// of it once control is back in the event loop (not inside the drop itself).
// Does nothing for any other item.
void scanWhenFolder(AppState& state, const QMimeData* mime);

}  // namespace FolderDrop
