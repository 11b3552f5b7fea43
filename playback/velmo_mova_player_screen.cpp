/*
 * Runs one playback for the full-window view, from opening the address to closing or hand-over.
 * start() makes the timers and launches _initPlayer(), a coroutine that builds the session, waits
 * for the video output, sets up buffering, connects the engine, opens the address and starts play,
 * while _resume() seeks to the old position alongside. Engine signals update the buffering flag
 * and track lists kept here; position and play state are read from the session on demand. _session
 * is empty before start-up, after a failed start and after hand-over, so code that uses it later
 * must test it first, above all after a co_await.
 */
#include "velmo_mova_player_screen.h"

#include "buffer_profile.h"
#include "detached_task.h"
#include "player_positions.h"
#include "redacted_url.h"
#include "signal_wait.h"
#include "timed_notice.h"
#include "velmo_watch_history_service.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>

#include <chrono>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr auto hideControlsDelay = 3s;
constexpr auto progressInterval = 10s;
// Start-up waits for these at most, then goes on without: a window that never renders (no
// OpenGL) plays without picture, a stream that does not open is left to the error listener.
constexpr auto videoOutputWait = 5s;
constexpr auto fileLoadWait = 10s;
// The "timed out after 10 s" text logged by _resume() spells this value out, so the two have to
// change together.
constexpr auto durationWait = 10s;
constexpr int unstableNoticeMs = 3000;

// The id in a row is what selectAudioTrack() and selectSubtitleTrack() get back and look up, so it
// must be the engine's own track id.
QVariantMap trackRow(const QString &id, const QString &label, const QString &detail)
{
    return {{u"id"_s, id}, {u"label"_s, label}, {u"detail"_s, detail}};
}

// The fallback replaces a missing text only; one that is present but empty is returned empty.
QString optionalText(const std::optional<QString> &text, const char *fallback)
{
    return text.value_or(QString::fromLatin1(fallback));
}

} // namespace

VelmoMovaPlayerScreen::VelmoMovaPlayerScreen(QObject *parent)
    : QObject(parent)
    , _logger(QString::number(QDateTime::currentMSecsSinceEpoch()))
    , _notice(new TimedNotice(this))
    , _errorNotice(new TimedNotice(this))
{
    // A player is not kept going in the background: the system may suspend the program.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // This only pauses: becoming active again starts nothing here. After a hand-over _session
        // is empty, so the mini player's engine is not paused from here.
        if (_session && _session->engine() && (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden))
            _session->engine()->pause();
    });
}

VelmoMovaPlayerScreen::~VelmoMovaPlayerScreen()
{
    // The watchdog's actions hold a reference to the engine and the timers' callbacks use this
    // object, so all of them are stopped before the session, and the engine with it, is destroyed.
    // After a hand-over there is no session left and the rest is skipped.
    if (_watchdog)
        _watchdog->cancel();
    _hideControlsTimer.reset();
    _progressTimer.reset();
    if (_session) {
        _saveProgress();
        _session->leaveFullScreen();
        _session.reset();
    }
}

void VelmoMovaPlayerScreen::setServices(PlaybackServices *services)
{
    if (_services == services)
        return;
    // Timers and session are made from these services, so a swap in mid-playback would leave them
    // on the old ones. start() uses the pointer without a test, so it has to be set by then.
    Q_ASSERT_X(!_services, "VelmoMovaPlayerScreen", "the services are set once");
    _services = services;
    Q_EMIT servicesChanged();
}

void VelmoMovaPlayerScreen::start(QQuickWindow *window)
{
    if (_started)
        return;
    _started = true;
    _window = window;
    // Both timers must exist before _initPlayer() runs, because it starts them without making
    // them; _progressTimer is even used there without a null test.
    _hideControlsTimer = _services->clock().makeTimer();
    _progressTimer = _services->clock().makeTimer();
    // Judged once, here: the buffer profile, the session and the watchdog all get this answer, and
    // a later setUrl() does not change it.
    _isLiveStream = _detectLiveStream(_url);
    Q_EMIT stateChanged();
    // Stream addresses may hold a password: the log gets the redacted form only.
    _log(u"Initializing player. isLive=%1 source=%2"_s.arg(_isLiveStream ? u"true" : u"false", RedactedUrl::of(_url)));
    startDetached(this, _initPlayer(), [this](const QString &message) {
        _log(u"Initialization error: "_s + message);
        _isLoading = false;
        Q_EMIT stateChanged();
        _errorNotice->show(message);
    });
}

void VelmoMovaPlayerScreen::firstFrameDrawn()
{
    _enterFullscreen();
}

// The live marks are tested before the file endings, so a remote path such as "/live/film.mp4"
// counts as live. An address that matches neither list, such as one ending in "/1234.ts", counts
// as live too.
bool VelmoMovaPlayerScreen::_detectLiveStream(const QString &url)
{
    // A file on disk (an offline download) has an end, whatever its name says: a recorded ".ts"
    // or a folder named "live..." must not get the live profile and its re-opening at the end.
    if (QDir::isAbsolutePath(url) || url.startsWith(u"file:"_s, Qt::CaseInsensitive))
        return false;
    const QString lower = url.toLower();
    for (const char *mark : {".m3u8", "type=live", "/live", "=live"}) {
        if (lower.contains(QLatin1String(mark)))
            return true;
    }
    for (const char *mark : {".mp4", ".mkv", ".mov", ".avi", ".wmv"}) {
        if (lower.contains(QLatin1String(mark)))
            return false;
    }
    return true;
}

// One token anywhere in the text is enough. The text is lowered first, so the tokens must be
// written in lower case to match.
bool VelmoMovaPlayerScreen::_isRecoverableError(const QString &text)
{
    const QString lower = text.toLower();
    for (const char *token : {"ffurl_read", "tcp:", "network", "timed out", "broken pipe"}) {
        if (lower.contains(QLatin1String(token)))
            return true;
    }
    return false;
}

QCoro::Task<void> VelmoMovaPlayerScreen::_initPlayer()
{
    // The screen can be destroyed while this coroutine is suspended. The guard lives in the
    // coroutine's own frame, so it can still be read then, unlike any member.
    const QPointer<VelmoMovaPlayerScreen> self(this);
    _session = std::make_unique<PlayerSession>(*_services, PlayerSession::Media{_title, _url, _logoUrl, _isLiveStream},
                                               _window);
    if (!_session->isValid()) {
        // An empty session turns the later user operations into no-ops, so the view can stay open
        // after a failed start without further checks.
        _session.reset();
        _log(u"Initialization error: libmpv could not be started\n(no stack trace)"_s);
        _isLoading = false;
        _showControls = false;
        Q_EMIT stateChanged();
        Q_EMIT initialized();
        co_return;
    }
    PlaybackEngine *engine = _session->engine();
    connect(_session.get(), &PlayerSession::playbackChanged, this, &VelmoMovaPlayerScreen::playbackChanged);
    connect(_session.get(), &PlayerSession::saveFailed, this,
            [this](const QString &message) { _errorNotice->show(message); });
    if (_window) {
        Q_EMIT videoOutputChanged();
        // libmpv cannot open media with video until the output's render context exists: it is made
        // on the render thread with the output's first frame.
        const bool attached = co_await waitUntil(
            engine, &PlaybackEngine::videoOutputAttached, [engine] { return engine->hasVideoOutput(); },
            videoOutputWait);
        // self is tested first because _session is a member and may be read only while the screen
        // exists. An empty _session on a living screen means that the session was handed to the
        // mini player during the wait, and start-up must not go on with it.
        if (!self || !_session)
            co_return;
        if (!attached)
            _log(u"Video output not ready; playing without picture"_s);
    }

    _log(u"_isLiveStream=%1, configuring buffer..."_s.arg(_isLiveStream ? u"true" : u"false"));
    BufferProfile::apply(*engine, _isLiveStream ? BufferProfile::Kind::Live : BufferProfile::Kind::OnDemand,
                         [this](const QString &line) { _log(line); });
    // Connected before open(), so that tracks, buffering and errors reported while the file opens
    // are not missed. The watchdog is made in the same call.
    _connectEngine(*engine);
    _session->takeMediaKeys();

    _log(u"Opening media…"_s);
    engine->open(_url);
    // The tracks are known once the file has opened (a stream that does not open goes on
    // without them; its errors reach the error listener).
    co_await waitUntil(engine, &PlaybackEngine::openFinished, [engine] { return engine->isOpenFinished(); },
                       fileLoadWait);
    if (!self || !_session)
        co_return;

    // Comes after the wait because the track list is empty until the file has opened; if the wait
    // ran out, the method finds no tracks and leaves the engine's choice alone.
    _selectAudioTrack();
    engine->play();
    startDetached(this, _resume(), [this](const QString &message) { _log(u"Resume failed: "_s + message); });
    // The view's first frame may already have switched to full screen through firstFrameDrawn();
    // then this does nothing.
    _ensureFullscreenForPlayback();
    _progressTimer->start(progressInterval, [this] { _saveProgress(); }, true);
    _isLoading = false;
    _showControls = true;
    Q_EMIT stateChanged();
    _startHideControlsTimer();
    _log(u"Player initialization complete"_s);
    Q_EMIT initialized();
}

// The lambdas keep the engine by reference while this object is the receiver, so
// minimizeToMiniPlayer() has to disconnect them when the engine goes on without this screen.
void VelmoMovaPlayerScreen::_connectEngine(PlaybackEngine &engine)
{
    connect(&engine, &PlaybackEngine::playingChanged, this,
            [this](bool playing) { _log(u"Playing state changed: %1"_s.arg(playing ? u"true" : u"false")); });
    // A live stream does not end: one that ended (its server went away) is as stalled as one that
    // waits for data, and the watchdog re-opens both.
    const auto stallStateChanged = [this, &engine] {
        // Two signals feed one flag, and only a change of the combined value is passed on. If a
        // live stream ends while buffering and the buffering then stops, the value stays true and
        // the watchdog is not told of a recovery.
        const bool stalled = engine.isBuffering() || (_isLiveStream && engine.hasEnded());
        if (stalled != _isBuffering)
            _handleBuffering(stalled);
    };
    connect(&engine, &PlaybackEngine::bufferingChanged, this, stallStateChanged);
    connect(&engine, &PlaybackEngine::endedChanged, this, stallStateChanged);
    connect(&engine, &PlaybackEngine::tracksChanged, this, [this, &engine] {
        _audioTracks = engine.audioTracks();
        _subtitleTracks = engine.subtitleTracks();
        Q_EMIT tracksChanged();
    });
    connect(&engine, &PlaybackEngine::trackChanged, this, [this, &engine] {
        _currentAudioTrack = engine.currentAudioTrack();
        _currentSubtitleTrack = engine.currentSubtitleTrack();
        Q_EMIT tracksChanged();
    });
    connect(&engine, &PlaybackEngine::error, this, &VelmoMovaPlayerScreen::_handleError);
    // _handleBuffering() uses the watchdog without a null test, so it must exist before the engine
    // opens anything. The re-open action carries its own copy of the address, so a later setUrl()
    // does not alter what is re-opened.
    _watchdog = std::make_unique<LiveStreamWatchdog>(
        _services->clock(), _isLiveStream,
        LiveStreamWatchdog::Actions{
            [&engine, url = _url] {
                engine.stop();
                engine.open(url);
                engine.play();
            },
            [&engine] { engine.play(); },
            [this] { _notice->show(u"Network is unstable. Please check your connection."_s, unstableNoticeMs); },
            [this](const QString &line) { _log(line); }});
}

void VelmoMovaPlayerScreen::_selectAudioTrack()
{
    PlaybackEngine &engine = *_session->engine();
    const PlaybackTrackList &tracks = engine.audioTracks();
    qInfo().noquote() << u"VelmoMovaPlayer: Available audio tracks: %1"_s.arg(tracks.size());
    for (const PlaybackTrack &track : tracks)
        qInfo().noquote() << u"  Audio track: %1 - %2 (%3)"_s.arg(track.id, optionalText(track.title, "untitled"),
                                                                    optionalText(track.language, "unknown"));
    if (tracks.isEmpty())
        return;
    // The ids "no" and "auto" are settings rather than real tracks. With the ids auto, no, 1, 2
    // the choice is 1; with only auto and no it falls back to automatic selection.
    const auto real = std::find_if(tracks.cbegin(), tracks.cend(),
                                   [](const PlaybackTrack &track) { return track.id != u"no" && track.id != u"auto"; });
    const PlaybackTrack chosen = real != tracks.cend() ? *real : PlaybackTrack::automatic();
    engine.setAudioTrack(chosen);
    qInfo().noquote() << u"VelmoMovaPlayer: Selected audio track: %1"_s.arg(chosen.id);
}

QCoro::Task<void> VelmoMovaPlayerScreen::_resume()
{
    if (_hasResumed)
        co_return;
    std::optional<double> start;
    // A start position of 0 counts as given: the history is not asked and playback begins at the
    // start. With -1 the history decides. 95000 ms becomes 95.0 s, while 800 ms becomes 0.8 s and
    // is dropped below as not worth a seek.
    if (_startPositionMs >= 0)
        start = double(_startPositionMs) / 1000.0;
    else if (const auto stored = _services->history().getPosition(_url))
        start = double(stored->count()) / 1000.0;
    if (!start || *start < 1.0)
        co_return;
    // Set before the wait below, so that a second call made meanwhile returns at once instead of
    // seeking again.
    _hasResumed = true;
    const QPointer<VelmoMovaPlayerScreen> self(this);
    PlaybackEngine *engine = _session->engine();
    // A length under one second is taken as not yet known.
    if (engine->duration() >= 1.0) {
        engine->seek(*start);
        qInfo().noquote() << u"VelmoMovaPlayer: Resuming from %1s"_s.arg(qint64(*start));
        co_return;
    }
    // Start-up does not wait for this: the stream finds its length while it plays.
    const bool known = co_await waitUntil(
        engine, &PlaybackEngine::durationChanged, [engine] { return engine->duration() >= 1.0; }, durationWait);
    if (!self)
        co_return;
    // An empty session here means that it was handed over during the wait; otherwise the time
    // simply ran out.
    if (!known) {
        const QString reason = _session ? u"timed out after 10 s"_s : u"player closed"_s;
        qInfo().noquote() << u"VelmoMovaPlayer: Could not resume - duration not available: %1"_s.arg(reason);
        co_return;
    }
    // Both sides are cut to whole seconds, so a position within the last counted second is not
    // resumed: 95.4 s of 95.9 s compares 95 with 95 and playback stays at the start, while 94.7 s
    // compares 94 with 95 and seeks.
    if (qint64(*start) < qint64(engine->duration())) {
        engine->seek(*start);
        qInfo().noquote() << u"VelmoMovaPlayer: Resuming from %1s (after duration ready)"_s.arg(qint64(*start));
    }
}

void VelmoMovaPlayerScreen::_handleBuffering(bool buffering)
{
    // Stored before anything else, since the stall check in _connectEngine() compares against it
    // to tell a change from a repeat.
    _isBuffering = buffering;
    Q_EMIT stateChanged();
    _watchdog->handleBuffering(buffering);
}

// The tests run in order and the first match decides: a text with both "timed out" and "seek" is
// logged as a network error. What matches none of them is shown to the user. The audio tests are
// case-sensitive, the later ones are not.
void VelmoMovaPlayerScreen::_handleError(const QString &rawText)
{
    // libmpv's messages may quote the stream's address, password and all.
    const QString text = RedactedUrl::inText(rawText);
    _log(u"Player error: %1"_s.arg(text));
    if (text.contains(u"audio device") || text.contains(u"no sound"))
        _log(u"Audio device error - continuing without sound (simulator limitation)"_s);
    else if (_isRecoverableError(text))
        _log(u"Suppressing recoverable network error"_s);
    else if (text.toLower().contains(u"seek"))
        _log(u"Suppressing seek error on live stream"_s);
    else
        _errorNotice->show(u"Playback error: %1"_s.arg(text));
}

void VelmoMovaPlayerScreen::_saveProgress()
{
    if (_session)
        _session->saveProgress();
}

void VelmoMovaPlayerScreen::_log(const QString &message)
{
    _logger.write(message);
}

// Controls brought up by a tap start the countdown even while paused, unlike those brought up by
// pointerMoved(). Hiding them cancels the countdown, which has nothing left to do.
void VelmoMovaPlayerScreen::videoTapped()
{
    _showControls = !_showControls;
    Q_EMIT stateChanged();
    if (_showControls)
        _startHideControlsTimer();
    else if (_hideControlsTimer)
        _hideControlsTimer->cancel();
}

void VelmoMovaPlayerScreen::pointerMoved(QPointF at)
{
    // _pointer is empty until the first event, and an empty optional equals no point, so the first
    // position always counts as a move.
    if (_pointer == at)
        return;
    _pointer = at;
    if (!_showControls) {
        _showControls = true;
        Q_EMIT stateChanged();
    }
    if (_session && _session->isPlaying())
        _startHideControlsTimer();
}

void VelmoMovaPlayerScreen::_startHideControlsTimer()
{
    // There is no timer before start() and none after the hand-over; controls shown then stay
    // until something else hides them.
    if (!_hideControlsTimer)
        return;
    _hideControlsTimer->start(hideControlsDelay, [this] {
        _showControls = false;
        Q_EMIT stateChanged();
    });
}

void VelmoMovaPlayerScreen::togglePlay()
{
    if (!_session)
        return;
    // The state is read before toggling and picks the branch. Pausing cancels the countdown so
    // that the controls stay up while paused; playing returns to full screen and starts the
    // countdown.
    if (_session->isPlaying()) {
        _session->togglePlay();
        if (_hideControlsTimer)
            _hideControlsTimer->cancel();
        _showControls = true;
        Q_EMIT stateChanged();
        return;
    }
    _session->togglePlay();
    _ensureFullscreenForPlayback();
    _showControls = true;
    Q_EMIT stateChanged();
    _startHideControlsTimer();
}

void VelmoMovaPlayerScreen::seekRelative(double seconds)
{
    if (_session)
        _session->seekRelative(seconds);
}

void VelmoMovaPlayerScreen::seekToFraction(double value)
{
    if (_session)
        _session->seekToFraction(value);
}

// An id that is not in the list is ignored. The current track is not set here: it follows when the
// engine reports trackChanged.
void VelmoMovaPlayerScreen::selectAudioTrack(const QString &id)
{
    if (!engine())
        return;
    for (const PlaybackTrack &track : std::as_const(_audioTracks)) {
        if (track.id == id)
            return engine()->setAudioTrack(track);
    }
}

void VelmoMovaPlayerScreen::selectSubtitleTrack(const QString &id)
{
    if (!engine())
        return;
    for (const PlaybackTrack &track : std::as_const(_subtitleTracks)) {
        if (track.id == id)
            return engine()->setSubtitleTrack(track);
    }
    // The "Off" row.
    if (id == u"no")
        engine()->setSubtitleTrack(PlaybackTrack::none());
}

void VelmoMovaPlayerScreen::toggleFullscreen()
{
    if (_isFullscreen)
        _exitFullscreen();
    else
        _enterFullscreen();
}

void VelmoMovaPlayerScreen::exitFullscreen()
{
    if (_isFullscreen)
        _exitFullscreen();
}

void VelmoMovaPlayerScreen::_enterFullscreen()
{
    if (_session)
        _session->enterFullScreen();
    _isFullscreen = true;
    Q_EMIT stateChanged();
}

void VelmoMovaPlayerScreen::_exitFullscreen()
{
    // The session is optional, but the flag and the signal are not: toggleFullscreen() and
    // _ensureFullscreenForPlayback() go by the flag alone.
    if (_session)
        _session->leaveFullScreen();
    _isFullscreen = false;
    Q_EMIT stateChanged();
}

void VelmoMovaPlayerScreen::_ensureFullscreenForPlayback()
{
    if (!_isFullscreen)
        _enterFullscreen();
}

void VelmoMovaPlayerScreen::toggleMute()
{
    // Without an engine the flag must not flip, or the view would show a mute that was never
    // applied.
    if (!engine())
        return;
    _muted = !_muted;
    engine()->setProperty(QByteArrayLiteral("mute"), _muted ? QByteArrayLiteral("yes") : QByteArrayLiteral("no"));
    Q_EMIT stateChanged();
}

void VelmoMovaPlayerScreen::leave()
{
    if (!engine())
        return;
    // Saved before stop(), while the file is still open at the position to remember. The session
    // itself stays until the destructor or a hand-over.
    _saveProgress();
    engine()->stop();
}

// Hands over in a fixed order: save, silence this screen's own callbacks, cut the signals, move
// the session out, leave full screen, pass it on, and ask to be closed.
void VelmoMovaPlayerScreen::minimizeToMiniPlayer()
{
    if (!_session)
        return;
    _saveProgress();
    // The re-open actions would otherwise still act on an engine that now belongs to the mini
    // player, and on this screen after it has closed.
    if (_watchdog)
        _watchdog->cancel();
    _watchdog.reset();
    _hideControlsTimer.reset();
    _progressTimer.reset();
    // The engine's signals now concern the mini player only.
    _session->engine()->disconnect(this);
    _session->disconnect(this);
    const bool wasFullscreen = _isFullscreen;
    // Moved out before videoOutputChanged, so that videoOutput() already answers null. A VideoSlot
    // bound to it then parks the video item hidden in the window before the mini player's slot
    // takes it.
    std::unique_ptr<PlayerSession> session = std::move(_session);
    Q_EMIT videoOutputChanged();
    if (wasFullscreen) {
        // Called on the local pointer because _exitFullscreen() would find _session empty and
        // change the flag alone.
        session->leaveFullScreen();
        _isFullscreen = false;
        Q_EMIT stateChanged();
    }
    _services->miniPlayer()->show(std::move(session));
    // Emitted last, as the view may close the page in response; no member is touched after it.
    Q_EMIT closeRequested();
}

void VelmoMovaPlayerScreen::setTitle(const QString &title)
{
    if (title == _title)
        return;
    _title = title;
    Q_EMIT titleChanged();
}

void VelmoMovaPlayerScreen::setUrl(const QString &url)
{
    // Equal values are dropped without a signal, which keeps property bindings from running again
    // for nothing. The other setters do the same.
    if (url == _url)
        return;
    _url = url;
    Q_EMIT urlChanged();
}

void VelmoMovaPlayerScreen::setLogoUrl(const QString &logoUrl)
{
    if (logoUrl == _logoUrl)
        return;
    _logoUrl = logoUrl;
    Q_EMIT logoUrlChanged();
}

void VelmoMovaPlayerScreen::setStartPositionMs(qint64 milliseconds)
{
    if (milliseconds == _startPositionMs)
        return;
    _startPositionMs = milliseconds;
    Q_EMIT startPositionMsChanged();
}

double VelmoMovaPlayerScreen::sliderValue() const
{
    return _session ? _session->sliderValue() : 0.0;
}

QString VelmoMovaPlayerScreen::elapsedText() const
{
    // Without a session the labels show a formatted zero instead of going blank.
    return _session ? _session->elapsedText() : PlayerPositions::formatDuration(0.0);
}

QString VelmoMovaPlayerScreen::remainingText() const
{
    return _session ? _session->remainingText() : PlayerPositions::formatRemaining(0.0, 0.0);
}

QString VelmoMovaPlayerScreen::subtitleText() const
{
    return _session ? _session->subtitleText() : QString();
}

QVariantList VelmoMovaPlayerScreen::audioTracks() const
{
    QVariantList rows;
    for (const PlaybackTrack &track : _audioTracks)
        rows.append(trackRow(track.id, PlayerPositions::trackLabel(track), PlayerPositions::trackDetail(track)));
    return rows;
}

// No subtitle tracks means no rows at all, not a lone "Off". Otherwise "Off" comes first, so two
// tracks give three rows; its id "no" is the one selectSubtitleTrack() turns into no track.
QVariantList VelmoMovaPlayerScreen::subtitleTracks() const
{
    QVariantList rows;
    if (_subtitleTracks.isEmpty())
        return rows;
    rows.append(trackRow(u"no"_s, u"Off"_s, {}));
    for (const PlaybackTrack &track : _subtitleTracks)
        rows.append(trackRow(track.id, PlayerPositions::trackLabel(track), {}));
    return rows;
}

QQuickItem *VelmoMovaPlayerScreen::videoOutput() const
{
    // The item stays the session's; null tells the view that there is no picture to place.
    return _session ? _session->videoOutput() : nullptr;
}
