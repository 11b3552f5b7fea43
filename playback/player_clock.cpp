/*
 * Gives the player real time and Qt timers: each timer wraps one QTimer, whose timeouts run the
 * callback last passed to start().
 */
#include "player_clock.h"

#include <QTimer>

namespace {

class SystemTimer : public PlayerTimer
{
public:
    SystemTimer()
    {
        // Qt's default coarse timers may be about 5% off.
        _timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_timer, &QTimer::timeout, &_timer, [this] {
            // The callback may restart or cancel this timer: call a copy.
            const std::function<void()> callback = _onTimeout;
            if (callback)
                callback();
        });
    }

    void start(std::chrono::milliseconds delay, std::function<void()> onTimeout, bool repeating) override
    {
        // Stored before the timer starts, replacing the earlier callback. cancel() leaves it
        // stored, so whatever it captures lives until the next start() or the timer's destruction.
        _onTimeout = std::move(onTimeout);
        _timer.setSingleShot(!repeating);
        _timer.start(delay);
    }
    void cancel() override { _timer.stop(); }

private:
    QTimer _timer;
    std::function<void()> _onTimeout;
};

} // namespace

PlayerClock::TimePoint SystemPlayerClock::now() const
{
    return std::chrono::steady_clock::now();
}

std::unique_ptr<PlayerTimer> SystemPlayerClock::makeTimer()
{
    return std::make_unique<SystemTimer>();
}
