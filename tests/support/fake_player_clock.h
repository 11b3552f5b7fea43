/*
 * Timers enter themselves in the clock's list of raw pointers when built and leave it when
 * destroyed, so the clock has to outlive them. advance() keeps picking the earliest active timer
 * due within the step, moves the time to its due point and fires it, until none is left. A
 * callback therefore reads its own due time from now(), and timers it starts or cancels count in
 * the next search.
 */
#pragma once

// A player clock whose time only moves when a test advances it; due timers fire in time order.

#include "player_clock.h"

#include <algorithm>
#include <memory>
#include <vector>

class FakePlayerClock : public PlayerClock
{
public:
    [[nodiscard]] TimePoint now() const override { return _now; }
    [[nodiscard]] std::unique_ptr<PlayerTimer> makeTimer() override;

    // Moves time forward by `step`, firing every timer that falls due on the way.
    void advance(std::chrono::milliseconds step);

private:
    class Timer;
    friend class Timer;

    TimePoint _now{};
    std::vector<Timer *> _timers;
};

class FakePlayerClock::Timer : public PlayerTimer
{
public:
    explicit Timer(FakePlayerClock &clock)
        : _clock(clock)
    {
        _clock._timers.push_back(this);
    }
    ~Timer() override { std::erase(_clock._timers, this); }

    void start(std::chrono::milliseconds delay, std::function<void()> onTimeout, bool repeating) override
    {
        _period = delay;
        _due = _clock._now + delay;
        _onTimeout = std::move(onTimeout);
        _repeating = repeating;
        _active = true;
    }
    void cancel() override { _active = false; }
    [[nodiscard]] bool isActive() const { return _active; }

    [[nodiscard]] TimePoint due() const { return _due; }
    void fire()
    {
        // Updated before the callback runs, so a callback that restarts or cancels this timer has
        // the last word.
        if (_repeating)
            _due += _period;
        else
            _active = false;
        // A copy, because start() called from inside the callback replaces `_onTimeout` while it
        // runs.
        const std::function<void()> callback = _onTimeout;
        callback();
    }

private:
    FakePlayerClock &_clock;
    std::function<void()> _onTimeout;
    std::chrono::milliseconds _period{};
    TimePoint _due{};
    bool _repeating = false;
    bool _active = false;
};

inline std::unique_ptr<PlayerTimer> FakePlayerClock::makeTimer()
{
    return std::make_unique<Timer>(*this);
}

inline void FakePlayerClock::advance(std::chrono::milliseconds step)
{
    const TimePoint end = _now + step;
    for (;;) {
        Timer *next = nullptr;
        // Searched afresh each round: a repeating 10 s timer fires at 10 and 20 in a step of 25 s.
        for (Timer *timer : _timers) {
            if (timer->isActive() && timer->due() <= end && (!next || timer->due() < next->due()))
                next = timer;
        }
        if (!next)
            break;
        _now = next->due();
        next->fire();
    }
    _now = end;
}
