#pragma once

// The services of the players over a temporary data folder, for tests of the player controllers
// without the rest of the application. Every player gets libmpv's null audio output (no sound
// device needed) and no youtube-dl hook.

#include "mpris_service.h"
#include "playback_services.h"
#include "player_clock.h"
#include "preference_store.h"
#include "velmo_watch_history_service.h"
#include "wake_lock.h"

#include <QTemporaryDir>

struct PlaybackServicesFixture
{
    // The timers run on `clock` when given (tests drive the 3 s, 10 s and stall timers through a
    // clock of their own), else on real time. The preferences live in `preferencesFile` when
    // given, else in a temporary folder.
    explicit PlaybackServicesFixture(PlayerClock *clock = nullptr, const QString &preferencesFile = {})
        : preferences(preferencesFile.isEmpty() ? dataDir.filePath(QStringLiteral("preferences.json")) : preferencesFile)
        , services(history, wakeLock, mediaControls, clock ? *clock : systemClock, {{"ao", "null"}, {"ytdl", "no"}})
    {
    }

    QTemporaryDir dataDir;
    PreferenceStore preferences;
    WatchHistoryService history{preferences};
    WakeLock wakeLock;
    MprisService mediaControls;
    SystemPlayerClock systemClock;
    PlaybackServices services;
};
