#include "velmo_mini_player.h"

#include "mpris_bridge.h"
#include "player_positions.h"
#include "player_progress.h"

#include "wake_lock.h"
#include "system_ui_mode.h"
#include "tv_platform_service.h"

#include <QCoreApplication>
#include <QQmlEngine>


MiniPlayerController &MiniPlayerController::instance()
{
    static MiniPlayerController *controller = new MiniPlayerController;
    return *controller;
}

MiniPlayerController::MiniPlayerController()
{
    // The controller lives as long as the process; what it plays must not: quitting saves the
    // progress and ends libmpv before the program's own teardown.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &MiniPlayerController::hide);
}

MiniPlayerController *MiniPlayerController::create(QQmlEngine *, QJSEngine *)
{
    MiniPlayerController *controller = &instance();
    QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

void MiniPlayerController::show(const QString &logoUrl, PlaybackEngine *engine, const QString &url,
                                const QString &title, QQuickItem *videoOutput)
{
    if (_engine && _engine != engine)
        hide();
    _engine = engine;
    _videoOutput = videoOutput;
    if (engine) {
        engine->setParent(this);
        connect(engine, &PlaybackEngine::playingChanged, this, &MiniPlayerController::playbackChanged);
        connect(engine, &PlaybackEngine::positionChanged, this, &MiniPlayerController::playbackChanged);
        connect(engine, &PlaybackEngine::durationChanged, this, &MiniPlayerController::playbackChanged);
        connect(engine, &PlaybackEngine::subtitleTextChanged, this, &MiniPlayerController::playbackChanged);
        MprisBridge::instance().follow(engine, title, logoUrl);
    }
    if (videoOutput)
        videoOutput->setParent(this);
    _logoUrl = logoUrl;
    _url = url;
    _title = title;
    _isVisible = true;
    _isExpanded = false;
    Q_EMIT changed();
    Q_EMIT playbackChanged();
}

void MiniPlayerController::hide()
{
    _saveProgress();
    // The output first: its render context goes before the player it draws.
    delete _videoOutput.data();
    delete _engine.data();
    _title.clear();
    _logoUrl.clear();
    _url.clear();
    _isVisible = false;
    _isExpanded = false;
    Q_EMIT changed();
    Q_EMIT playbackChanged();
}

void MiniPlayerController::reclaimDesktopControls()
{
    if (_engine)
        MprisBridge::instance().follow(_engine, _title, _logoUrl);
}

void MiniPlayerController::togglePlay()
{
    if (!_engine)
        return;
    if (_engine->isPlaying())
        _engine->pause();
    else
        _engine->play();
    Q_EMIT playbackChanged();
}

void MiniPlayerController::expand()
{
    _isExpanded = true;
    Q_EMIT changed();
}

void MiniPlayerController::minimize()
{
    _isExpanded = false;
    Q_EMIT changed();
}

void MiniPlayerController::seekRelative(double seconds)
{
    if (_engine)
        _engine->seek(PlayerPositions::relativeTarget(_engine->position(), _engine->duration(), seconds));
}

void MiniPlayerController::seekToFraction(double value)
{
    if (!_engine)
        return;
    if (const auto target = PlayerPositions::sliderTarget(value, _engine->duration()))
        _engine->seek(*target);
}

void MiniPlayerController::expandToFullScreen(QQuickWindow *window)
{
    expand();
    SystemUiMode::setImmersive(window);
    WakeLock::instance().enable();
}

void MiniPlayerController::minimizeFromFullScreen(QQuickWindow *window)
{
    minimize();
    SystemUiMode::setEdgeToEdge(window);
    TVPlatformService::instance().setOrientationForScreen();
    WakeLock::instance().disable();
}

double MiniPlayerController::progress() const
{
    if (!_engine || _engine->duration() < 0.001)
        return 0.0;
    return PlayerPositions::sliderValue(_engine->position(), _engine->duration());
}

QString MiniPlayerController::elapsedText() const
{
    return PlayerPositions::formatDuration(_engine ? _engine->position() : 0.0);
}

QString MiniPlayerController::remainingText() const
{
    return _engine ? PlayerPositions::formatRemaining(_engine->position(), _engine->duration())
                   : PlayerPositions::formatRemaining(0.0, 0.0);
}

QString MiniPlayerController::subtitleText() const
{
    return _engine ? _engine->subtitleText() : QString();
}

void MiniPlayerController::_saveProgress()
{
    if (_engine && !_url.isEmpty() && !_title.isEmpty())
        PlayerProgress::save(*_engine, _title, _url, _logoUrl);
}
