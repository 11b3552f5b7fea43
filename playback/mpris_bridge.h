#pragma once

#include "playback_engine.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

// Connects the engine that is playing (in the player screen or the mini player) with the desktop's
// media controls (MprisService): the engine's state goes out, play/pause/stop/seek requests come
// in. One engine at a time, the one followed last; when it is destroyed the controls go away.
class MprisBridge : public QObject
{
    Q_OBJECT

public:
    static MprisBridge &instance();

    void follow(PlaybackEngine *engine, const QString &title, const QString &artUrl);

private:
    MprisBridge();
    void disconnectEngine();

    QPointer<PlaybackEngine> _engine;
    QList<QMetaObject::Connection> _engineConnections;
};
