#include "velmo_mova_player_screen.h"

#include "buffer_profile.h"
#include "mpris_bridge.h"
#include "playback_video_output.h"
#include "player_positions.h"
#include "player_progress.h"
#include "velmo_mini_player.h"
#include "velmo_watch_history_service.h"

#include "wake_lock.h"
#include "system_ui_mode.h"
#include "timed_notice.h"
#include "tv_platform_service.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QGuiApplication>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr auto hideControlsDelay = 3s;
constexpr auto progressInterval = 10s;
constexpr auto videoOutputWait = 5s;
constexpr int unstableNoticeMs = 3000;

QVariantMap trackRow(const QString &id, const QString &label, const QString &detail)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("label"), label}, {QStringLiteral("detail"), detail}};
}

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
        if (_engine && !_handedToMiniPlayer && (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden))
            _engine->pause();
    });
}

VelmoMovaPlayerScreen::~VelmoMovaPlayerScreen()
{
    if (_watchdog)
        _watchdog->cancel();
    _hideControlsTimer.reset();
    _progressTimer.reset();
    if (!_handedToMiniPlayer) {
        _saveProgress();
        _disposeEngine();
        MiniPlayerController::instance().reclaimDesktopControls();
        WakeLock::instance().disable();
        SystemUiMode::setEdgeToEdge(_window);
        TVPlatformService::instance().setOrientationForScreen();
    }
}

void VelmoMovaPlayerScreen::start(QQuickWindow *window)
{
    if (_started)
        return;
    _started = true;
    _window = window;
    _hideControlsTimer = _clock->makeTimer();
    _progressTimer = _clock->makeTimer();
    _isLiveStream = _detectLiveStream(_url);
    Q_EMIT stateChanged();
    _log(QStringLiteral("Initializing player. isLive=%1 source=%2").arg(_isLiveStream ? u"true" : u"false", _url));
    _initPlayer();
}

void VelmoMovaPlayerScreen::firstFrameDrawn()
{
    _enterFullscreen();
}

bool VelmoMovaPlayerScreen::_detectLiveStream(const QString &url)
{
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
    const QPointer<VelmoMovaPlayerScreen> self(this);
    auto *engine = new PlaybackEngine({}, this);
    if (!engine->isValid()) {
        delete engine;
        _log(QStringLiteral("Initialization error: libmpv could not be started\n(no stack trace)"));
        _isLoading = false;
        _showControls = false;
        Q_EMIT stateChanged();
        Q_EMIT initialized();
        co_return;
    }
    _engine = engine;
    if (_window) {
        _videoOutput = new PlaybackVideoOutput(engine);
        _videoOutput->setParent(this);
        Q_EMIT videoOutputChanged();
        const bool attached = co_await _waitForVideoOutput();
        if (!self || !_engine)
            co_return;
        if (!attached)
            _log(QStringLiteral("Video output not ready; playing without picture"));
    }

    _log(QStringLiteral("_isLiveStream=%1, configuring buffer...").arg(_isLiveStream ? u"true" : u"false"));
    BufferProfile::apply(*engine, _isLiveStream ? BufferProfile::Kind::Live : BufferProfile::Kind::OnDemand,
                         [this](const QString &line) { _log(line); });

    connect(engine, &PlaybackEngine::playingChanged, this, [this](bool playing) {
        // The display stays awake whenever the video plays, however it was paused or resumed
        // (the end of the film, the desktop's media keys).
        if (!_isLoading) {
            if (playing)
                WakeLock::instance().enable();
            else
                WakeLock::instance().disable();
        }
        Q_EMIT playbackChanged();
        _log(QStringLiteral("Playing state changed: %1").arg(playing ? u"true" : u"false"));
    });
    connect(engine, &PlaybackEngine::positionChanged, this, &VelmoMovaPlayerScreen::playbackChanged);
    connect(engine, &PlaybackEngine::durationChanged, this, &VelmoMovaPlayerScreen::playbackChanged);
    connect(engine, &PlaybackEngine::subtitleTextChanged, this, &VelmoMovaPlayerScreen::playbackChanged);
    connect(engine, &PlaybackEngine::bufferingChanged, this, &VelmoMovaPlayerScreen::_handleBuffering);
    connect(engine, &PlaybackEngine::tracksChanged, this, [this] {
        _audioTracks = _engine->audioTracks();
        _subtitleTracks = _engine->subtitleTracks();
        Q_EMIT tracksChanged();
    });
    connect(engine, &PlaybackEngine::trackChanged, this, [this] {
        _currentAudioTrack = _engine->currentAudioTrack();
        _currentSubtitleTrack = _engine->currentSubtitleTrack();
        Q_EMIT tracksChanged();
    });
    connect(engine, &PlaybackEngine::error, this, &VelmoMovaPlayerScreen::_handleError);
    _watchdog = std::make_unique<LiveStreamWatchdog>(
        *_clock, _isLiveStream,
        LiveStreamWatchdog::Actions{
            [this] {
                _engine->stop();
                _engine->open(_url);
                _engine->play();
            },
            [this] { _engine->play(); },
            [this] { _notice->show(QStringLiteral("Network is unstable. Please check your connection."), unstableNoticeMs); },
            [this](const QString &line) { _log(line); }});
    MprisBridge::instance().follow(engine, _title, _logoUrl);

    _log(QStringLiteral("Opening media…"));
    engine->open(_url);
    co_await QCoro::sleepFor(500ms);
    if (!self || !_engine)
        co_return;

    _selectAudioTrack();
    _engine->play();
    co_await _resume();
    if (!self || !_engine)
        co_return;
    _ensureFullscreenForPlayback();
    WakeLock::instance().enable();
    _progressTimer->start(progressInterval, [this] { _saveProgress(); }, true);
    _isLoading = false;
    _showControls = true;
    Q_EMIT stateChanged();
    _startHideControlsTimer();
    _log(QStringLiteral("Player initialization complete"));
    Q_EMIT initialized();
}

QCoro::Task<bool> VelmoMovaPlayerScreen::_waitForVideoOutput()
{
    // The render context is made on the render thread with the first frame of the item; until
    // then libmpv cannot open media with video. A window that never renders (no GL) still plays.
    const QPointer<VelmoMovaPlayerScreen> self(this);
    const auto deadline = std::chrono::steady_clock::now() + videoOutputWait;
    while (self && _engine && !_engine->hasVideoOutput() && std::chrono::steady_clock::now() < deadline)
        co_await QCoro::sleepFor(20ms);
    co_return self && _engine && _engine->hasVideoOutput();
}

void VelmoMovaPlayerScreen::_selectAudioTrack()
{
    const PlaybackTrackList &tracks = _engine->audioTracks();
    qInfo().noquote() << QStringLiteral("VelmoMovaPlayer: Available audio tracks: %1").arg(tracks.size());
    for (const PlaybackTrack &track : tracks)
        qInfo().noquote() << QStringLiteral("  Audio track: %1 - %2 (%3)")
                                 .arg(track.id, optionalText(track.title, "untitled"), optionalText(track.language, "unknown"));
    if (tracks.isEmpty())
        return;
    const auto real = std::find_if(tracks.cbegin(), tracks.cend(),
                                   [](const PlaybackTrack &track) { return track.id != u"no" && track.id != u"auto"; });
    const PlaybackTrack chosen = real != tracks.cend() ? *real : PlaybackTrack::automatic();
    _engine->setAudioTrack(chosen);
    qInfo().noquote() << QStringLiteral("VelmoMovaPlayer: Selected audio track: %1").arg(chosen.id);
}

QCoro::Task<void> VelmoMovaPlayerScreen::_resume()
{
    if (_hasResumed)
        co_return;
    std::optional<double> start;
    if (_startPositionMs >= 0)
        start = double(_startPositionMs) / 1000.0;
    else if (const auto stored = WatchHistoryService::instance().getPosition(_url))
        start = double(stored->count()) / 1000.0;
    if (!start || *start < 1.0)
        co_return;
    _hasResumed = true;
    const QPointer<VelmoMovaPlayerScreen> self(this);
    co_await QCoro::sleepFor(500ms);
    if (!self || !_engine)
        co_return;
    if (_engine->duration() < 1.0) {
        // Not waited for: start-up goes on while the stream finds its length.
        _resumeWhenDurationKnown(*start);
        co_return;
    }
    _engine->seek(*start);
    qInfo().noquote() << QStringLiteral("VelmoMovaPlayer: Resuming from %1s").arg(qint64(*start));
}

QCoro::Task<void> VelmoMovaPlayerScreen::_resumeWhenDurationKnown(double start)
{
    const QPointer<VelmoMovaPlayerScreen> self(this);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (self && _engine && _engine->duration() < 1.0 && std::chrono::steady_clock::now() < deadline)
        co_await QCoro::sleepFor(100ms);
    if (!self)
        co_return;
    if (!_engine || _engine->duration() < 1.0) {
        qInfo().noquote() << QStringLiteral("VelmoMovaPlayer: Could not resume - duration not available: %1")
                                 .arg(_engine ? u"timed out after 10 s"_qs : u"player closed"_qs);
        co_return;
    }
    if (qint64(start) < qint64(_engine->duration())) {
        _engine->seek(start);
        qInfo().noquote() << QStringLiteral("VelmoMovaPlayer: Resuming from %1s (after duration ready)").arg(qint64(start));
    }
}

void VelmoMovaPlayerScreen::_handleBuffering(bool buffering)
{
    _isBuffering = buffering;
    Q_EMIT stateChanged();
    _watchdog->handleBuffering(buffering);
}

void VelmoMovaPlayerScreen::_handleError(const QString &text)
{
    _log(QStringLiteral("Player error: %1").arg(text));
    if (text.contains(u"audio device") || text.contains(u"no sound"))
        _log(QStringLiteral("Audio device error - continuing without sound (simulator limitation)"));
    else if (_isRecoverableError(text))
        _log(QStringLiteral("Suppressing recoverable network error"));
    else if (text.toLower().contains(u"seek"))
        _log(QStringLiteral("Suppressing seek error on live stream"));
    else
        _errorNotice->show(QStringLiteral("Playback error: %1").arg(text));
}

void VelmoMovaPlayerScreen::_saveProgress()
{
    if (_engine)
        PlayerProgress::save(*_engine, _title, _url, _logoUrl);
}

void VelmoMovaPlayerScreen::_disposeEngine()
{
    // The output first: its render context goes before the player it draws.
    delete _videoOutput.data();
    delete _engine.data();
}

void VelmoMovaPlayerScreen::_log(const QString &message)
{
    _logger.write(message);
}

void VelmoMovaPlayerScreen::videoTapped()
{
    _showControls = !_showControls;
    Q_EMIT stateChanged();
    if (_showControls)
        _startHideControlsTimer();
    else if (_hideControlsTimer)
        _hideControlsTimer->cancel();
}

void VelmoMovaPlayerScreen::_startHideControlsTimer()
{
    if (!_hideControlsTimer)
        return;
    _hideControlsTimer->start(hideControlsDelay, [this] {
        _showControls = false;
        Q_EMIT stateChanged();
    });
}

void VelmoMovaPlayerScreen::togglePlay()
{
    if (!_engine)
        return;
    if (_engine->isPlaying()) {
        _engine->pause();
        WakeLock::instance().disable();
        if (_hideControlsTimer)
            _hideControlsTimer->cancel();
        _showControls = true;
        Q_EMIT stateChanged();
        return;
    }
    _engine->play();
    WakeLock::instance().enable();
    _ensureFullscreenForPlayback();
    _showControls = true;
    Q_EMIT stateChanged();
    _startHideControlsTimer();
}

void VelmoMovaPlayerScreen::seekRelative(double seconds)
{
    if (_engine)
        _engine->seek(PlayerPositions::relativeTarget(_engine->position(), _engine->duration(), seconds));
}

void VelmoMovaPlayerScreen::seekToFraction(double value)
{
    if (!_engine)
        return;
    if (const auto target = PlayerPositions::sliderTarget(value, _engine->duration()))
        _engine->seek(*target);
}

void VelmoMovaPlayerScreen::selectAudioTrack(const QString &id)
{
    if (!_engine)
        return;
    for (const PlaybackTrack &track : std::as_const(_audioTracks)) {
        if (track.id == id)
            return _engine->setAudioTrack(track);
    }
}

void VelmoMovaPlayerScreen::selectSubtitleTrack(const QString &id)
{
    if (!_engine)
        return;
    for (const PlaybackTrack &track : std::as_const(_subtitleTracks)) {
        if (track.id == id)
            return _engine->setSubtitleTrack(track);
    }
    // The "Off" row.
    if (id == u"no")
        _engine->setSubtitleTrack(PlaybackTrack::none());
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
    SystemUiMode::setImmersive(_window);
    _isFullscreen = true;
    Q_EMIT stateChanged();
}

void VelmoMovaPlayerScreen::_exitFullscreen()
{
    SystemUiMode::setEdgeToEdge(_window);
    TVPlatformService::instance().setOrientationForScreen();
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
    if (!_engine)
        return;
    _muted = !_muted;
    _engine->setProperty(QByteArrayLiteral("mute"), _muted ? QByteArrayLiteral("yes") : QByteArrayLiteral("no"));
    Q_EMIT stateChanged();
}

void VelmoMovaPlayerScreen::leave()
{
    if (_handedToMiniPlayer || !_engine)
        return;
    _saveProgress();
    _engine->stop();
}

void VelmoMovaPlayerScreen::minimizeToMiniPlayer()
{
    if (_handedToMiniPlayer || !_engine)
        return;
    _saveProgress();
    _handedToMiniPlayer = true;
    if (_watchdog)
        _watchdog->cancel();
    _hideControlsTimer.reset();
    _progressTimer.reset();
    // The engine's signals now concern the mini player only.
    _engine->disconnect(this);
    PlaybackEngine *engine = _engine;
    QQuickItem *video = _videoOutput;
    _engine = nullptr;
    _videoOutput = nullptr;
    MiniPlayerController::instance().show(_logoUrl, engine, _url, _title, video);
    Q_EMIT videoOutputChanged();
    if (_isFullscreen)
        _exitFullscreen();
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
    return _engine ? PlayerPositions::sliderValue(_engine->position(), _engine->duration()) : 0.0;
}

QString VelmoMovaPlayerScreen::elapsedText() const
{
    return PlayerPositions::formatDuration(_engine ? _engine->position() : 0.0);
}

QString VelmoMovaPlayerScreen::remainingText() const
{
    return _engine ? PlayerPositions::formatRemaining(_engine->position(), _engine->duration())
                   : PlayerPositions::formatRemaining(0.0, 0.0);
}

QString VelmoMovaPlayerScreen::subtitleText() const
{
    return _engine ? _engine->subtitleText() : QString();
}

QVariantList VelmoMovaPlayerScreen::audioTracks() const
{
    QVariantList rows;
    for (const PlaybackTrack &track : _audioTracks)
        rows.append(trackRow(track.id, PlayerPositions::trackLabel(track), PlayerPositions::trackDetail(track)));
    return rows;
}

QVariantList VelmoMovaPlayerScreen::subtitleTracks() const
{
    QVariantList rows;
    if (_subtitleTracks.isEmpty())
        return rows;
    rows.append(trackRow(QStringLiteral("no"), QStringLiteral("Off"), {}));
    for (const PlaybackTrack &track : _subtitleTracks)
        rows.append(trackRow(track.id, PlayerPositions::trackLabel(track), {}));
    return rows;
}

QQuickItem *VelmoMovaPlayerScreen::videoOutput() const
{
    return _videoOutput;
}
