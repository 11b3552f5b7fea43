#include "mpris_bridge.h"

#include "mpris_service.h"

MprisBridge &MprisBridge::instance()
{
    static MprisBridge bridge;
    return bridge;
}

MprisBridge::MprisBridge()
{
    MprisService &service = MprisService::instance();
    connect(&service, &MprisService::playRequested, this, [this] {
        if (_engine)
            _engine->play();
    });
    connect(&service, &MprisService::pauseRequested, this, [this] {
        if (_engine)
            _engine->pause();
    });
    connect(&service, &MprisService::playPauseRequested, this, [this] {
        if (_engine)
            _engine->isPlaying() ? _engine->pause() : _engine->play();
    });
    // The desktop's stop pauses: closing the player is the user's own decision in the window.
    connect(&service, &MprisService::stopRequested, this, [this] {
        if (_engine)
            _engine->pause();
    });
    connect(&service, &MprisService::seekRequested, this, [this](double offset) {
        if (_engine && _engine->duration() > 0) {
            const double target = std::max(0.0, _engine->position() + offset);
            _engine->seek(target);
            MprisService::instance().notifySeeked(target);
        }
    });
    connect(&service, &MprisService::setPositionRequested, this, [this](double seconds) {
        if (_engine && _engine->duration() > 0) {
            _engine->seek(seconds);
            MprisService::instance().notifySeeked(seconds);
        }
    });
}

void MprisBridge::follow(PlaybackEngine *engine, const QString &title, const QString &artUrl)
{
    if (engine == _engine)
        return;
    disconnectEngine();
    _engine = engine;
    if (!engine)
        return;
    MprisService &service = MprisService::instance();
    service.attach();
    service.setTitle(title);
    service.setArtUrl(artUrl);
    service.setPlaying(engine->isPlaying());
    service.setLength(engine->duration());
    service.setCanSeek(engine->duration() > 0);
    _engineConnections = {
        connect(engine, &PlaybackEngine::playingChanged, &service, &MprisService::setPlaying),
        connect(engine, &PlaybackEngine::positionChanged, &service, &MprisService::setPosition),
        connect(engine, &PlaybackEngine::durationChanged, &service,
                [](double seconds) {
                    MprisService::instance().setLength(seconds);
                    MprisService::instance().setCanSeek(seconds > 0);
                }),
        connect(engine, &QObject::destroyed, this, [this] {
            _engineConnections.clear();
            MprisService::instance().detach();
        }),
    };
}

void MprisBridge::disconnectEngine()
{
    for (const QMetaObject::Connection &connection : std::as_const(_engineConnections))
        disconnect(connection);
    _engineConnections.clear();
}
