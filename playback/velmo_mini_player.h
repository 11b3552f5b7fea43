#pragma once

#include "playback_engine.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

// The player that keeps going while the user browses: it takes over a running engine and its
// video output from the player screen (minimise) and owns both until it is closed. Shown by
// MiniPlayerOverlay as a bar at the bottom of every screen, or expanded over the whole window.
class MiniPlayerController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MiniPlayer)
    QML_SINGLETON
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY changed FINAL)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY changed FINAL)
    Q_PROPERTY(bool hasPlayer READ hasPlayer NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QQuickItem *videoOutput READ videoOutput NOTIFY changed FINAL)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playbackChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY playbackChanged FINAL)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY playbackChanged FINAL)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY playbackChanged FINAL)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY playbackChanged FINAL)

public:
    static MiniPlayerController &instance();
    static MiniPlayerController *create(QQmlEngine *, QJSEngine *);

    // Takes over `engine` and `videoOutput` (both become children of this controller).
    void show(const QString &logoUrl, PlaybackEngine *engine, const QString &url, const QString &title,
              QQuickItem *videoOutput);
    // Saves progress, disposes of the engine and its output, and empties the controller.
    Q_INVOKABLE void hide();
    // A player opened over the mini player has closed: the desktop's media controls (which follow
    // the newest player) go back to what the mini player plays.
    void reclaimDesktopControls();
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void expand();
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void seekRelative(double seconds);
    Q_INVOKABLE void seekToFraction(double value);
    // The expanded player over the whole screen (full screen and wake lock), and back.
    Q_INVOKABLE void expandToFullScreen(QQuickWindow *window);
    Q_INVOKABLE void minimizeFromFullScreen(QQuickWindow *window);

    [[nodiscard]] bool isVisible() const { return _isVisible; }
    [[nodiscard]] bool isExpanded() const { return _isExpanded; }
    [[nodiscard]] bool hasPlayer() const { return _engine && _videoOutput; }
    [[nodiscard]] QString title() const { return _title; }
    [[nodiscard]] QQuickItem *videoOutput() const { return _videoOutput; }
    [[nodiscard]] PlaybackEngine *engine() const { return _engine; }
    [[nodiscard]] bool isPlaying() const { return _engine && _engine->isPlaying(); }
    [[nodiscard]] double progress() const;
    [[nodiscard]] QString elapsedText() const;
    [[nodiscard]] QString remainingText() const;
    [[nodiscard]] QString subtitleText() const;

Q_SIGNALS:
    void changed();
    void playbackChanged();

private:
    MiniPlayerController();
    void _saveProgress();

    QPointer<PlaybackEngine> _engine;
    QPointer<QQuickItem> _videoOutput;
    QString _title;
    QString _logoUrl;
    QString _url;
    bool _isVisible = false;
    bool _isExpanded = false;
};
