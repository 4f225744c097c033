#include "ui/DesktopFileActions.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUuid>

QUrl DesktopFileActions::fileUrl(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    return QUrl::fromLocalFile(path);
}

QUrl DesktopFileActions::folderUrl(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    return QUrl::fromLocalFile(QFileInfo(path).absolutePath());
}

void DesktopFileActions::reveal(const QString& path)
{
    const QUrl file = fileUrl(path);
    if (file.isEmpty())
        return;
    const QUrl folder = folderUrl(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp, [folder](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<> reply = *w;
        if (reply.isError())
            QDesktopServices::openUrl(folder);
        w->deleteLater();
    });
}

void DesktopFileActions::open(const QString& path)
{
    const QUrl file = fileUrl(path);
    if (!file.isEmpty())
        QDesktopServices::openUrl(file);
}

void DesktopFileActions::copyPath(const QString& path)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(path);
}
