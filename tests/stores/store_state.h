#pragma once

#include "preference_store.h"
#include "velmo_playlist_store.h"
#include "velmo_watch_history_service.h"

#include <QString>

#include <chrono>
#include <optional>

// What the killed-writer test writes and reads back: write n of the loop adds saved playlist n
// ("List n", at the front) or moves the film of the watch history to n minutes, in turns. A state
// is (playlists, history minutes); the loop goes (0,0) (1,0) (1,1) (2,1) (2,2) ...
namespace StoreState {

inline QString playlistAddress(qsizetype n)
{
    return QStringLiteral("http://127.0.0.1:9/list-%1.m3u").arg(n);
}
inline const QString filmSource = QStringLiteral("http://127.0.0.1:9/film.mkv");

struct State
{
    qsizetype playlists = 0;
    qsizetype historyMinutes = 0;
    friend bool operator==(const State &, const State &) = default;

    [[nodiscard]] State next() const
    {
        return historyMinutes < playlists ? State{playlists, playlists} : State{playlists + 1, historyMinutes};
    }
};

// The state the store holds, or nothing when what it holds is not a state of the loop (a list out
// of order, a history that does not belong, a file that was set aside).
inline std::optional<State> read(PreferenceStore &store)
{
    if (!store.loadWarning().isEmpty())
        return std::nullopt;
    const QList<SavedPlaylist> playlists = VelmoPlaylistStore(store).loadPlaylists();
    for (qsizetype i = 0; i < playlists.size(); ++i) {
        if (playlists.at(i).url != playlistAddress(playlists.size() - i))
            return std::nullopt;
    }
    WatchHistoryService history(store);
    history.load();
    const qsizetype minutes = history.items().isEmpty()
        ? 0
        : qsizetype(std::chrono::duration_cast<std::chrono::minutes>(history.items().constFirst().position).count());
    return State{playlists.size(), minutes};
}

// Makes `state.next()` out of `state` with one write.
inline void writeNext(PreferenceStore &store, const State &state)
{
    const State next = state.next();
    if (next.playlists != state.playlists) {
        VelmoPlaylistStore(store).addPlaylist(playlistAddress(next.playlists), QStringLiteral("List %1").arg(next.playlists));
        return;
    }
    WatchHistoryService history(store);
    history.load();
    history.updateProgress(QStringLiteral("Film"), filmSource, std::nullopt,
                           std::chrono::minutes(next.historyMinutes), std::chrono::hours(100));
}

} // namespace StoreState
