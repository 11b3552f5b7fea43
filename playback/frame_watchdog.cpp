/*
 * Polls the player and measures how long the drawn-frame count has stood still while a picture is
 * due. check() alternates its two remedies, so a lasting stop brings a reinitialise after about 5
 * s, a re-open after 10 and a reinitialise again after 15.
 */
#include "frame_watchdog.h"

using namespace Qt::StringLiterals;

FrameWatchdog::FrameWatchdog(PlayerClock &clock, Actions actions)
    : _clock(clock)
    , _actions(std::move(actions))
    , _timer(clock.makeTimer())
    , _since(clock.now())
{
    _timer->start(checkInterval, [this] { check(); }, true);
}

void FrameWatchdog::check()
{
    const Reading reading = _actions.read();
    const PlayerClock::TimePoint now = _clock.now();
    const bool shouldDraw = reading.playing && !reading.buffering && reading.hasVideo && reading.cachedSeconds > 0.0;
    if (!shouldDraw || reading.framesDrawn != _lastFrames) {
        // Only a changed frame count clears the flag; a pause restarts the time but keeps the step
        // reached.
        if (reading.framesDrawn != _lastFrames)
            _videoReinitialised = false;
        _lastFrames = reading.framesDrawn;
        _since = now;
        return;
    }
    if (now - _since < stopLimit)
        return;
    // Gives the remedy chosen below its own full stopLimit to bring a frame.
    _since = now;
    if (!std::exchange(_videoReinitialised, true)) {
        _actions.log(u"No new frame for 5 s while playing with %1 s in the cache: reinitialising the video output"_s
                         .arg(reading.cachedSeconds, 0, 'f', 1));
        _actions.reinitialiseVideo();
        return;
    }
    _videoReinitialised = false;
    _actions.log(u"Still no new frame after reinitialising the video output: re-opening the stream"_s);
    _actions.reopen();
}
