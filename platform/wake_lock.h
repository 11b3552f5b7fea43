#pragma once

#include <QObject>

#include <QSet>

#include <optional>

class QDBusPendingCallWatcher;

// Keeps the display awake while a video plays. One per application, shared by every player: each
// player holds it while its video plays, and the display may dim again once no player holds it
// (a film paused in the player must not keep it awake for the mini player that was closed).
// Linux: the freedesktop ScreenSaver inhibit over the session bus, asynchronously. Where there is
// no session bus or no screen saver service the screen may dim during playback, and that is all:
// one line in the log, never an error for the user.
// Windows: SetThreadExecutionState, which holds for the calling thread: call from the UI thread.
class WakeLock : public QObject
{
    Q_OBJECT
public:
    explicit WakeLock(QObject *parent = nullptr);
    ~WakeLock() override;

    // Holding twice is holding once; releasing what is not held does nothing.
    void hold(const void *holder);
    void release(const void *holder);
    [[nodiscard]] bool isEnabled() const { return _enabled; }

private:
    void enable();
    void disable();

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
    QSet<const void *> _holders;
    bool _enabled = false;
};
