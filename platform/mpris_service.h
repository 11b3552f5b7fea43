#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class MprisPlayerAdaptor;

// Publishes the player on the session bus as an MPRIS 2 media player, so that media keys and the
// desktop's media widgets show what plays and control it. The player reports its state through
// the setters and obeys the *Requested signals. Nothing reaches the bus before the first
// attach(), and nothing at all where there is no session bus (logged once, never shown).
class MprisService : public QObject
{
    Q_OBJECT
public:
    // What the bus interfaces show: they read it, and only the calls below change it.
    struct State
    {
        bool attached = false;
        bool playing = false;
        bool canSeek = false;
        QString title;
        QString artUrl;
        qint64 lengthUs = 0; // 0: unknown (live streams)
        qint64 positionUs = 0;
        // Numbers the items played, so that a client's request about an earlier one is refused.
        quint64 trackNumber = 0;
    };

    explicit MprisService(QObject *parent = nullptr);

    // A player appears: the desktop may control it from now on.
    void attach();
    // The player goes away: Stopped, no track, nothing to control.
    void detach();

    // A new title is a new item, with a new track id.
    void setTitle(const QString &title);
    void setArtUrl(const QString &url);
    // Zero, negative or not a number: unknown.
    void setLength(double seconds);
    // Not announced (clients extrapolate it from the playback status), so cheap to call often.
    // Never negative: a live stream's clock may start below zero.
    void setPosition(double seconds);
    void setPlaying(bool playing);
    void setCanSeek(bool canSeek);
    // After a jump (a seek, not regular progress), so that clients re-read the position.
    void notifySeeked(double seconds);

    [[nodiscard]] const State &state() const { return _state; }

Q_SIGNALS:
    void playRequested();
    void pauseRequested();
    void playPauseRequested();
    void stopRequested();
    void seekRequested(double offsetSeconds);
    void setPositionRequested(double seconds);
    void raiseRequested();

private:
    void publish();
    void announceChanges();

    State _state;
    MprisPlayerAdaptor *_player;
    bool _publishTried = false;
    bool _published = false;
    // The player's announced properties as clients last heard them.
    QVariantMap _announced;
};
