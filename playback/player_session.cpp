/*
 * Runs one playback from engine creation to teardown. Engine signals are merged into
 * playbackChanged, on which the controls can read their values again; the control methods act on
 * the engine, with PlayerPositions working out targets and texts. The playing signal also drives
 * the wake lock, and the frame watchdog can reload the picture or reopen the media. If the engine
 * cannot start, _engine stays null: play and seek calls do nothing, and the readouts fall back to
 * zero or empty text.
 */
#include "player_session.h"

#include "mpris_bridge.h"
#include "playback_services.h"
#include "playback_video_output.h"
#include "player_positions.h"
#include "redacted_url.h"
#include "store_error.h"
#include "system_ui_mode.h"
#include "velmo_watch_history_service.h"
#include "wake_lock.h"

#include <QLoggingCategory>

#include <chrono>
#include <optional>

namespace {
Q_LOGGING_CATEGORY(lcSession, "velmo.player")
}

using namespace Qt::StringLiterals;

PlayerSession::PlayerSession(PlaybackServices &services, Media media, QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , _services(services)
    , _media(std::move(media))
    , _window(window)
{
    auto *engine = new PlaybackEngine(services.mpvOptions(), this, services.terminator());
    // An invalid engine is dropped at once. Returning here leaves _engine null, which is what
    // isValid() reports, and no output, watchdog or connection is made.
    if (!engine->isValid()) {
        delete engine;
        return;
    }
    _engine = engine;
    if (window) {
        _videoOutput = new PlaybackVideoOutput(engine);
        // This sets only the QObject owner; the visual parent is left to whoever shows the item.
        _videoOutput->setParent(this);
        // These actions use _engine and _videoOutput without null checks, so the watchdog may
        // exist only while both do; the destructor resets it first.
        _frameWatchdog = std::make_unique<FrameWatchdog>(
            services.clock(),
            FrameWatchdog::Actions{
                [this] {
                    return FrameWatchdog::Reading{_engine->isPlaying(), _engine->isBuffering(), _engine->hasVideo(),
                                                  _engine->cachedSeconds(), _videoOutput->framesDrawn()};
                },
                [this] { _engine->reloadVideo(); },
                [this] { reopenWherePlaying(); },
                [this](const QString &line) { qCWarning(lcSession).noquote() << RedactedUrl::of(_media.url) << line; }});
    }
    connect(engine, &PlaybackEngine::playingChanged, this, &PlayerSession::followPlaying);
    connect(engine, &PlaybackEngine::positionChanged, this, &PlayerSession::playbackChanged);
    connect(engine, &PlaybackEngine::durationChanged, this, &PlayerSession::playbackChanged);
    connect(engine, &PlaybackEngine::subtitleTextChanged, this, &PlayerSession::playbackChanged);
}

PlayerSession::~PlayerSession()
{
    // The watchdog's actions reach into the engine and the output, so it goes before them. The
    // explicit deletes below fix the rest of the order: ~QObject would get to the children only
    // after this class's own members were gone.
    _frameWatchdog.reset();
    _services.wakeLock().release(this);
    // The output first: its render context goes before the player it draws.
    delete _videoOutput;
    delete _engine;
}

QQuickItem *PlayerSession::videoOutput() const
{
    return _videoOutput;
}

void PlayerSession::followPlaying(bool playing)
{
    // The display stays awake exactly while the video plays, however it was paused or resumed
    // (the controls, the end of the film, the desktop's media keys).
    if (playing)
        _services.wakeLock().hold(this);
    else
        _services.wakeLock().release(this);
    Q_EMIT playbackChanged();
}

void PlayerSession::reopenWherePlaying()
{
    // A film goes on where it stopped, a live stream from its live edge.
    const std::optional<double> position = _media.live ? std::nullopt : std::optional(_engine->position());
    // The position was read above, before stop() could change what the engine reports.
    _engine->stop();
    _engine->open(_media.url, position);
    _engine->play();
}

void PlayerSession::saveProgress()
{
    using namespace std::chrono;
    // A missing engine, URL or title, or a length of 10 s or less, skips the save silently.
    if (!_engine || _media.url.isEmpty() || _media.title.isEmpty() || _engine->duration() <= 10.0)
        return;
    const std::optional<QString> logo = _media.logoUrl.isEmpty() ? std::nullopt : std::optional(_media.logoUrl);
    // Only StoreError is handled here; other exceptions pass on to the caller.
    try {
        _services.history().updateProgress(_media.title, _media.url, logo,
                                           duration_cast<microseconds>(duration<double>(_engine->position())),
                                           duration_cast<microseconds>(duration<double>(_engine->duration())));
    } catch (const StoreError &error) {
        qCWarning(lcSession).noquote() << "Progress not saved:" << error.message();
        // exchange() returns the old flag: the first failure sees false and emits, later ones see
        // true and are only logged. The flag is not set back during the session.
        if (!std::exchange(_saveFailureTold, true))
            Q_EMIT saveFailed(u"Your progress could not be saved: %1"_s.arg(error.message()));
    }
}

void PlayerSession::takeMediaKeys()
{
    _services.mediaKeys().follow(_engine, _media.title, _media.logoUrl);
}

void PlayerSession::togglePlay()
{
    if (!_engine)
        return;
    // Asks the engine rather than a flag kept here, so a pause made elsewhere, such as by a media
    // key, is toggled correctly.
    if (_engine->isPlaying())
        _engine->pause();
    else
        _engine->play();
}

void PlayerSession::seekRelative(double seconds)
{
    // The target is limited first: 10 s back from 5 s seeks to 0.
    if (_engine)
        _engine->seek(PlayerPositions::relativeTarget(_engine->position(), _engine->duration(), seconds));
}

void PlayerSession::seekToFraction(double value)
{
    if (!_engine)
        return;
    // While the duration is under 1 ms there is no target, and moving the slider does nothing.
    if (const auto target = PlayerPositions::sliderTarget(value, _engine->duration()))
        _engine->seek(*target);
}

bool PlayerSession::isPlaying() const
{
    return _engine && _engine->isPlaying();
}

double PlayerSession::sliderValue() const
{
    return _engine ? PlayerPositions::sliderValue(_engine->position(), _engine->duration()) : 0.0;
}

QString PlayerSession::elapsedText() const
{
    return PlayerPositions::formatDuration(_engine ? _engine->position() : 0.0);
}

QString PlayerSession::remainingText() const
{
    return _engine ? PlayerPositions::formatRemaining(_engine->position(), _engine->duration())
                   : PlayerPositions::formatRemaining(0.0, 0.0);
}

QString PlayerSession::subtitleText() const
{
    return _engine ? _engine->subtitleText() : QString();
}

void PlayerSession::enterFullScreen()
{
    // _window is a QPointer, so a window destroyed in the meantime arrives here as null, not as a
    // dangling pointer.
    SystemUiMode::setImmersive(_window);
}

void PlayerSession::leaveFullScreen()
{
    SystemUiMode::setEdgeToEdge(_window);
    SystemUiMode::setOrientationForScreen();
}
