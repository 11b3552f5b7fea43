/*
 * Keeps the borrowed services as references and owns the terminator, the media-key bridge and the
 * mini player.
 */
#include "playback_services.h"

#include "mpv_terminator.h"

PlaybackServices::PlaybackServices(WatchHistoryService &history, WakeLock &wakeLock, MprisService &mpris,
                                   PlayerClock &clock, PlaybackEngine::OptionList mpvOptions, QObject *parent)
    : QObject(parent)
    , _history(history)
    , _wakeLock(wakeLock)
    , _clock(clock)
    , _mpvOptions(std::move(mpvOptions))
    , _terminator(std::make_shared<MpvTerminator>())
    , _mediaKeys(mpris)
{
}

// Members go in reverse order, so the mini player ends its session while the media-key bridge
// still exists.
PlaybackServices::~PlaybackServices() = default;
