/*
 * Holds at most one PlayerSession and presents it as the mini player. show() takes ownership of a
 * session, and hide() saves its progress and destroys it; in between, the controls and readouts
 * forward to it. The changed signal covers visibility and expansion, playbackChanged the playback
 * itself. Without a session, play and seek calls do nothing and the readouts give zero or empty
 * text.
 */
#include "velmo_mini_player.h"

#include "player_positions.h"

#include <QCoreApplication>

MiniPlayerController::MiniPlayerController(QObject *parent)
    : QObject(parent)
{
    // What the mini player plays must not outlive the program's own teardown: quitting saves the
    // progress and ends the session while everything it uses is still there.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &MiniPlayerController::hide);
}

MiniPlayerController::~MiniPlayerController()
{
    // Does nothing if hide() has already run, for example on quitting; otherwise this is the last
    // save before the session goes with its unique_ptr.
    _saveProgress();
}

void MiniPlayerController::show(std::unique_ptr<PlayerSession> session)
{
    // The earlier session is saved and ended before the new one moves in. Listeners get an extra
    // round of signals with the player hidden.
    if (_session)
        hide();
    _session = std::move(session);
    if (_session) {
        // The unique_ptr must be the only owner: a QObject parent left in place would delete the
        // session too.
        _session->setParent(nullptr);
        connect(_session.get(), &PlayerSession::playbackChanged, this, &MiniPlayerController::playbackChanged);
        connect(_session.get(), &PlayerSession::saveFailed, this, &MiniPlayerController::noticeRequested);
        _session->takeMediaKeys();
    }
    _isVisible = true;
    _isExpanded = false;
    Q_EMIT changed();
    Q_EMIT playbackChanged();
}

void MiniPlayerController::hide()
{
    // Saving needs the live engine, so it comes before the reset. The signals come last, when
    // listeners already find no session.
    _saveProgress();
    _session.reset();
    _isVisible = false;
    _isExpanded = false;
    Q_EMIT changed();
    Q_EMIT playbackChanged();
}

void MiniPlayerController::togglePlay()
{
    if (!_session)
        return;
    _session->togglePlay();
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
    if (_session)
        _session->seekRelative(seconds);
}

void MiniPlayerController::seekToFraction(double value)
{
    if (_session)
        _session->seekToFraction(value);
}

void MiniPlayerController::expandToFullScreen(QQuickWindow *window)
{
    expand();
    if (_session) {
        // The window is set first because enterFullScreen() acts on the one the session holds.
        _session->setWindow(window);
        _session->enterFullScreen();
    }
}

void MiniPlayerController::minimizeFromFullScreen(QQuickWindow *window)
{
    minimize();
    if (_session) {
        _session->setWindow(window);
        _session->leaveFullScreen();
    }
}

double MiniPlayerController::progress() const
{
    // Under 1 ms counts as no duration, the same limit sliderValue() applies.
    if (!_session || !_session->engine() || _session->engine()->duration() < 0.001)
        return 0.0;
    return _session->sliderValue();
}

QString MiniPlayerController::elapsedText() const
{
    return _session ? _session->elapsedText() : PlayerPositions::formatDuration(0.0);
}

QString MiniPlayerController::remainingText() const
{
    return _session ? _session->remainingText() : PlayerPositions::formatRemaining(0.0, 0.0);
}

QString MiniPlayerController::subtitleText() const
{
    return _session ? _session->subtitleText() : QString();
}

void MiniPlayerController::_saveProgress()
{
    if (_session)
        _session->saveProgress();
}
