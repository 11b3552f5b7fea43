/*
 * Reconciles the local watchlist with the portal's through coroutine steps that fill in one shared
 * Outcome. Both public runs take the turn, work through an API client of their own and then give
 * the turn back. A failed request does not stop the run, but a StoreError skips the remaining
 * steps, and the caller still gets what was recorded by then.
 */
#include "watchlist_sync.h"

#include "local_watchlist_store.h"
#include "store_error.h"

#include <QCoroSignal>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWatchlistApi)

WatchlistSync::WatchlistSync(const Settings &settings, QNetworkAccessManager &network, LocalWatchlistStore &store,
                             WatchlistApiService::Timeouts timeouts, QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _network(network)
    , _store(store)
    , _timeouts(timeouts)
{
}

QCoro::Task<void> WatchlistSync::waitForTurn()
{
    // One runFinished can wake several waiters: the first to resume sets the flag, and the others
    // find it set and wait again. Nothing suspends between the last test and the assignment, so no
    // other run on this thread can slip in.
    while (_running)
        co_await qCoro(this, &WatchlistSync::runFinished);
    _running = true;
}

void WatchlistSync::endTurn()
{
    // Cleared before the signal, because a woken waiter tests it again.
    _running = false;
    Q_EMIT runFinished();
}

QCoro::Task<void> WatchlistSync::sendPendingRemovals(WatchlistApiService &api, QString username, Outcome &outcome)
{
    for (const qint64 id : _store.pendingRemovals()) {
        const WatchlistResult result = co_await api.removeFromWatchlist(id, username);
        // Not found: the portal has it no more either.
        if (result.success || result.error == QStringLiteral("Content not found")) {
            _store.confirmRemoval(id);
            ++outcome.removalsConfirmed;
        }
    }
}

QCoro::Task<void> WatchlistSync::pushUnsynced(WatchlistApiService &api, QString username, Outcome &outcome)
{
    QList<qint64> accepted;
    for (const LocalWatchlistItem &item : _store.getUnsyncedItems()) {
        const WatchlistResult result = co_await api.addToWatchlist(item.titleId, username);
        if (result.success)
            accepted.append(item.titleId);
        else
            ++outcome.pushFailures;
    }
    // With three unsynced titles and the second refused, pushed is 2, pushFailures is 1 and two
    // ids are marked.
    outcome.pushed = int(accepted.size());
    if (!accepted.isEmpty())
        _store.markItemsSynced(accepted);
}

QCoro::Task<void> WatchlistSync::pull(WatchlistApiService &api, QString username, QString type, Outcome &outcome)
{
    const WatchlistResult result = co_await api.getUserWatchlist(username, type);
    if (!result.success)
        co_return;
    outcome.unreadableRecords = _store.mergeWithServerItems(result.titles.value_or(QJsonArray()));
    // Set only once the merge has returned, so a StoreError there leaves it false.
    outcome.pulled = true;
    if (outcome.unreadableRecords > 0)
        qCWarning(lcWatchlistApi) << outcome.unreadableRecords << "records of the portal's watchlist could not be read";
}

QCoro::Task<WatchlistSync::Outcome> WatchlistSync::syncLocalWatchlistToServer(QString username)
{
    co_await waitForTurn();
    Outcome outcome;
    try {
        WatchlistApiService api(_settings, _network, _timeouts);
        co_await sendPendingRemovals(api, username, outcome);
        if (!_store.getUnsyncedItems().isEmpty()) {
            co_await pushUnsynced(api, username, outcome);
            // One accepted title is enough here, even if the pull then fails.
            if (outcome.pushed > 0)
                _store.updateLastSyncTime();
            co_await pull(api, username, QString(), outcome);
        }
    } catch (const StoreError &error) {
        qCWarning(lcWatchlistApi).noquote() << "The watchlist sync stopped:" << error.message();
    }
    // Reached after a StoreError too; otherwise later runs would wait forever.
    endTurn();
    co_return outcome;
}

QCoro::Task<WatchlistSync::Outcome> WatchlistSync::syncWithServer(QString username, QString type)
{
    co_await waitForTurn();
    Outcome outcome;
    try {
        WatchlistApiService api(_settings, _network, _timeouts);
        co_await sendPendingRemovals(api, username, outcome);
        co_await pushUnsynced(api, username, outcome);
        // Unlike the sign-in run, this pulls even when nothing was waiting to be pushed.
        co_await pull(api, username, type, outcome);
        if (outcome.pulled)
            _store.updateLastSyncTime();
    } catch (const StoreError &error) {
        qCWarning(lcWatchlistApi).noquote() << "The watchlist sync stopped:" << error.message();
    }
    endTurn();
    co_return outcome;
}
