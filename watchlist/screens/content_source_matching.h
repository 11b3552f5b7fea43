#pragma once

#include "velmo_models.h"

#include <QList>
#include <QString>
#include <QStringList>

// How a title of the watchlist is found in the user's own playlist: by its name alone, exactly or
// without letter case, with or without a year in parentheses, first among the playlist's groups of
// its type and then, when none there matches, among all entries. Entries in formats the player
// does not stream well, and subtitles, never match. Stateless; no operation fails for any text.
namespace ContentSourceMatching {

// The address's file extension (as getFileExtension reads it) is none of "avi", "wmv", "flv",
// "divx", "xvid" and "srt"; an address without an extension passes.
[[nodiscard]] bool isPlayable(QStringView url);

// The entry's group belongs to the type: "movie" or "movies" for a "movie", "series", "tv" or
// "tv series" for a "series" (groups and type compared in lower case); an entry without a group
// belongs to neither. Any other type takes every entry.
[[nodiscard]] bool isInGroupOf(const VelmoPlaylistItem &entry, const QString &type);

// What a search found, and what the debug log tells of it.
struct Search
{
    QString cleanTitle;            // the title without its year in parentheses
    QStringList sampleNames;       // the playlist's first 20 distinct entry names
    qsizetype inTypeGroups = 0;    // entries left by the group filter
    bool searchedEverything = false; // nothing matched in the type's groups
    QList<VelmoPlaylistItem> matches; // in playlist order
};

// The entries whose name is `title` or its clean form, exactly or both lower-cased, and whose
// address is playable: in the type's groups, else anywhere in the playlist.
[[nodiscard]] Search findSources(const VelmoPlaylist &playlist, const QString &title, const QString &type);

} // namespace ContentSourceMatching
