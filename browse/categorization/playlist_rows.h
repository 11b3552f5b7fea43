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

// The rows of a display list. While every entry is one row (no card open, no live list grouped)
// nothing is stored and a row is formed from its entry when asked: a search that keeps 700,000
// cards would otherwise hold 11 MB of rows. Otherwise the rows are kept as a list.
class RowTable
{
public:
    [[nodiscard]] std::size_t size() const { return _oneEach ? _oneEach->entries.size() : _rows.size(); }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] Row operator[](std::size_t row) const;
    // The rows as a list, to be changed in place (formed from the entries first, if need be).
    [[nodiscard]] std::vector<Row> &list();

private:
    friend RowTable build(const DisplayList &, const std::vector<PlaylistCategorization::LiveRow> &,
                          const ExpandedCards &);

    const DisplayList *_oneEach = nullptr; // the list, when each of its entries is one row
    std::vector<Row> _rows;
};

// `liveRows` is the guide-channel grouping of a live list (PlaylistCategorization::liveRows) when a
// live channel group is shown, else empty: entries are then drawn as cards. The table reads `list`,
// which must outlive it.
[[nodiscard]] RowTable build(const DisplayList &list, const std::vector<PlaylistCategorization::LiveRow> &liveRows,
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
