/*
 * Copies an engine's position and duration into the shared watch history, turning seconds into
 * whole microseconds.
 */
#include "player_progress.h"

#include "playback_engine.h"
#include "velmo_watch_history_service.h"

#include <chrono>
#include <optional>

namespace PlayerProgress {

void save(const PlaybackEngine &engine, const QString &title, const QString &url, const QString &logoUrl)
{
    using namespace std::chrono;
    // Exactly 10 s is still skipped; 10.5 s is stored as 10,500,000 microseconds.
    if (engine.duration() <= 10.0)
        return;
    WatchHistoryService::instance().updateProgress(
        title, url, logoUrl.isEmpty() ? std::nullopt : std::optional<QString>(logoUrl),
        duration_cast<microseconds>(duration<double>(engine.position())),
        duration_cast<microseconds>(duration<double>(engine.duration())));
}

} // namespace PlayerProgress
