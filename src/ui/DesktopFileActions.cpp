/*
 * Turns paths into file URLs and hands them to the file manager, the desktop's default handler or
 * the clipboard. A reveal tries the session bus first and falls back to opening the containing
 * folder. Its answer may arrive before the call returns, when the path is unusable or the bus is
 * absent, or later from the event loop.
 */
#include "ui/DesktopFileActions.h"

#include "model/FileNameCodec.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUuid>

QUrl DesktopFileActions::fileUrl(const QString& path) { return FileNameCodec::fileUrl(path); }

QUrl DesktopFileActions::folderUrl(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    // Trailing slashes are skipped first, so "/a/b/" searches back from index 3, finds the slash
    // at 2 and gives "/a". For "/a" and "/" the slash found is at 0, which gives the root.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), end - 1);
    return FileNameCodec::fileUrl(slash <= 0 ? QStringLiteral("/") : path.left(slash));
}

void DesktopFileActions::reveal(const QString& path, Answered answered)
{
    const auto answer = [answered](bool carriedOut) {
        if (answered)
            answered(carriedOut);
    };
    const QUrl file = fileUrl(path);
    if (file.isEmpty()) {
        answer(false);
        return;
    }
    // Holds the folder URL and the callback by value, because it may run after reveal has
    // returned.
    const auto openFolder = [folder = folderUrl(path), answer] { answer(QDesktopServices::openUrl(folder)); };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp,
                     [openFolder, answer](QDBusPendingCallWatcher* w) {
                         // Any error reply counts as no file manager, including a missing service
                         // or a timeout.
                         const QDBusPendingReply<> reply = *w;
                         if (reply.isError())
                             openFolder();
                         else
                             answer(true);
                         // Deletion is deferred because the watcher is still emitting this signal.
                         w->deleteLater();
                     });
}

void DesktopFileActions::open(const QString& path, Answered answered)
{
    const QUrl file = fileUrl(path);
    const bool carriedOut = !file.isEmpty() && QDesktopServices::openUrl(file);
    if (answered)
        answered(carriedOut);
}

void DesktopFileActions::copyPath(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
