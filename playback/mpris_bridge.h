#pragma once

#include "playback_engine.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class MprisService;

// Connects the engine that is playing (in the player screen or the mini player) with the desktop's
// media controls (MprisService): the engine's state goes out, play/pause/stop/seek requests come
// in. One engine at a time, the one followed last; when it goes, the controls go back to the one
// followed before it that is still there (a player opened over the mini player closes), and away
// when none is left.
class MprisBridge : public QObject
{
    Q_OBJECT

public:
    explicit MprisBridge(MprisService &service, QObject *parent = nullptr);

    void follow(PlaybackEngine *engine, const QString &title, const QString &artUrl);

private:
    struct Followed
    {
        QPointer<PlaybackEngine> engine;
        QString title;
        QString artUrl;
    };

    void connectNewest();
    void disconnectEngine();

    MprisService &_service;
    // Oldest first; the last one has the controls.
    QList<Followed> _followed;
    QList<QMetaObject::Connection> _engineConnections;
};
