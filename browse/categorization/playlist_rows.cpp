/*
 * Flattens a display list into the sequence of rows the screen draws, with the content of open
 * cards placed right below them. When no live rows are given and no card in the list is open, the
 * table only points at the display list and makes each row on request through oneRowKind.
 * Otherwise build walks the entries in order and stores the rows. A card counts as open only when
 * its exact key is in the matching set, so whoever records an open card must form the key as it is
 * formed here. The remaining functions make texts for the rows.
 */
#include "playlist_rows.h"

#include "velmo_title_analysis.h"

using namespace Qt::StringLiterals;

namespace PlaylistRows {

namespace {

void appendLive(std::vector<Row> &rows, qint32 entry, const PlaylistCategorization::LiveRow &live,
                const ExpandedCards &expanded)
{
    // An entry that is not drawn adds no row, so in a live list a row's position can differ from
    // its entry number; go by Row::entry.
    if (!live.drawn)
        return;
    if (live.memberIndexes.size() < 2) {
        rows.push_back({Kind::ChannelRow, entry});
        return;
    }
    rows.push_back({Kind::GroupedChannelCard, entry});
    // Grouped live channels share the channels set with catch-up channels, but are looked up by
    // guide id rather than by channel.
    if (!expanded.channels.contains(live.guideId))
        return;
    // The members start at 0, so a card with three members is followed by source rows with
    // children 0, 1 and 2.
    for (qint32 member = 0; member < qint32(live.memberIndexes.size()); ++member)
        rows.push_back({Kind::SourceRow, entry, member});
}

void appendCatchupChannel(std::vector<Row> &rows, qint32 entry, const CatchupChannelGroup &group,
                          const ExpandedCards &expanded)
{
    rows.push_back({Kind::CatchupChannelCard, entry});
    if (!expanded.channels.contains(group.channel))
        return;
    for (qint32 show = 0; show < qint32(group.shows.size()); ++show) {
        rows.push_back({Kind::CatchupShowCard, entry, show});
        // A closed show skips only its own episodes; the shows after it still get their cards.
        if (!expanded.catchupShows.contains(group.shows.at(show).title))
            continue;
        for (qint32 episode = 0; episode < qint32(group.shows.at(show).episodes.size()); ++episode)
            rows.push_back({Kind::CatchupEpisodeRow, entry, show, episode});
    }
}

// The row of an entry that is drawn as one row: its card, heading or divider.
Kind oneRowKind(DisplayList::Kind kind)
{
    switch (kind) {
    case DisplayList::Kind::SpecialEventsHeader: return Kind::SpecialEventsHeader;
    case DisplayList::Kind::SpecialEventGroup: return Kind::SpecialEventCard;
    case DisplayList::Kind::SectionDivider: return Kind::Divider;
    case DisplayList::Kind::CatchupChannelGroup: return Kind::CatchupChannelCard;
    case DisplayList::Kind::SeasonGroup: return Kind::SeasonCard;
    case DisplayList::Kind::Item: break;
    }
    // Item leaves the switch and ends here. This suits only tables built without live rows, where
    // an item is a plain card.
    return Kind::ItemCard;
}

// Whether a card of the list is open, so that rows of its content follow it.
bool anyCardOpen(const DisplayList &list, const ExpandedCards &expanded)
{
    // The catchupShows set is not consulted: a show's rows appear only under an open channel,
    // which the channels set already covers. Returning here also avoids forming a key for each
    // entry when nothing is open.
    if (expanded.specialEvents.isEmpty() && expanded.channels.isEmpty() && expanded.seasons.isEmpty())
        return false;
    // A set may hold keys of cards that are not in this list, so a non-empty set is not enough; an
    // entry has to match.
    for (qint32 entry = 0; entry < qint32(list.size()); ++entry) {
        switch (list.kind(entry)) {
        case DisplayList::Kind::SpecialEventGroup:
            if (expanded.specialEvents.contains(specialEventKey(list.specialEventGroup(entry))))
                return true;
            break;
        case DisplayList::Kind::CatchupChannelGroup:
            if (expanded.channels.contains(list.catchupChannelGroup(entry).channel))
                return true;
            break;
        case DisplayList::Kind::SeasonGroup:
            if (expanded.seasons.contains(seasonKey(list.seasonGroup(entry))))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

Row RowTable::operator[](std::size_t row) const
{
    if (!_oneEach)
        return _rows[row];
    // In this form the row number is the entry number, and child and grandchild keep their default
    // of -1.
    return {oneRowKind(_oneEach->kind(qsizetype(row))), qint32(row)};
}

std::vector<Row> &RowTable::list()
{
    // The pointer is cleared only after the loop, because size() and operator[] both read the
    // entries through it. From then on the table no longer needs the display list, and later calls
    // return the stored rows unchanged.
    if (_oneEach) {
        _rows.reserve(size());
        for (std::size_t row = 0; row < size(); ++row)
            _rows.push_back((*this)[row]);
        _oneEach = nullptr;
    }
    return _rows;
}

RowTable build(const DisplayList &list, const std::vector<PlaylistCategorization::LiveRow> &liveRows,
               const ExpandedCards &expanded)
{
    RowTable table;
    if (liveRows.empty() && !anyCardOpen(list, expanded)) {
        table._oneEach = &list;
        return table;
    }
    std::vector<Row> &rows = table._rows;
    // This is only a starting capacity: open cards add rows beyond one per entry.
    rows.reserve(list.entries.size());
    for (qint32 entry = 0; entry < qint32(list.size()); ++entry) {
        switch (list.kind(entry)) {
        case DisplayList::Kind::SpecialEventsHeader:
            rows.push_back({Kind::SpecialEventsHeader, entry});
            break;
        case DisplayList::Kind::SectionDivider:
            rows.push_back({Kind::Divider, entry});
            break;
        case DisplayList::Kind::SpecialEventGroup: {
            const SpecialEventGroup &group = list.specialEventGroup(entry);
            rows.push_back({Kind::SpecialEventCard, entry});
            if (expanded.specialEvents.contains(specialEventKey(group))) {
                for (qint32 item = 0; item < qint32(group.items.size()); ++item)
                    rows.push_back({Kind::SpecialEventRow, entry, item});
            }
            break;
        }
        case DisplayList::Kind::CatchupChannelGroup:
            appendCatchupChannel(rows, entry, list.catchupChannelGroup(entry), expanded);
            break;
        case DisplayList::Kind::SeasonGroup: {
            const SeasonGroup &season = list.seasonGroup(entry);
            rows.push_back({Kind::SeasonCard, entry});
            if (expanded.seasons.contains(seasonKey(season))) {
                for (qint32 episode = 0; episode < qint32(season.episodes.size()); ++episode)
                    rows.push_back({Kind::EpisodeRow, entry, episode});
            }
            break;
        }
        case DisplayList::Kind::Item:
            // Live rows are looked up by entry number, so a non-empty liveRows needs an element at
            // the position of each Item entry.
            if (liveRows.empty())
                rows.push_back({Kind::ItemCard, entry});
            else
                appendLive(rows, entry, liveRows[size_t(entry)], expanded);
            break;
        }
    }
    return table;
}

QString seasonKey(const SeasonGroup &season)
{
    return season.name + u'_' + season.season;
}

QString specialEventKey(const SpecialEventGroup &group)
{
    return u"special_"_s + group.channel;
}

QString displayedChannelName(const QString &name, const QString &selectedGroup)
{
    if (selectedGroup.isEmpty())
        return name;
    const QString suffix = u" - "_s + selectedGroup;
    // A name without the suffix is returned as it is, outer spaces included; only a shortened name
    // is trimmed.
    if (!name.contains(suffix))
        return name;
    return QString(name).remove(suffix).trimmed();
}

QString fileNameOf(const VelmoPlaylistItem &item)
{
    const QString url = item.url();
    return VelmoService::extractNameFromUrl(url).value_or(url);
}

QString episodeBadge(const VelmoPlaylistItem &item)
{
    const std::optional<QString> episode = VelmoService::extractEpisodeNumber(item.url());
    return episode ? episode->mid(1) : u"?"_s;
}

QString catchupEpisodeBadge(const CatchupEpisode &episode)
{
    // The token is returned whole, unlike in episodeBadge, which drops its first character.
    if (const auto token = VelmoService::extractEpisodeNumber(episode.item.url()))
        return *token;
    if (const auto token = VelmoService::extractEpisodeNumber(episode.item.name()))
        return *token;
    // Takes the text before the first dash: "05-11" gives "05", and a date without a dash is
    // returned whole.
    return episode.date.section(u'-', 0, 0);
}

QString specialEventCount(qsizetype n)
{
    return u"%1 special %2"_s.arg(n).arg(n == 1 ? u"event"_s : u"events"_s);
}

} // namespace PlaylistRows
