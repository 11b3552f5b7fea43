#pragma once

#include "favorite_channel.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

// The favourites as an M3U playlist, to take them to another player or another machine, and back.
namespace FavoritesPlaylistFile {

// "#EXTM3U", then one entry per version of every favourite, in list order: its name, its logo
// (tvg-logo) and its user group (group-title; none when ungrouped). A favourite without an address
// has nothing to play and is left out.
[[nodiscard]] QByteArray toM3u(const QList<FavoriteChannel> &favorites);

// The channels of a playlist as favourites, one per name in the order of first appearance: every
// entry of that name is a version, and the first entry's group title is the user group.
[[nodiscard]] QList<FavoriteChannel> fromPlaylist(const VelmoPlaylist &playlist, const QDateTime &addedAt);

} // namespace FavoritesPlaylistFile
