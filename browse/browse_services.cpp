/*
 * Holds the services of the browse screens together: some stores are members built from the
 * caller's preference and credential stores, and the rest are references, whose targets must
 * outlive this object.
 */
#include "browse_services.h"

#include "settings.h"

BrowseServices::BrowseServices(const Settings &settings, QNetworkAccessManager &network, PreferenceStore &preferences,
                               CredentialStore &credentials, WatchHistoryService &history,
                               VelmoDownloadManager &downloads, GuideServices &guide,
                               FavoriteServices &favorites, WatchlistServices &watchlist, QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _network(network)
    , _playlists(preferences)
    , _appPreferences(preferences, credentials)
    , _portalUsers(settings.portalHttpsBase, credentials)
    , _agreement(preferences)
    , _history(history)
    , _downloads(downloads)
    , _guide(guide)
    , _favorites(favorites)
    , _watchlist(watchlist)
{
}

HttpClient BrowseServices::http() const
{
    // The time-outs are read at the call, so a later setTimeouts reaches only clients made after
    // it.
    HttpClient::Options options;
    options.connectTimeout = _timeouts.connect;
    options.receiveTimeout = _timeouts.idle;
    return HttpClient(_network, options);
}
