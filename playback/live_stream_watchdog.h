#pragma once

#include "player_clock.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Watches a player's buffering and re-opens a live stream that stays stalled.
//
// A stall on a live stream schedules a check 15 s after it begins (30 s, then 45 s for every
// later attempt); when the check finds the player still buffering, the stream is re-opened,
// which raises a new buffering report and so the next check. At most five re-opens are made, at
// least 8 s apart; after that every further stall only tells the user. Thirty seconds of unbroken
// playback reset the count. On-demand streams never re-open: their buffering only shows.
class LiveStreamWatchdog
{
public:
    struct Actions
    {
        std::function<void()> reopen;        // stop, open the stream again and play
        std::function<void()> resume;        // play (an on-demand stream asked to recover)
        std::function<void()> warnUnstable;  // tell the user the network is unstable
        std::function<void(const QString &)> log;
    };

    static constexpr int maxRecoveryAttempts = 5;

    LiveStreamWatchdog(PlayerClock &clock, bool isLiveStream, Actions actions);

    // Every buffering report of the player goes here.
    void handleBuffering(bool buffering);
    // Cancels both timers (the screen is going away).
    void cancel();

    [[nodiscard]] bool isBuffering() const { return _isBuffering; }
    [[nodiscard]] int recoveryAttempts() const { return _recoveryAttempts; }

private:
    void _scheduleBufferCheck();
    void _scheduleStablePlaybackReset();
    void _attemptBufferRecovery();

    PlayerClock &_clock;
    const bool _isLiveStream;
    Actions _actions;
    std::unique_ptr<PlayerTimer> _bufferCheckTimer;
    std::unique_ptr<PlayerTimer> _stablePlaybackTimer;
    bool _isBuffering = false;
    bool _recoveryInProgress = false;
    int _recoveryAttempts = 0;
    std::optional<PlayerClock::TimePoint> _lastRecoveryAttempt;
};
