#pragma once

#include "watch_history_item.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class PreferenceStore;

// The watch history: up to 50 items in memory, newest sources first (an update keeps its item in
// place), mirrored as one JSON array text under "velmo_watch_history". Empty until load(); from
// then on the in-memory list is authoritative and every change rewrites the whole stored array.
// UI thread only.
//
// Listeners are called once each, in registration order, after every change made by
// updateProgress, removeItem and clearAll (never by load); changed() is emitted after them.
// A listener must not add or remove listeners while it is being called: that is a programming
// error, which is applied, logged, and ends that round of notification.
//
// A failed write throws StoreError to the caller: the in-memory list keeps the change, the stored
// copy stays as it was, and the listeners are not called.
class WatchHistoryService : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    using Listener = std::function<void()>;
    using ListenerId = quint64;

    static constexpr qsizetype maxItems = 50;
    // Shorter items are not recorded.
    static constexpr std::chrono::seconds minRecordedDuration{10};

    // `clock` gives the local time for lastWatched and for loaded items without one.
    explicit WatchHistoryService(PreferenceStore &store, Clock clock = {}, QObject *parent = nullptr);

    void setClock(Clock clock);

    // Replaces the list with the stored one. Nothing stored leaves the list as it is. Unreadable
    // text logs "Error loading watch history: ..." and keeps what was read before the fault: an
    // undecodable text or a non-array leaves the list untouched, an undecodable element ends the
    // list before it.
    void load();

    // Records progress under `source` (sub-millisecond parts are cut off). Durations under 10 s
    // are ignored. A known source is replaced where it stands, a new one goes to the front and
    // the list is cut to 50 items.
    void updateProgress(const QString &title, const QString &source, const std::optional<QString> &logoUrl,
                        std::chrono::microseconds position, std::chrono::microseconds duration);

    // Where to resume `source`: nothing when it is unknown or more than 90 % watched.
    [[nodiscard]] std::optional<std::chrono::milliseconds> getPosition(const QString &source) const;

    // Items with 5 % < progress ≤ 90 %, most recently watched first (ties keep list order).
    [[nodiscard]] QList<WatchHistoryItem> continueWatching() const;

    [[nodiscard]] const QList<WatchHistoryItem> &items() const { return _items; }

    // Removes every item of `source`, saves and notifies (also when there was none).
    void removeItem(const QString &source);
    void clearAll();

    ListenerId addListener(Listener listener);
    // An unknown id is ignored.
    void removeListener(ListenerId id);

    // "{h}h {m}m" from an hour on, "{m}m {s}s" from a minute on, else "{s}s"; a negative
    // duration shows as "0s".
    [[nodiscard]] static QString formatDuration(std::chrono::milliseconds duration);

Q_SIGNALS:
    void changed();

private:
    struct Registration
    {
        ListenerId id;
        Listener callback;
    };

    [[nodiscard]] QDateTime _now() const;
    void _save();
    void _notifyListeners();
    void _listenersChangedWhileNotifying();

    PreferenceStore &_store;
    Clock _clock;
    QList<WatchHistoryItem> _items;
    std::vector<Registration> _listeners;
    ListenerId _nextListenerId = 1;
    bool _notifying = false;
    bool _listenersChanged = false;
};
