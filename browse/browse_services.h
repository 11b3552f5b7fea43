#pragma once

#include "app_preferences_store.h"
#include "http_client.h"
#include "legal_agreement_store.h"
#include "playlist_open_requests.h"
#include "portal_user_address.h"
#include "velmo_playlist_store.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class CredentialStore;
class FavoriteServices;
class GuideServices;
class PreferenceStore;
class QNetworkAccessManager;
class Settings;
class VelmoDownloadManager;
class WatchlistServices;
class WatchHistoryService;

// What the home and playlist screens work with: the settings, network access, the stores of
// saved playlists, the sign-in and the agreement, the watch history, the application's one
// download manager, the guide, the favourite channels and the watchlist. Made once by the
// application (or by a test, over stores of its own) and handed to every screen of this layer.
class BrowseServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application at start-up")
    Q_PROPERTY(PlaylistOpenRequests *openRequests READ openRequests CONSTANT FINAL)

public:
    BrowseServices(const Settings &settings, QNetworkAccessManager &network, PreferenceStore &preferences,
                   CredentialStore &credentials, WatchHistoryService &history, VelmoDownloadManager &downloads,
                   GuideServices &guide, FavoriteServices &favorites, WatchlistServices &watchlist,
                   QObject *parent = nullptr);

    [[nodiscard]] const Settings &settings() const { return _settings; }
    [[nodiscard]] QNetworkAccessManager &network() const { return _network; }
    [[nodiscard]] VelmoPlaylistStore &playlists() { return _playlists; }
    [[nodiscard]] AppPreferencesStore &appPreferences() { return _appPreferences; }
    [[nodiscard]] PortalUserAddress &portalUsers() { return _portalUsers; }
    [[nodiscard]] LegalAgreementStore &agreement() { return _agreement; }
    [[nodiscard]] WatchHistoryService &history() const { return _history; }
    [[nodiscard]] VelmoDownloadManager &downloads() const { return _downloads; }
    // The programme guide: what is on now, and the guide search that maps channels to it.
    [[nodiscard]] GuideServices &guide() const { return _guide; }
    // The favourite channels, whose hearts the playlist screen fills and toggles.
    [[nodiscard]] FavoriteServices &favorites() const { return _favorites; }
    // This device's watchlist and its sync with the portal, started after a sign-in.
    [[nodiscard]] WatchlistServices &watchlist() const { return _watchlist; }
    // What the player is asked to open from outside its window (command line, a second start, a
    // drop); the home screen takes it.
    [[nodiscard]] PlaylistOpenRequests *openRequests() { return &_openRequests; }

    // The screens' downloads (a playlist, the popular channels) give up when the connection is not
    // made, or no byte arrives, within these times: a server that stops answering ends in a
    // message, never in a screen that waits for ever.
    struct Timeouts
    {
        std::chrono::milliseconds connect{15'000};
        std::chrono::milliseconds idle{20'000};
    };
    // A client with those time-outs.
    [[nodiscard]] HttpClient http() const;
    // Tests shorten them.
    void setTimeouts(Timeouts timeouts) { _timeouts = timeouts; }

private:
    const Settings &_settings;
    QNetworkAccessManager &_network;
    VelmoPlaylistStore _playlists;
    AppPreferencesStore _appPreferences;
    PortalUserAddress _portalUsers;
    LegalAgreementStore _agreement;
    WatchHistoryService &_history;
    VelmoDownloadManager &_downloads;
    GuideServices &_guide;
    FavoriteServices &_favorites;
    WatchlistServices &_watchlist;
    PlaylistOpenRequests _openRequests;
    Timeouts _timeouts;
};
