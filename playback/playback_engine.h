#pragma once

#include "playback_track.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class MpvTerminator;
struct mpv_handle;
struct mpv_event;
struct mpv_event_property;
struct mpv_event_log_message;

// A thin layer over one libmpv player, used on the UI thread only.
//
// libmpv runs its own threads; its wakeup callback only posts a queued call to this object's
// thread, which then drains every pending libmpv event. Every value the engine reports is cached
// and its signal fires only when the value changes. Writes and commands are sent asynchronously
// (libmpv processes them in the order they were sent); failures are logged.
//
// The engine starts with video disabled (`vid` "no", `vo` "null"): files still play, which is
// what headless use and tests need. A video output (PlaybackVideoOutput) creates libmpv's render
// context on the render thread and then calls attachVideoOutput(); only from then on may media
// be opened with video (libmpv ends a file opened with `vo` "libmpv" and no render context).
class PlaybackEngine : public QObject
{
    Q_OBJECT

public:
    using OptionList = QList<QPair<QByteArray, QByteArray>>;

    // `extraOptions` are set as libmpv options before initialisation, before the engine's own
    // creation options (which win where both set the same property); tests and headless tools
    // pass e.g. {"ao", "null"} and {"ytdl", "no"}. The process must use the "C" numeric locale,
    // or libmpv refuses to start: the engine then logs it and does nothing (isValid() is false),
    // as it does when libmpv cannot be loaded (see libmpv.h).
    // With a `terminator` the libmpv player ends on the terminator's thread (see MpvTerminator);
    // without one, on the thread that lets go of it last.
    explicit PlaybackEngine(const OptionList &extraOptions = {}, QObject *parent = nullptr,
                            std::shared_ptr<MpvTerminator> terminator = {});
    // Silences and lets go of the libmpv player (see above); a drain call still queued for this
    // engine never runs. Signals are emitted while libmpv events are handled: a slot of one of
    // them that wants the engine gone uses deleteLater(), not delete.
    ~PlaybackEngine() override;

    [[nodiscard]] bool isValid() const { return _handle != nullptr; }

    // Shares the libmpv player with a video output: its render context must be freed before the
    // player is destroyed, and that happens on the render thread, possibly after this engine is
    // gone. The player is destroyed when the last holder lets go. Null when not valid.
    [[nodiscard]] std::shared_ptr<mpv_handle> sharedHandle() const { return _owner; }
    // Called by the video output once its render context exists: switches libmpv to drawing
    // through it (`vo` "libmpv", `hwdec` "auto", `vid` "auto").
    void attachVideoOutput();
    [[nodiscard]] bool hasVideoOutput() const { return _videoOutputAttached; }

    // Sets a libmpv property from its text form and waits for libmpv to take it; false with
    // `error` filled in when it refuses. (QObject's own setProperty stays reachable.)
    using QObject::setProperty;
    bool setProperty(const QByteArray &name, const QByteArray &value, QString *error = nullptr);
    // The current text form of a libmpv property, or a null string when it has none. Blocks
    // briefly on libmpv; meant for diagnostics and tests, not for polling state.
    [[nodiscard]] QString readProperty(const QByteArray &name) const;

    // Replaces whatever is playing with `url` (an HTTP(S) URL or a local path) and plays it, from
    // `startSeconds` on when given.
    void open(const QString &url, std::optional<double> startSeconds = std::nullopt);
    // Sets up the video chain (decoder and output) of the current file again.
    void reloadVideo();
    // Resumes; after the end of the file, starts over from the beginning.
    void play();
    void pause();
    // Unloads the file; the track lists and the selection return to their defaults.
    void stop();
    void seek(double seconds);
    void setAudioTrack(const PlaybackTrack &track);
    void setSubtitleTrack(const PlaybackTrack &track);

    [[nodiscard]] bool isPlaying() const { return _playing; }
    [[nodiscard]] double position() const { return _position; }
    [[nodiscard]] double duration() const { return _duration; } // 0 while unknown
    // Waiting for data: a file that has not shown its first frame yet, or a stall that has not
    // ended with playback moving on again. Our own pause is never buffering.
    [[nodiscard]] bool isBuffering() const { return _buffering; }
    // The current file has a video track (not just a cover picture).
    [[nodiscard]] bool hasVideo() const { return _hasVideo; }
    // How much of the stream ahead of the position the demuxer holds.
    [[nodiscard]] double cachedSeconds() const { return _cachedSeconds; }
    // The current file ended by itself, at its end or with an error (cleared by the next file, by
    // playing it again, and by stop()). A live stream that ends has lost its server.
    [[nodiscard]] bool hasEnded() const { return _ended; }
    [[nodiscard]] const PlaybackTrackList &audioTracks() const { return _audioTracks; }
    [[nodiscard]] const PlaybackTrackList &subtitleTracks() const { return _subtitleTracks; }
    [[nodiscard]] const PlaybackTrack &currentAudioTrack() const { return _currentAudioTrack; }
    [[nodiscard]] const PlaybackTrack &currentSubtitleTrack() const { return _currentSubtitleTrack; }
    [[nodiscard]] const QString &subtitleText() const { return _subtitleText; }
    // Opening the current file is over (see openFinished).
    [[nodiscard]] bool isOpenFinished() const { return _openFinished; }

Q_SIGNALS:
    void playingChanged(bool playing);
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void bufferingChanged(bool buffering);
    void endedChanged(bool ended);
    void tracksChanged(); // audioTracks() and/or subtitleTracks()
    void trackChanged();  // currentAudioTrack() and/or currentSubtitleTrack()
    void subtitleTextChanged(const QString &text);
    // An error reported by libmpv while opening or playing (one signal per log line).
    void error(const QString &text);
    // Opening the current file is over: it opened and its tracks are known (the track lists are up
    // to date when this comes), or it failed (its errors came before).
    void openFinished();
    void videoOutputAttached();

private:
    static void wakeup(void *context);
    void drainEvents();
    void handleEvent(const mpv_event &event);
    void handlePropertyChange(quint64 id, const mpv_event_property &property);
    void handleLogMessage(const mpv_event_log_message &message);
    void applyCreationOptions();
    void observeProperties();
    void readTrackList();

    void command(std::initializer_list<const char *> arguments);
    void setPropertyAsync(const char *name, const QByteArray &value);

    void setPlaying(bool playing);
    void setPosition(double seconds);
    void setDuration(double seconds);
    void setBuffering(bool buffering);
    void setEnded(bool ended);
    [[nodiscard]] bool isStallFlagged() const;
    void updateBuffering();
    void setTrackLists(PlaybackTrackList audio, PlaybackTrackList subtitles);
    void setSelection(const PlaybackTrack &audio, const PlaybackTrack &subtitle);
    void reachedEndOfFile();

    mpv_handle *_handle = nullptr;
    std::shared_ptr<mpv_handle> _owner;
    bool _videoOutputAttached = false;
    // Set by the wakeup callback (a libmpv thread), cleared by the drain: one queued call at a time.
    std::atomic<bool> _drainQueued{false};

    bool _playing = false;
    double _position = 0.0;
    double _duration = 0.0;
    bool _buffering = false;
    bool _hasVideo = false;
    double _cachedSeconds = 0.0;
    bool _ended = false;
    // Where the current stall began: playback has gone on once the position differs.
    double _stallPosition = 0.0;
    PlaybackTrackList _audioTracks{PlaybackTrack::automatic(), PlaybackTrack::none()};
    PlaybackTrackList _subtitleTracks{PlaybackTrack::automatic(), PlaybackTrack::none()};
    PlaybackTrack _currentAudioTrack = PlaybackTrack::automatic();
    PlaybackTrack _currentSubtitleTrack = PlaybackTrack::automatic();
    QString _subtitleText;

    // What libmpv last reported, to act on changes only.
    bool _coreIdle = true;
    bool _pausedForCache = false;
    bool _endOfFile = false;
    bool _underrun = false;
    // A hardware decoder failed to open for the current file (libmpv then decodes in software).
    bool _hardwareDecoderFailed = false;
    // A file is loaded (between the start and the end of a file).
    bool _fileLoaded = false;
    bool _openFinished = false;
    // From the start of a file until libmpv has begun to play it.
    bool _awaitingFirstFrame = false;
    // The application asked for the current pause: libmpv going idle then is not buffering.
    bool _pauseRequested = false;
};
