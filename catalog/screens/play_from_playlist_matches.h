#pragma once

#include "velmo_models.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// How a catalog title is found among the entries of the user's own playlist, and what the sheet
// shows of each entry found. Stateless; no operation fails for any text.
//
// "The text" of an entry is its URL's name parameter (extractNameFromUrl), or its URL when it has
// none: the quality, size, season and episode are read from it.
namespace PlayFromPlaylistMatches {

// The title with every \s*\(\d{4}\)\s* removed (its year in parentheses), then trimmed:
// "Heat (1995)" gives "Heat".
[[nodiscard]] QString bareTitle(QStringView title);

// An entry is playable unless the file extension of its URL is "srt", "avi", "wmv" or "flv"
// (subtitles and formats the player does not stream well); without an extension it is playable.
[[nodiscard]] bool isPlayable(QStringView url);

// The playable entries named `title`: first those whose name (lower-cased, trimmed) equals the
// title with or without its year; when there are none and the year-less title is longer than 3
// characters, those whose name contains it. In playlist order, neither ranked nor de-duplicated.
[[nodiscard]] QList<VelmoPlaylistItem> findMatches(const VelmoPlaylist &playlist, const QString &title);

// The entry's name parameter, or its URL when it has none.
[[nodiscard]] QString entryText(QStringView url);

// The matches are shown by season when at least one of them carries a season-and-episode marker
// (S01E02); otherwise as alternative sources of one title.
[[nodiscard]] bool usesSeasonView(const QList<VelmoPlaylistItem> &matches);

// The name shown for an entry: its text without a trailing video extension, every "+" a blank,
// percent escapes decoded. An escape that is malformed, or bytes that are not UTF-8, stay as they
// are written: one odd name never spoils the list.
[[nodiscard]] QString shownName(QStringView url);

// The first S(\d+) of the entry's text, upper-cased; "S01" when there is none.
[[nodiscard]] QString seasonKey(QStringView url);

struct Season
{
    QString key;
    QList<VelmoPlaylistItem> episodes; // in episode order (orderEpisodes)
};

// Every match in exactly one season, markers or not. Seasons are ordered by their number (S2
// before S10), seasons of the same number ("S1", "S01") by their text.
[[nodiscard]] QList<Season> groupBySeason(const QList<VelmoPlaylistItem> &matches);

// The entries by their episode marker (the first E(\d+) of their text), the highest number first
// (E10, E9, ..., E1, whether or not the numbers are zero-padded); entries without a marker after
// those with one. Entries that compare equal keep playlist order.
[[nodiscard]] QList<VelmoPlaylistItem> orderEpisodes(QList<VelmoPlaylistItem> entries);

// The season shown: `current` when it is one of the keys, otherwise the last key (none without
// keys).
[[nodiscard]] QString chosenSeason(const QStringList &keys, const QString &current);

// The label of an episode row: what follows the season-and-episode marker in the shown name,
// separators turned into blanks ("Show.S01E03.The.Pilot.mkv" gives "The Pilot"); when that is
// shorter than 2 characters, or no better than the entry's text, "Episode {digits}" of its episode
// marker ("Episode 03"), or "Episode" without one.
[[nodiscard]] QString episodeLabel(QStringView url);

} // namespace PlayFromPlaylistMatches
