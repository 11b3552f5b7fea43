#pragma once

#include "preference_store.h"
#include "download_queue_store.h"
#include "favorite_channels_store.h"
#include "velmo_offline_store.h"
#include "velmo_playlist_store.h"
#include "velmo_watch_history_service.h"

#include <QString>

#include <chrono>
#include <optional>

// What the killed-writer test writes and reads back: write n of the loop adds saved playlist n
// ("List n", at the front), moves the film of the watch history to n minutes, adds offline
// record n (at the end), queues download n (at the end), or adds favourite n (at the end, filed
// under a group), in turns. A state is (playlists, history minutes, offline records, queued
// downloads, favourites); the loop goes (0,0,0,0,0) (1,0,0,0,0) (1,1,0,0,0) ... (1,1,1,1,1)
// (2,1,1,1,1) ...
namespace StoreState {

inline QString playlistAddress(qsizetype n)
{
    return QStringLiteral("http://127.0.0.1:9/list-%1.m3u").arg(n);
}
inline const QString filmSource = QStringLiteral("http://127.0.0.1:9/film.mkv");
inline QString offlinePath(qsizetype n)
{
    return QStringLiteral("/downloads/film-%1.mp4").arg(n);
}
inline QString downloadAddress(qsizetype n)
{
    return QStringLiteral("http://127.0.0.1:9/download-%1.mp4").arg(n);
}
inline QString favoriteName(qsizetype n)
{
    return QStringLiteral("Channel %1").arg(n);
}

struct State
{
    qsizetype playlists = 0;
    qsizetype historyMinutes = 0;
    qsizetype offlineItems = 0;
    qsizetype queuedDownloads = 0;
    qsizetype favorites = 0;
    friend bool operator==(const State &, const State &) = default;

    [[nodiscard]] State next() const
    {
        if (historyMinutes < playlists)
            return {playlists, playlists, offlineItems, queuedDownloads, favorites};
        if (offlineItems < playlists)
            return {playlists, historyMinutes, playlists, queuedDownloads, favorites};
        if (queuedDownloads < playlists)
            return {playlists, historyMinutes, offlineItems, playlists, favorites};
        if (favorites < playlists)
            return {playlists, historyMinutes, offlineItems, queuedDownloads, playlists};
        return {playlists + 1, historyMinutes, offlineItems, queuedDownloads, favorites};
    }
};

// The state the store holds, or nothing when what it holds is not a state of the loop (a list out
// of order, a history that does not belong, a record that cannot be read, a file that was set
// aside).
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
    const VelmoOfflineStore offline(store);
    const QList<OfflineContentItem> records = offline.loadItems();
    if (offline.unreadableCount() > 0)
        return std::nullopt;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i).filePath != offlinePath(i + 1))
            return std::nullopt;
    }
    const QList<DownloadTask> queue = DownloadQueueStore(store).load();
    for (qsizetype i = 0; i < queue.size(); ++i) {
        if (queue.at(i).item.url != downloadAddress(i + 1))
            return std::nullopt;
    }
    FavoriteChannelsStore favoriteStore(store);
    const QList<FavoriteChannel> favorites = favoriteStore.loadFavorites();
    if (favoriteStore.takeReadProblem())
        return std::nullopt;
    for (qsizetype i = 0; i < favorites.size(); ++i) {
        if (favorites.at(i).name != favoriteName(i + 1) || favorites.at(i).userGroup != QStringLiteral("Mine"))
            return std::nullopt;
    }
    return State{playlists.size(), minutes, records.size(), queue.size(), favorites.size()};
}

// Makes `state.next()` out of `state` with one write.
inline void writeNext(PreferenceStore &store, const State &state)
{
    const State next = state.next();
    if (next.playlists != state.playlists) {
        VelmoPlaylistStore(store).addPlaylist(playlistAddress(next.playlists), QStringLiteral("List %1").arg(next.playlists));
        return;
    }
    if (next.queuedDownloads != state.queuedDownloads) {
        DownloadQueueStore queue(store);
        QList<DownloadTask> tasks = queue.load();
        DownloadTask task;
        task.id = QString::number(next.queuedDownloads);
        task.item = {QStringLiteral("Download %1").arg(next.queuedDownloads), QString(), downloadAddress(next.queuedDownloads)};
        tasks.append(task);
        queue.save(tasks);
        return;
    }
    if (next.favorites != state.favorites) {
        FavoriteChannel favorite{favoriteName(next.favorites), QString(), std::nullopt, QStringLiteral("Mine"),
                                 QDateTime::currentDateTime(), {{downloadAddress(next.favorites), 0}}};
        FavoriteChannelsStore(store).addFavorite(favorite);
        return;
    }
    if (next.offlineItems != state.offlineItems) {
        VelmoOfflineStore(store).addItem({QStringLiteral("Film %1").arg(next.offlineItems), QString(),
                                          offlinePath(next.offlineItems), filmSource, QDateTime::currentDateTime()});
        return;
    }
    WatchHistoryService history(store);
    history.load();
    history.updateProgress(QStringLiteral("Film"), filmSource, std::nullopt,
                           std::chrono::minutes(next.historyMinutes), std::chrono::hours(100));
}

} // namespace StoreState
