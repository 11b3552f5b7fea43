#pragma once

#include <QObject>

#include <optional>

class QDBusPendingCallWatcher;

// Keeps the display awake while a video plays. One per process, shared by every player: the last
// call wins (two enable() and one disable() release it), because a player that stops wants the
// screen to dim again whatever came before.
// Linux: the freedesktop ScreenSaver inhibit over the session bus, asynchronously. Where there is
// no session bus or no screen saver service the screen may dim during playback, and that is all:
// one line in the log, never an error for the user.
// Windows: SetThreadExecutionState, which holds for the calling thread: call from the UI thread.
class WakeLock : public QObject
{
    Q_OBJECT
public:
    static WakeLock &instance();

    void enable();
    void disable();
    [[nodiscard]] bool isEnabled() const { return _enabled; }

private:
    WakeLock() = default;

#ifndef Q_OS_WIN
    void inhibit();
    void inhibitAnswered(QDBusPendingCallWatcher *watcher);
    void uninhibit(uint cookie);
    void reportUnavailable(const QString &reason);

    bool _inhibitPending = false;
    // The screen saver's handle of our inhibit, while it holds.
    std::optional<uint> _cookie;
    bool _unavailableReported = false;
#endif
    bool _enabled = false;
};
