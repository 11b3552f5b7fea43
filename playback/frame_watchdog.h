#pragma once

#include "player_clock.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The last line of defence against a picture that stops. A player that plays, is not waiting for
// data, has data in its cache and draws no new frame for 5 s has its video output reinitialised;
// when that brings no frame within another 5 s its stream is re-opened (where it was), and so on.
// Each step is logged. Everything else (paused, buffering, no video, an empty cache) is not a
// stop and starts the count again.
class FrameWatchdog
{
public:
    struct Reading
    {
        bool playing = false;
        bool buffering = false;
        bool hasVideo = false;
        double cachedSeconds = 0.0;
        quint64 framesDrawn = 0;
    };
    struct Actions
    {
        std::function<Reading()> read;
        std::function<void()> reinitialiseVideo;
        std::function<void()> reopen;
        std::function<void(const QString &)> log;
    };

    static constexpr std::chrono::seconds checkInterval{1};
    static constexpr std::chrono::seconds stopLimit{5};

    // Checks every second from now on, until destroyed.
    FrameWatchdog(PlayerClock &clock, Actions actions);

private:
    void check();

    PlayerClock &_clock;
    Actions _actions;
    std::unique_ptr<PlayerTimer> _timer;
    quint64 _lastFrames = 0;
    PlayerClock::TimePoint _since;
    bool _videoReinitialised = false;
};
