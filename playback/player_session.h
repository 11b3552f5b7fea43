#pragma once

#include "frame_watchdog.h"
#include "playback_engine.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

#include <memory>

class PlaybackServices;
class PlaybackVideoOutput;

// One playback: a libmpv engine with its video output, and what goes with it wherever it is shown
// (the player screen, then perhaps the mini player, which takes the whole session over):
// - progress saved to the watch history;
// - the display kept awake exactly while the video plays;
// - the desktop's media keys, which follow the newest session;
// - full screen of the window it is shown in;
// - a watch on its picture: one that stops while the video plays is set up again (FrameWatchdog);
// - the arithmetic and texts of the controls.
// Destroying the session ends the playback: the video output goes first, then the engine (libmpv
// itself ends on the terminator's thread, never holding up the window).
class PlayerSession : public QObject
{
    Q_OBJECT

public:
    struct Media
    {
        QString title;
        QString url; // also the watch-history key
        QString logoUrl;
        bool live = false;
    };

    // Without a window (tests, headless tools) no video output is made.
    PlayerSession(PlaybackServices &services, Media media, QQuickWindow *window, QObject *parent = nullptr);
    ~PlayerSession() override;

    // False when libmpv could not be started; the session then has no engine.
    [[nodiscard]] bool isValid() const { return _engine != nullptr; }
    [[nodiscard]] PlaybackEngine *engine() const { return _engine; }
    [[nodiscard]] QQuickItem *videoOutput() const;
    [[nodiscard]] const Media &media() const { return _media; }
    [[nodiscard]] QQuickWindow *window() const { return _window; }
    // The mini player shows the session in its own place of the same window.
    void setWindow(QQuickWindow *window) { _window = window; }

    // Records where the engine is in the watch history, when its duration is known and longer
    // than 10 s. A save that fails (a full disk, a read-only data folder) is logged, and told once
    // per session through saveFailed; playback goes on.
    void saveProgress();

    // The desktop's media keys control this session from now on.
    void takeMediaKeys();

    void togglePlay();
    void seekRelative(double seconds);
    void seekToFraction(double value);
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] double sliderValue() const;
    [[nodiscard]] QString elapsedText() const;
    [[nodiscard]] QString remainingText() const;
    [[nodiscard]] QString subtitleText() const;

    // Full screen of the session's window, and back; ordinary screens' orientations after it.
    void enterFullScreen();
    void leaveFullScreen();

Q_SIGNALS:
    // Position, duration, playing or subtitle text changed.
    void playbackChanged();
    void saveFailed(const QString &message);

private:
    void followPlaying(bool playing);
    void reopenWherePlaying();

    PlaybackServices &_services;
    Media _media;
    QPointer<QQuickWindow> _window;
    PlaybackEngine *_engine = nullptr;
    PlaybackVideoOutput *_videoOutput = nullptr;
    std::unique_ptr<FrameWatchdog> _frameWatchdog;
    bool _saveFailureTold = false;
};
