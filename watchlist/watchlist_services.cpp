/*
 * Wires one local store to one sync runner, and runs the sign-in sync as a detached task that ends
 * in a signal.
 */
#include "watchlist_services.h"

#include "detached_task.h"

WatchlistServices::WatchlistServices(const Settings &settings, QNetworkAccessManager &network,
                                     PreferenceStore &preferences, WatchlistApiService::Timeouts timeouts,
                                     QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _network(network)
    , _store(preferences)
    , _sync(settings, network, _store, timeouts)
{
}

void WatchlistServices::_syncLocalWatchlistToServer(const QString &username)
{
    // Nothing to tell: a run that fails leaves its titles for the next one.
    startDetached(this, runSignInSync(username), [this](const QString &) { Q_EMIT signInSyncFinished(); });
}

// Takes the name by value, because the coroutine can outlive the caller's reference once it
// suspends.
QCoro::Task<void> WatchlistServices::runSignInSync(QString username)
{
    co_await _sync.syncLocalWatchlistToServer(username);
    Q_EMIT signInSyncFinished();
}
