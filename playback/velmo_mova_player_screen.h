#pragma once

#include "live_stream_watchdog.h"
#include "playback_services.h"
#include "player_log.h"
#include "player_session.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "timed_notice.h"

// The full-window player: one engine with its video output, live or on-demand buffering, audio
// auto-selection, resume, progress saved to the watch history every 10 s, re-opening of stalled
// live streams, the control overlay's state and operations, full screen, and the hand-over of
// the running engine to the mini player.
//
// The view sets the services, title, url and (optionally) logoUrl and startPositionMs, then calls
// start() with its window. Leaving by back calls leave() first, so that the sound ends before the
// page has gone. The engine and everything that goes with it live in one PlayerSession, which the
// mini player takes over on minimise.
class VelmoMovaPlayerScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaybackServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged FINAL)
    Q_PROPERTY(QString logoUrl READ logoUrl WRITE setLogoUrl NOTIFY logoUrlChanged FINAL)
    // Where to start, in milliseconds; negative: ask the watch history.
    Q_PROPERTY(qint64 startPositionMs READ startPositionMs WRITE setStartPositionMs NOTIFY startPositionMsChanged FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool showControls READ showControls NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isLiveStream READ isLiveStream NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isBuffering READ isBuffering NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool muted READ isMuted NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playbackChanged FINAL)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY playbackChanged FINAL)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY playbackChanged FINAL)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY playbackChanged FINAL)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY playbackChanged FINAL)
    // Rows of the track dialogs: maps with "id", "label" and "detail".
    Q_PROPERTY(QVariantList audioTracks READ audioTracks NOTIFY tracksChanged FINAL)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTracks NOTIFY tracksChanged FINAL)
    Q_PROPERTY(QString currentAudioTrackId READ currentAudioTrackId NOTIFY tracksChanged FINAL)
    Q_PROPERTY(QString currentSubtitleTrackId READ currentSubtitleTrackId NOTIFY tracksChanged FINAL)
    Q_PROPERTY(QQuickItem *videoOutput READ videoOutput NOTIFY videoOutputChanged FINAL)
    Q_PROPERTY(TimedNotice *notice READ notice CONSTANT FINAL)
    Q_PROPERTY(TimedNotice *errorNotice READ errorNotice CONSTANT FINAL)

public:
    explicit VelmoMovaPlayerScreen(QObject *parent = nullptr);
    ~VelmoMovaPlayerScreen() override;

    [[nodiscard]] PlaybackServices *services() const { return _services; }
    // Set once, before start(); the timers (3 s, 10 s, stall checks) run on its clock.
    void setServices(PlaybackServices *services);
    // Without a window (tests) no video output is made and nothing goes full screen.
    Q_INVOKABLE void start(QQuickWindow *window);
    // The view's first frame is on screen.
    Q_INVOKABLE void firstFrameDrawn();

    Q_INVOKABLE void videoTapped();
    // The mouse is at `at` over the video. When it moved, the controls show (and hide again
    // after a while of playing), as on every desktop player; the scene repeats hover events
    // where the mouse rests, which change nothing.
    Q_INVOKABLE void pointerMoved(QPointF at);
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void seekRelative(double seconds);
    Q_INVOKABLE void seekToFraction(double value);
    Q_INVOKABLE void selectAudioTrack(const QString &id);
    Q_INVOKABLE void selectSubtitleTrack(const QString &id);
    Q_INVOKABLE void toggleFullscreen();
    Q_INVOKABLE void exitFullscreen();
    Q_INVOKABLE void toggleMute();
    // Back navigation: saves progress and stops the sound at once (unless handed over).
    Q_INVOKABLE void leave();
    // Gives the running engine to the mini player and asks the view to close.
    Q_INVOKABLE void minimizeToMiniPlayer();

    [[nodiscard]] QString title() const { return _title; }
    void setTitle(const QString &title);
    [[nodiscard]] QString url() const { return _url; }
    void setUrl(const QString &url);
    [[nodiscard]] QString logoUrl() const { return _logoUrl; }
    void setLogoUrl(const QString &logoUrl);
    [[nodiscard]] qint64 startPositionMs() const { return _startPositionMs; }
    void setStartPositionMs(qint64 milliseconds);

    [[nodiscard]] bool isLoading() const { return _isLoading; }
    [[nodiscard]] bool showControls() const { return _showControls; }
    [[nodiscard]] bool isFullscreen() const { return _isFullscreen; }
    [[nodiscard]] bool isLiveStream() const { return _isLiveStream; }
    [[nodiscard]] bool isBuffering() const { return _isBuffering; }
    [[nodiscard]] bool isMuted() const { return _muted; }
    [[nodiscard]] bool isPlaying() const { return _session && _session->isPlaying(); }
    [[nodiscard]] double sliderValue() const;
    [[nodiscard]] QString elapsedText() const;
    [[nodiscard]] QString remainingText() const;
    [[nodiscard]] QString subtitleText() const;
    [[nodiscard]] QVariantList audioTracks() const;
    [[nodiscard]] QVariantList subtitleTracks() const;
    [[nodiscard]] QString currentAudioTrackId() const { return _currentAudioTrack.id; }
    [[nodiscard]] QString currentSubtitleTrackId() const { return _currentSubtitleTrack.id; }
    [[nodiscard]] QQuickItem *videoOutput() const;
    [[nodiscard]] TimedNotice *notice() const { return _notice; }
    [[nodiscard]] TimedNotice *errorNotice() const { return _errorNotice; }
    [[nodiscard]] PlaybackEngine *engine() const { return _session ? _session->engine() : nullptr; }
    [[nodiscard]] int recoveryAttempts() const { return _watchdog ? _watchdog->recoveryAttempts() : 0; }

    // Live or on-demand, judged from the address alone.
    [[nodiscard]] static bool _detectLiveStream(const QString &url);
    // Network trouble that the player rides out by itself.
    [[nodiscard]] static bool _isRecoverableError(const QString &text);

Q_SIGNALS:
    void servicesChanged();
    void titleChanged();
    void urlChanged();
    void logoUrlChanged();
    void startPositionMsChanged();
    void stateChanged();
    void playbackChanged();
    void tracksChanged();
    void videoOutputChanged();
    // The view closes the page (after the hand-over to the mini player).
    void closeRequested();
    // Start-up has ended (successfully or not).
    void initialized();

private:
    QCoro::Task<void> _initPlayer();
    void _connectEngine(PlaybackEngine &engine);
    void _selectAudioTrack();
    QCoro::Task<void> _resume();
    void _handleBuffering(bool buffering);
    void _handleError(const QString &text);
    void _saveProgress();
    void _startHideControlsTimer();
    void _enterFullscreen();
    void _exitFullscreen();
    void _ensureFullscreenForPlayback();
    void _log(const QString &message);

    QString _title;
    QString _url;
    QString _logoUrl;
    qint64 _startPositionMs = -1;

    PlaybackServices *_services = nullptr;
    PlayerLog _logger;
    QPointer<QQuickWindow> _window;
    std::unique_ptr<PlayerSession> _session;
    std::unique_ptr<LiveStreamWatchdog> _watchdog;
    std::unique_ptr<PlayerTimer> _hideControlsTimer;
    std::unique_ptr<PlayerTimer> _progressTimer;
    TimedNotice *_notice;
    TimedNotice *_errorNotice;

    bool _started = false;
    bool _isLoading = true;
    bool _showControls = true;
    std::optional<QPointF> _pointer;
    bool _isFullscreen = false;
    bool _hasResumed = false;
    bool _handedToMiniPlayer = false;
    bool _isLiveStream = false;
    bool _isBuffering = false;
    bool _muted = false;
    PlaybackTrackList _audioTracks;
    PlaybackTrackList _subtitleTracks;
    PlaybackTrack _currentAudioTrack = PlaybackTrack::automatic();
    PlaybackTrack _currentSubtitleTrack = PlaybackTrack::none();
};
