/*
 * Keeps a list of the engines followed and wires just the newest to the desktop controls. Requests
 * from the service are connected once, in the constructor, and look up the newest engine when they
 * arrive. State going out is connected per engine: connectNewest() drops the old connections,
 * sweeps out engines that are gone, then pushes the state of the last one left and connects it.
 * Both follow() and the destruction of the connected engine lead there.
 */
#include "mpris_bridge.h"

#include "mpris_service.h"

#include <algorithm>

MprisBridge::MprisBridge(MprisService &service, QObject *parent)
    : QObject(parent)
    , _service(service)
{
    // Gives null for an empty list and for an engine destroyed but not yet swept out; the request
    // is then dropped.
    const auto current = [this]() -> PlaybackEngine * {
        return _followed.isEmpty() ? nullptr : _followed.constLast().engine.data();
    };
    connect(&service, &MprisService::playRequested, this, [current] {
        if (PlaybackEngine *engine = current())
            engine->play();
    });
    connect(&service, &MprisService::pauseRequested, this, [current] {
        if (PlaybackEngine *engine = current())
            engine->pause();
    });
    connect(&service, &MprisService::playPauseRequested, this, [current] {
        if (PlaybackEngine *engine = current())
            engine->isPlaying() ? engine->pause() : engine->play();
    });
    // The desktop's stop pauses: closing the player is the user's own decision in the window.
    connect(&service, &MprisService::stopRequested, this, [current] {
        if (PlaybackEngine *engine = current())
            engine->pause();
    });
    connect(&service, &MprisService::seekRequested, this, [this, current](double offset) {
        PlaybackEngine *engine = current();
        if (engine && engine->duration() > 0) {
            // A jump back stops at the start: position 4 with offset -10 gives -6, raised to 0.
            const double target = std::max(0.0, engine->position() + offset);
            engine->seek(target);
            _service.notifySeeked(target);
        }
    });
    connect(&service, &MprisService::setPositionRequested, this, [this, current](double seconds) {
        PlaybackEngine *engine = current();
        if (engine && engine->duration() > 0) {
            engine->seek(seconds);
            _service.notifySeeked(seconds);
        }
    });
}

void MprisBridge::follow(PlaybackEngine *engine, const QString &title, const QString &artUrl)
{
    if (!engine)
        return;
    if (!_followed.isEmpty() && _followed.constLast().engine == engine) {
        // The same player changing hands (the mini player takes it over): the same item.
        _service.setTitle(title);
        _service.setArtUrl(artUrl);
        return;
    }
    // An engine followed earlier moves to the end and is listed once: A, B and then follow(A)
    // gives B, A.
    _followed.removeIf([engine](const Followed &followed) { return followed.engine == engine; });
    _followed.append({engine, title, artUrl});
    connectNewest();
}

void MprisBridge::connectNewest()
{
    disconnectEngine();
    // The end of an older engine raises no call here, as only the newest is connected; its null
    // entry waits for this sweep.
    _followed.removeIf([](const Followed &followed) { return followed.engine.isNull(); });
    if (_followed.isEmpty()) {
        _service.detach();
        return;
    }
    const Followed &newest = _followed.constLast();
    PlaybackEngine *engine = newest.engine;
    // Another engine is another item for the desktop: detach first, so that it starts afresh.
    _service.detach();
    _service.attach();
    _service.setTitle(newest.title);
    _service.setArtUrl(newest.artUrl);
    // The signals connected below tell only of later changes, so the present state is sent first.
    _service.setPlaying(engine->isPlaying());
    _service.setLength(engine->duration());
    _service.setCanSeek(engine->duration() > 0);
    _service.setPosition(engine->position());
    _engineConnections = {
        connect(engine, &PlaybackEngine::playingChanged, &_service, &MprisService::setPlaying),
        connect(engine, &PlaybackEngine::positionChanged, &_service, &MprisService::setPosition),
        connect(engine, &PlaybackEngine::durationChanged, &_service,
                [this](double seconds) {
                    _service.setLength(seconds);
                    _service.setCanSeek(seconds > 0);
                }),
        // Queued: the engine is half gone while `destroyed` is emitted.
        connect(engine, &QObject::destroyed, this, &MprisBridge::connectNewest, Qt::QueuedConnection),
    };
}

void MprisBridge::disconnectEngine()
{
    // When the engine is gone its connections are already broken, and disconnect() merely returns
    // false.
    for (const QMetaObject::Connection &connection : std::as_const(_engineConnections))
        disconnect(connection);
    _engineConnections.clear();
}
