/*
 * Passes a summary and a body to the desktop as one D-Bus method call. On Windows the call is
 * compiled out and both texts are ignored.
 */
#include "desktop_notifications.h"

#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>
#endif

using namespace Qt::StringLiterals;

DesktopNotifications::DesktopNotifications(QString applicationName)
    : _applicationName(std::move(applicationName))
{
}

void DesktopNotifications::notify(const QString &summary, const QString &body)
{
#ifdef Q_OS_WIN
    Q_UNUSED(summary);
    Q_UNUSED(body);
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.Notifications"_s,
                                                       u"/org/freedesktop/Notifications"_s,
                                                       u"org.freedesktop.Notifications"_s, u"Notify"_s);
    // Notify reads its arguments by position and D-Bus type, hence the explicit uint and int. Id 0
    // replaces no earlier notification, and -1 leaves the display time to the server.
    call << _applicationName << uint(0) << u"folder-download"_s << summary << body << QStringList()
         << QVariantMap() << int(-1);
    bus.asyncCall(call);
#endif
}
