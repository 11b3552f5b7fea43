#pragma once

#include "local_watchlist_item.h"

#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class PreferenceStore;

// The watchlist as this device keeps it, under "local_watchlist_items" (one JSON array text), in
// the order titles were added. Every operation reads the whole list, changes it and writes it
// whole, at once on the user-interface thread, so operations never interleave. An element that
// cannot be read is kept in the stored list as it was and left out of what the screens get; a
// value that is no JSON array is set aside first; either is told once (takeReadProblem).
//
// Titles removed here stay in "local_watchlist_pending_removals" until the portal has confirmed
// the removal: a sync sends them first and never merges them back. Failures of the preference
// store throw StoreError.
class LocalWatchlistStore
{
public:
    using Clock = std::function<QDateTime()>;

    explicit LocalWatchlistStore(PreferenceStore &preferences, Clock clock = {});

    [[nodiscard]] QList<LocalWatchlistItem> loadItems();
    // Appended, unsynced, unless an item of that id is stored; false (nothing written) when the
    // record's id cannot be read. Adding a title back ends its pending removal.
    bool addItem(const QJsonObject &record);
    // Removes every item of that id, and keeps the id for the portal's removal when one was there.
    void removeItem(qint64 titleId);
    [[nodiscard]] QSet<qint64> getItemIds();
    [[nodiscard]] QList<LocalWatchlistItem> getUnsyncedItems();
    void markItemsSynced(const QList<qint64> &titleIds);

    // The records of the portal's watchlist not stored yet, appended as synced. Stored items stay as
    // they are; records that cannot be read (no object, no numeric id) and titles waiting for their
    // removal on the portal are skipped. The number of records skipped for being unreadable.
    qsizetype mergeWithServerItems(const QJsonArray &records);

    [[nodiscard]] QList<qint64> pendingRemovals() const;
    // The portal has the title no more.
    void confirmRemoval(qint64 titleId);

    void updateLastSyncTime();
    [[nodiscard]] std::optional<QDateTime> lastSyncTime() const;

    // What to tell the user, once, after a read that found something it could not read.
    [[nodiscard]] std::optional<QString> takeReadProblem();

    static constexpr const char *itemsKey = "local_watchlist_items";
    static constexpr const char *lastSyncKey = "local_watchlist_last_sync";
    static constexpr const char *pendingRemovalsKey = "local_watchlist_pending_removals";

private:
    struct Stored
    {
        QList<LocalWatchlistItem> items;
        QStringList unreadable;
    };
    [[nodiscard]] Stored read();
    void write(const Stored &stored);
    void savePendingRemovals(const QList<qint64> &ids);
    [[nodiscard]] QDateTime now() const;

    PreferenceStore &_preferences;
    Clock _clock;
    bool _problemFound = false;
    bool _problemTold = false;
};
