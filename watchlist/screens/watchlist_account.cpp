/*
 * Combines the saved sign-in and the playlist store into one account; an empty displayId counts as
 * no sign-in, so one that is set is never empty.
 */
#include "watchlist_account.h"

#include "browse_services.h"

QCoro::Task<WatchlistAccount> loadWatchlistAccount(BrowseServices &services)
{
    const std::optional<AppDisplayConfig> login = co_await services.appPreferences().loadDisplayConfig();
    WatchlistAccount account;
    if (login && !login->displayId.isEmpty())
        account.displayId = login->displayId;
    account.hasPlaylist = !services.playlists().loadPlaylists().isEmpty();
    co_return account;
}
