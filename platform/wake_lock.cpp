#include "wake_lock.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcWakeLock, "velmo.platform")

using namespace Qt::StringLiterals;

namespace {

QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(u"org.freedesktop.ScreenSaver"_s, u"/org/freedesktop/ScreenSaver"_s,
                                          u"org.freedesktop.ScreenSaver"_s, method);
}

} // namespace
#endif

WakeLock::WakeLock(QObject *parent)
    : QObject(parent)
{
}

WakeLock::~WakeLock()
{
    disable();
}

void WakeLock::hold(const void *holder)
{
    _holders.insert(holder);
    enable();
}

void WakeLock::release(const void *holder)
{
    _holders.remove(holder);
    if (_holders.isEmpty())
        disable();
}

void WakeLock::enable()
{
    if (_enabled)
        return;
    _enabled = true;
#ifdef Q_OS_WIN
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
#else
    // An Inhibit still unanswered (enable, disable, enable) will do: its answer keeps the cookie.
    if (!_inhibitPending)
        inhibit();
#endif
}

void WakeLock::disable()
{
    if (!_enabled)
        return;
    _enabled = false;
#ifdef Q_OS_WIN
    SetThreadExecutionState(ES_CONTINUOUS);
#else
    // With the Inhibit still unanswered there is no cookie yet: its answer releases it.
    if (_cookie)
        uninhibit(*std::exchange(_cookie, std::nullopt));
#endif
}

#ifndef Q_OS_WIN

void WakeLock::inhibit()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        reportUnavailable(u"no D-Bus session bus"_s);
        return;
    }
    QDBusMessage call = screenSaverCall(u"Inhibit"_s);
    call << u"Velmo Player"_s << u"Playing video"_s;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &WakeLock::inhibitAnswered);
    _inhibitPending = true;
}

void WakeLock::inhibitAnswered(QDBusPendingCallWatcher *watcher)
{
    watcher->deleteLater();
    _inhibitPending = false;
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        reportUnavailable(reply.error().message());
        return;
    }
    if (_enabled)
        _cookie = reply.value();
    else
        uninhibit(reply.value());
}

void WakeLock::uninhibit(uint cookie)
{
    QDBusMessage call = screenSaverCall(u"UnInhibit"_s);
    call << cookie;
    QDBusConnection::sessionBus().send(call);
}

void WakeLock::reportUnavailable(const QString &reason)
{
    // A screen that dims during playback is worth a line in the log, not a word to the user;
    // every later enable() tries again, as a screen saver may have started since.
    if (std::exchange(_unavailableReported, true))
        return;
    qCInfo(lcWakeLock).noquote() << "Cannot keep the screen awake during playback:" << reason;
}

#endif
