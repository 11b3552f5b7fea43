#pragma once

#include "watchlist_api_service.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

class LocalWatchlistStore;
class QNetworkAccessManager;
class Settings;

// The two runs that bring this device's watchlist and the portal's together, one at a time: a run
// asked for while another is going waits for it, so that two runs never push the same title twice
// or write over each other's results. Each run first sends the removals the portal has not
// confirmed yet, then pushes the unsynced titles one request at a time, then pulls the portal's
// watchlist into the local list. Runs report nothing to the user: a failed request leaves its
// title for the next run.
class WatchlistSync : public QObject
{
    Q_OBJECT

public:
    // What a run did; for the screens (the syncing indicator) and the tests.
    struct Outcome
    {
        int removalsConfirmed = 0;
        int pushed = 0;       // titles the portal accepted
        int pushFailures = 0; // titles left unsynced
        bool pulled = false;  // the portal's watchlist was read and merged
        qsizetype unreadableRecords = 0;
    };

    WatchlistSync(const Settings &settings, QNetworkAccessManager &network, LocalWatchlistStore &store,
                  WatchlistApiService::Timeouts timeouts = {}, QObject *parent = nullptr);

    // After a sign-in: nothing more than the removals when no title waits to be pushed; otherwise
    // the push, the last-sync time when one succeeded, and the pull of every type.
    QCoro::Task<Outcome> syncLocalWatchlistToServer(QString username);
    // The My Watchlist screen's run: the push, then the pull of `type` only (empty: every type),
    // and the last-sync time once the pull is merged.
    QCoro::Task<Outcome> syncWithServer(QString username, QString type);

Q_SIGNALS:
    void runFinished();

private:
    QCoro::Task<void> waitForTurn();
    void endTurn();
    QCoro::Task<void> sendPendingRemovals(WatchlistApiService &api, QString username, Outcome &outcome);
    QCoro::Task<void> pushUnsynced(WatchlistApiService &api, QString username, Outcome &outcome);
    QCoro::Task<void> pull(WatchlistApiService &api, QString username, QString type, Outcome &outcome);

    const Settings &_settings;
    QNetworkAccessManager &_network;
    LocalWatchlistStore &_store;
    WatchlistApiService::Timeouts _timeouts;
    bool _running = false;
};
