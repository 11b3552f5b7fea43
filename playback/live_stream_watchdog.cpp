/*
 * Turns buffering reports into timers: a live stall arms the check timer, and a report that
 * buffering ended cancels it and arms the stable-playback timer. When the check fires during a
 * stall, _attemptBufferRecovery() re-opens the stream, warns the user or skips. _recoveryAttempts
 * ties these together: it sets the next delay and the limit, and only the stable-playback timer
 * clears it.
 */
#include "live_stream_watchdog.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {
constexpr auto baseCheckDelay = 15s;
constexpr auto stablePeriod = 30s;
constexpr auto recoveryCooldown = 8s;
}

LiveStreamWatchdog::LiveStreamWatchdog(PlayerClock &clock, bool isLiveStream, Actions actions)
    : _clock(clock)
    , _isLiveStream(isLiveStream)
    , _actions(std::move(actions))
    , _bufferCheckTimer(clock.makeTimer())
    , _stablePlaybackTimer(clock.makeTimer())
{
}

void LiveStreamWatchdog::handleBuffering(bool buffering)
{
    _isBuffering = buffering;
    if (buffering && _isLiveStream) {
        // A stall breaks the run of playback, so a timer begun before it must not reset the count.
        _stablePlaybackTimer->cancel();
        _scheduleBufferCheck();
        return;
    }
    _bufferCheckTimer->cancel();
    _recoveryInProgress = false;
    if (!buffering)
        _scheduleStablePlaybackReset();
}

// The count and the buffering flag stay as they are, and a later report would start the timers
// again.
void LiveStreamWatchdog::cancel()
{
    _bufferCheckTimer->cancel();
    _stablePlaybackTimer->cancel();
}

void LiveStreamWatchdog::_scheduleBufferCheck()
{
    // Each buffering report on a live stream restarts the wait, so the delay runs from the latest
    // one.
    _bufferCheckTimer->cancel();
    const int attempt = _recoveryAttempts + 1;
    // The clamp holds the factor at 3, so attempts #4 to #6 wait 45 s like #3.
    const auto delay = baseCheckDelay * std::clamp(attempt, 1, 3);
    _actions.log(QStringLiteral("Buffering detected. scheduling recovery attempt #%1 in %2s")
                     .arg(attempt)
                     .arg(std::chrono::duration_cast<std::chrono::seconds>(delay).count()));
    _bufferCheckTimer->start(delay, [this] {
        if (_isBuffering)
            _attemptBufferRecovery();
    });
}

void LiveStreamWatchdog::_scheduleStablePlaybackReset()
{
    _stablePlaybackTimer->cancel();
    _stablePlaybackTimer->start(stablePeriod, [this] {
        if (!_isBuffering && _recoveryAttempts > 0) {
            _actions.log(QStringLiteral("Stable playback for 30s - resetting recovery attempts"));
            _recoveryAttempts = 0;
        }
    });
}

void LiveStreamWatchdog::_attemptBufferRecovery()
{
    if (!_isLiveStream) {
        _actions.log(QStringLiteral("Buffer recovery requested but stream is VOD. Resuming playback."));
        _actions.resume();
        return;
    }
    if (_recoveryInProgress) {
        _actions.log(QStringLiteral("Recovery already in progress, skipping"));
        return;
    }
    // Five re-opens pass; the check after the fifth warns instead, and another is armed only by a
    // new buffering report.
    if (_recoveryAttempts >= maxRecoveryAttempts) {
        _actions.log(QStringLiteral("Max recovery attempts reached. Showing error to user."));
        _actions.warnUnstable();
        return;
    }
    const PlayerClock::TimePoint now = _clock.now();
    if (_lastRecoveryAttempt && now - *_lastRecoveryAttempt < recoveryCooldown) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - *_lastRecoveryAttempt);
        _actions.log(QStringLiteral("Recovery cooldown active (%1s remaining)").arg((recoveryCooldown - elapsed).count()));
        return;
    }
    _recoveryInProgress = true;
    // Counted before reopen(), as the buffering report it raises reads the count: after the first
    // re-open the next check is #2, in 30 s.
    ++_recoveryAttempts;
    _lastRecoveryAttempt = now;
    _actions.log(QStringLiteral("Attempting recovery #%1 (force=false)").arg(_recoveryAttempts));
    // Re-opening reports buffering again at once, which schedules the next check; the flag only
    // keeps a recovery from starting inside another one.
    _actions.reopen();
    _recoveryInProgress = false;
}
