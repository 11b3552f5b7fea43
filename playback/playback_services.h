#pragma once

#include "mpris_bridge.h"
#include "playback_engine.h"
#include "velmo_mini_player.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class MprisService;
class MpvTerminator;
class PlayerClock;
class WakeLock;
class WatchHistoryService;

// What every player works with: the watch history, the wake lock, the desktop's media keys, the
// clock of its timers, the libmpv options of this run, the terminator that ends libmpv players,
// and the one mini player. Made once by the application (or by a test, over services of its own)
// and handed to every player screen.
class PlaybackServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application at start-up")
    Q_PROPERTY(MiniPlayerController *miniPlayer READ miniPlayer CONSTANT FINAL)

public:
    // `mpvOptions` go to every engine (tests pass {"ao", "null"}).
    PlaybackServices(WatchHistoryService &history, WakeLock &wakeLock, MprisService &mpris, PlayerClock &clock,
                     PlaybackEngine::OptionList mpvOptions = {}, QObject *parent = nullptr);
    ~PlaybackServices() override;

    [[nodiscard]] WatchHistoryService &history() const { return _history; }
    [[nodiscard]] WakeLock &wakeLock() const { return _wakeLock; }
    [[nodiscard]] PlayerClock &clock() const { return _clock; }
    [[nodiscard]] MprisBridge &mediaKeys() { return _mediaKeys; }
    [[nodiscard]] const PlaybackEngine::OptionList &mpvOptions() const { return _mpvOptions; }
    [[nodiscard]] const std::shared_ptr<MpvTerminator> &terminator() const { return _terminator; }
    [[nodiscard]] MiniPlayerController *miniPlayer() { return &_miniPlayer; }

private:
    WatchHistoryService &_history;
    WakeLock &_wakeLock;
    PlayerClock &_clock;
    PlaybackEngine::OptionList _mpvOptions;
    std::shared_ptr<MpvTerminator> _terminator;
    MprisBridge _mediaKeys;
    MiniPlayerController _miniPlayer;
};
