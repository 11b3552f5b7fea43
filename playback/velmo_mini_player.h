#pragma once

#include "player_session.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The player that keeps going while the user browses: it takes over a running player session
// from the player screen (minimise) and owns it until it is closed. Shown by MiniPlayerOverlay as
// a bar at the bottom of every screen, or expanded over the whole window. One per application.
class MiniPlayerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per application, made with the playback services")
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
    explicit MiniPlayerController(QObject *parent = nullptr);
    ~MiniPlayerController() override;

    // Takes over a running session; one already shown ends first.
    void show(std::unique_ptr<PlayerSession> session);
    // Saves progress, ends the session, and empties the controller.
    Q_INVOKABLE void hide();
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void expand();
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void seekRelative(double seconds);
    Q_INVOKABLE void seekToFraction(double value);
    // The expanded player over the whole screen, and back.
    Q_INVOKABLE void expandToFullScreen(QQuickWindow *window);
    Q_INVOKABLE void minimizeFromFullScreen(QQuickWindow *window);

    [[nodiscard]] bool isVisible() const { return _isVisible; }
    [[nodiscard]] bool isExpanded() const { return _isExpanded; }
    [[nodiscard]] bool hasPlayer() const { return _session && _session->videoOutput(); }
    [[nodiscard]] QString title() const { return _session ? _session->media().title : QString(); }
    [[nodiscard]] QQuickItem *videoOutput() const { return _session ? _session->videoOutput() : nullptr; }
    [[nodiscard]] PlayerSession *session() const { return _session.get(); }
    [[nodiscard]] bool isPlaying() const { return _session && _session->isPlaying(); }
    [[nodiscard]] double progress() const;
    [[nodiscard]] QString elapsedText() const;
    [[nodiscard]] QString remainingText() const;
    [[nodiscard]] QString subtitleText() const;

Q_SIGNALS:
    void changed();
    void playbackChanged();
    // A message for the user (the session's progress could not be saved).
    void noticeRequested(const QString &text);

private:
    void _saveProgress();

    std::unique_ptr<PlayerSession> _session;
    bool _isVisible = false;
    bool _isExpanded = false;
};
