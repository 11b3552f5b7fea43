#pragma once

#include "display_list.h"
#include "playlist_categorization.h"

#include <QSet>
#include <QString>

#include <vector>

// The cards the playlist screen has open. Keys: "{name}_{season}" for seasons, the show title for
// catch-up shows (the same title on several channels opens and closes together), the channel for
// catch-up channels and the guide channel id for grouped live channels, "special_{channel}" for
// special-event cards.
struct ExpandedCards
{
    QSet<QString> seasons;
    QSet<QString> catchupShows;
    QSet<QString> channels;
    QSet<QString> specialEvents;
};

// The display list flattened into the rows the screen's list draws: every entry is one row, and an
// open card is followed by the rows of its content. A row refers into the display list; its texts
// are formed only when the row is drawn.
namespace PlaylistRows {

enum class Kind : quint8 {
    SpecialEventsHeader, // entry
    SpecialEventCard,    // entry
    SpecialEventRow,     // entry, child: the item within the group
    Divider,             // entry
    CatchupChannelCard,  // entry
    CatchupShowCard,     // entry, child: the show
    CatchupEpisodeRow,   // entry, child: the show, grandchild: the episode
    SeasonCard,          // entry
    EpisodeRow,          // entry, child: the episode
    ItemCard,            // entry: a single item outside a live channel group
    ChannelRow,          // entry: a live channel drawn on its own
    GroupedChannelCard,  // entry: the first of the live channels sharing a guide channel
    SourceRow,           // entry of the grouped card, child: the member (0-based)
};

struct Row
{
    Kind kind;
    qint32 entry;
    qint32 child = -1;
    qint32 grandchild = -1;
};

// `liveRows` is the guide-channel grouping of a live list (PlaylistCategorization::liveRows) when a
// live channel group is shown, else empty: entries are then drawn as cards.
[[nodiscard]] std::vector<Row> build(const DisplayList &list, const std::vector<PlaylistCategorization::LiveRow> &liveRows,
                                     const ExpandedCards &expanded);

[[nodiscard]] QString seasonKey(const SeasonGroup &season);
[[nodiscard]] QString specialEventKey(const SpecialEventGroup &group);

// A live channel's name as its row shows it: in a selected group, every " - {group}" is removed
// and the rest trimmed ("News HD - UK" in the group "UK" reads "News HD").
[[nodiscard]] QString displayedChannelName(const QString &name, const QString &selectedGroup);
// The file name an entry's details are read from: the URL's name parameter, else the URL.
[[nodiscard]] QString fileNameOf(const VelmoPlaylistItem &item);
// An episode row's badge: the URL's episode token without its E ("07"), or "?".
[[nodiscard]] QString episodeBadge(const VelmoPlaylistItem &item);
// A catch-up episode's badge: the episode token of the URL, else of the name, else the day of
// its date; empty when there is none of these.
[[nodiscard]] QString catchupEpisodeBadge(const CatchupEpisode &episode);
// "{n} special event" / "{n} special events".
[[nodiscard]] QString specialEventCount(qsizetype n);

} // namespace PlaylistRows
