#pragma once

#include "local_watchlist_store.h"
#include "watchlist_sync.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class PreferenceStore;
class QNetworkAccessManager;
class Settings;

// The watchlist of the application: this device's list, the one sync runner that brings it
// together with the portal's, and what a screen needs to make its own watchlist API client. Made
// once by the application (or by a test) and handed to the screens.
class WatchlistServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application at start-up")

public:
    WatchlistServices(const Settings &settings, QNetworkAccessManager &network, PreferenceStore &preferences,
                      WatchlistApiService::Timeouts timeouts = {}, QObject *parent = nullptr);

    [[nodiscard]] LocalWatchlistStore &store() { return _store; }
    [[nodiscard]] WatchlistSync &sync() { return _sync; }
    [[nodiscard]] const Settings &settings() const { return _settings; }
    [[nodiscard]] QNetworkAccessManager &network() const { return _network; }

    // The sign-in sync, started and left to run in the background (the home screen does not wait).
    void _syncLocalWatchlistToServer(const QString &username);

Q_SIGNALS:
    // A background sign-in sync has ended, whatever its outcome.
    void signInSyncFinished();

private:
    QCoro::Task<void> runSignInSync(QString username);

    const Settings &_settings;
    QNetworkAccessManager &_network;
    LocalWatchlistStore _store;
    WatchlistSync _sync;
};
