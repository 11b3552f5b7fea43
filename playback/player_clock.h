#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A timer of the player: fires its callback once after the delay, or every period when repeating.
// Starting it again replaces what was pending. Destroying it cancels it.
class PlayerTimer
{
public:
    virtual ~PlayerTimer() = default;
    virtual void start(std::chrono::milliseconds delay, std::function<void()> onTimeout, bool repeating = false) = 0;
    virtual void cancel() = 0;
};

// Where the player's timers and its notion of "now" come from. The stall checks wait 15 to 45
// seconds; tests drive them through a clock of their own instead of waiting.
class PlayerClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~PlayerClock() = default;
    [[nodiscard]] virtual TimePoint now() const = 0;
    [[nodiscard]] virtual std::unique_ptr<PlayerTimer> makeTimer() = 0;
};

// Real time, and QTimers on the calling thread.
class SystemPlayerClock : public PlayerClock
{
public:
    [[nodiscard]] TimePoint now() const override;
    [[nodiscard]] std::unique_ptr<PlayerTimer> makeTimer() override;
};
