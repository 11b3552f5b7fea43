#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class BrowseServices;

// Who the watchlist screens act for: the portal user name of the saved sign-in, and whether a
// playlist is saved too (then titles are played from the user's own playlist on the portal).
struct WatchlistAccount
{
    std::optional<QString> displayId;
    bool hasPlaylist = false;

    // The portal user name when titles can also be played from the user's playlist; the search
    // screen talks to the portal only then.
    [[nodiscard]] std::optional<QString> playlistUser() const
    {
        return hasPlaylist ? displayId : std::nullopt;
    }
};

// Reads the sign-in and the saved playlists. Failures of the stores throw StoreError.
[[nodiscard]] QCoro::Task<WatchlistAccount> loadWatchlistAccount(BrowseServices &services);
