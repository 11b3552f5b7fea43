/*
 * Turns the playlist, the selected group and the search text into the list on screen. A new
 * playlist, a group choice and a search change all end in _applyFilter, which replaces the display
 * list. There keptItems picks item indexes, special events are split from the rest, and the rest
 * becomes catch-up channels, plain live entries or titles with seasons. The groups have to be
 * extracted before filtering, since the default selection and the overview test both read them.
 */
#include "playlist_categorization.h"

#include "catchup_grouping.h"
#include "find_or_insert.h"
#include "group_order.h"
#include "text_whitespace.h"
#include "velmo_title_analysis.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

void PlaylistCategorization::setPlaylist(std::shared_ptr<const PlaylistIndex> index)
{
    _index = std::move(index);
    _extractAvailableGroups();
    // A selection made earlier survives a new playlist; Catchup is chosen only when there is none.
    // This has to precede _applyFilter, which reads the selection.
    if (!_selectedGroup && _availableGroups.contains(catchupGroup))
        _selectedGroup = catchupGroup;
    _applyFilter();
}

void PlaylistCategorization::clear()
{
    // The selected group and the search text are left as they are and apply again to the next
    // playlist.
    _index.reset();
    _availableGroups.clear();
    _displayList = std::make_shared<DisplayList>();
}

void PlaylistCategorization::_onGroupSelected(std::optional<QString> group)
{
    _selectedGroup = std::move(group);
    _applyFilter();
}

void PlaylistCategorization::_onSearchChanged(const QString &text)
{
    _searchText = text;
    _applyFilter();
}

void PlaylistCategorization::_extractAvailableGroups()
{
    _availableGroups.clear();
    if (!_index)
        return;
    for (const QString &group : _index->groups())
        if (!group.isEmpty())
            _availableGroups.append(group);
    GroupOrder::sort(_availableGroups);
    // "Movie" and "Series" are dropped only as whole titles, so "Movies" stays, whereas the other
    // two words count anywhere in a title. This hides the group names only; keptItems does not
    // consult this list.
    _availableGroups.removeIf([](const QString &title) {
        const QString lower = title.toLower();
        return lower == u"movie"_s || lower == u"series"_s || lower.contains(u"adult"_s) || lower.contains(u"xxx"_s);
    });
    // Added after the sort so that it comes first. A provider group of the same name keeps its
    // sorted place instead.
    if (_index->anySpecialEvent() && !_availableGroups.contains(specialEventsGroup))
        _availableGroups.prepend(specialEventsGroup);
}

bool PlaylistCategorization::_isLiveChannelGroup() const
{
    // No selection counts as not live, so the unfiltered list is laid out by title and liveRows
    // groups nothing.
    if (!_selectedGroup || *_selectedGroup == currentlyWatchingGroup)
        return false;
    return !GroupOrder::isOnDemandGroupName(*_selectedGroup);
}

QStringList PlaylistCategorization::_getLiveChannelGroups() const
{
    QStringList live;
    for (const QString &group : _availableGroups)
        if (!GroupOrder::isOnDemandGroupName(group))
            live.append(group);
    return live;
}

QList<VelmoPlaylistItem> PlaylistCategorization::_getDuplicatesForItem(const VelmoPlaylistItem &item) const
{
    QList<VelmoPlaylistItem> versions;
    // An item's index means something only in its own playlist, so it has to be in range and lead
    // back to an equal item before its name rank is used. Otherwise the result is empty.
    if (!_index || item.isNull() || item.index() >= _index->size() || !(_index->item(item.index()) == item))
        return versions;
    for (const qint32 i : _index->itemsOfName(_index->nameRank(item.index())))
        versions.append(_index->item(i));
    return versions;
}

std::vector<qint32> PlaylistCategorization::keptItems() const
{
    const qint32 n = qint32(_index->size());
    const bool specialEventsOnly = _selectedGroup == specialEventsGroup;
    qint32 groupId = -1;
    if (_selectedGroup && !specialEventsOnly && *_selectedGroup != currentlyWatchingGroup)
        groupId = qint32(_index->groups().indexOf(*_selectedGroup));
    // With no group selected groupId is also -1, which the loop below takes as no restriction. A
    // group that was not found therefore has to leave here, or it would show everything.
    if (_selectedGroup && !specialEventsOnly && groupId < 0)
        return {}; // the pseudo-group, or a group this playlist does not have

    std::vector<char> matched;
    // The search text is ignored while the special events group is selected.
    const bool searching = !specialEventsOnly && !_searchText.isEmpty();
    if (searching) {
        matched.assign(size_t(n), 0);
        _index->markMatches(_searchText.toLower().toUtf8(), matched);
    }
    std::vector<qint32> kept;
    kept.reserve(size_t(n));
    for (qint32 i = 0; i < n; ++i) {
        if (_index->isAdult(i))
            continue;
        if (specialEventsOnly ? !_index->isSpecialEvent(i) : (groupId >= 0 && _index->groupId(i) != groupId))
            continue;
        // matched is filled only when searching, so that test has to come first.
        if (searching && !matched[size_t(i)])
            continue;
        kept.push_back(i);
    }
    return kept;
}

void PlaylistCategorization::_applyFilter()
{
    auto list = std::make_shared<DisplayList>();
    // The list shown so far is let go before the new one is formed (as the screen's rows do), so
    // the two are not held side by side.
    _displayList = list;
    // Returning here leaves the new, empty list on display.
    if (!_index || (_overviewReplacesList && showsOverview()))
        return;
    list->playlist = _index->playlist();

    std::vector<qint32> specials;
    std::vector<qint32> rest;
    // keptItems runs in ascending order, so both halves stay in file order, which the layouts
    // below rely on.
    for (const qint32 i : keptItems())
        (_index->isSpecialEvent(i) ? specials : rest).push_back(i);

    // With the catch-up group selected, special events are left out altogether.
    if (!specials.empty() && _selectedGroup != catchupGroup)
        appendSpecialEvents(*list, specials, rest.empty());

    if (!rest.empty()) {
        // One mode is chosen for the whole list: by the selected group or, failing that, by the
        // name of the first remaining item.
        const bool catchupMode =
            _selectedGroup == catchupGroup || VelmoService::isCatchupItem(_index->item(rest.front()).name());
        if (catchupMode) {
            for (CatchupChannelGroup &channel : CatchupGrouping::group(*_index, rest)) {
                // The size before the push_back is the position the group is about to take, so the
                // entry has to be added first.
                list->entries.push_back({DisplayList::Kind::CatchupChannelGroup, qint32(list->catchupChannelGroups.size())});
                list->catchupChannelGroups.push_back(std::move(channel));
            }
        } else if (_isLiveChannelGroup()) {
            list->entries.reserve(rest.size());
            for (const qint32 i : rest)
                list->entries.push_back({DisplayList::Kind::Item, i});
        } else {
            appendTitles(*list, rest);
        }
    }
    _displayList = std::move(list);
}

void PlaylistCategorization::appendSpecialEvents(DisplayList &list, const std::vector<qint32> &specials,
                                                 bool restEmpty) const
{
    std::map<QString, QList<VelmoPlaylistItem>> byChannel; // QString's < is code-unit order
    for (const qint32 i : specials) {
        const VelmoPlaylistItem item = _index->item(i);
        byChannel[VelmoService::extractSpecialEventChannel(item.name()).value_or(u"Other"_s)].append(item);
    }
    const bool specialEventsOnly = _selectedGroup == specialEventsGroup;
    // The header and the divider set the events apart from other items, so neither appears when
    // the special events group itself is selected.
    if (!specialEventsOnly)
        list.entries.push_back({DisplayList::Kind::SpecialEventsHeader, qint32(specials.size())});
    for (auto &[channel, items] : byChannel) {
        list.entries.push_back({DisplayList::Kind::SpecialEventGroup, qint32(list.specialEventGroups.size())});
        list.specialEventGroups.push_back({channel, std::move(items)});
    }
    if (!restEmpty && !specialEventsOnly)
        list.entries.push_back({DisplayList::Kind::SectionDivider, 0});
}

// Adds entries name by name, in name-rank order. Both branches below fill byName and start in the
// same form: slot r covers byName from start[r] up to start[r + 1], which is why start gets one
// closing element at the end. A name without seasons becomes one entry, a name with seasons one
// entry for each season.
void PlaylistCategorization::appendTitles(DisplayList &list, const std::vector<qint32> &rest) const
{
    // The kept items by name rank, file order kept within a name, and where each rank starts.
    std::vector<qint32> byName;
    std::vector<qint32> start;
    std::vector<qint32> rankAt; // the name rank of each start; empty: each rank has its start
    // With 80,000 items in the playlist, 10,000 kept ones are enough to take this branch.
    if (rest.size() >= size_t(_index->size()) / 8) {
        // Much of the playlist (no search, or a short one): the index's own name order, filtered,
        // is one pass in memory order. The kept items are marked one bit each, a map small
        // enough to stay in the processor's cache while it is read out of order.
        std::vector<quint64> kept((size_t(_index->size()) + 63) / 64, 0);
        // Item 70, for example, is bit 6 of word 1.
        for (const qint32 i : rest)
            kept[size_t(i) / 64] |= quint64(1) << (size_t(i) % 64);
        const std::vector<qint32> &all = _index->itemsByName();
        const std::vector<qint32> &starts = _index->nameRankStarts();
        byName.reserve(rest.size());
        start.reserve(starts.size());
        for (size_t r = 0; r + 1 < starts.size(); ++r) {
            // A rank gets its start even when none of its items were kept, so slot and rank stay
            // the same number; the empty slots are skipped later.
            start.push_back(qint32(byName.size()));
            for (qint32 k = starts[r]; k < starts[r + 1]; ++k) {
                const size_t i = size_t(all[size_t(k)]);
                if ((kept[i / 64] >> (i % 64)) & 1)
                    byName.push_back(qint32(i));
            }
        }
        start.push_back(qint32(byName.size()));
    } else {
        // A few items: sorted by (name rank, file order) as single numbers.
        std::vector<quint64> keyed;
        keyed.reserve(rest.size());
        // Rank in the high half, item index in the low half: rank 3, item 5 becomes 3 * 2^32 + 5.
        // The indexes differ, so no two keys are equal and the sort need not be stable.
        for (const qint32 i : rest)
            keyed.push_back(quint64(quint32(_index->nameRank(i))) << 32 | quint32(i));
        std::sort(keyed.begin(), keyed.end());
        byName.reserve(rest.size());
        for (size_t k = 0; k < keyed.size(); ++k) {
            // A changed high half begins a new name. Slots no longer equal ranks here, so rankAt
            // records the rank of each.
            if (k == 0 || (keyed[k] >> 32) != (keyed[k - 1] >> 32)) {
                start.push_back(qint32(k));
                rankAt.push_back(qint32(keyed[k] >> 32));
            }
            byName.push_back(qint32(keyed[k] & 0xffffffffu));
        }
        start.push_back(qint32(byName.size()));
    }

    list.entries.reserve(rest.size());
    std::vector<qint32> withSeason;
    for (size_t r = 0; r + 1 < start.size(); ++r) {
        const auto first = byName.begin() + start[r];
        const auto last = byName.begin() + start[r + 1];
        if (first == last)
            continue;
        const auto hasSeason = [&](qint32 i) { return _index->seasonRank(i) >= 0; };
        const qint32 rank = rankAt.empty() ? qint32(r) : rankAt[r];
        // Even if the name has seasons in the playlist, the filter may have kept none of those
        // items, hence the second test.
        if (!_index->nameHasSeason(rank) || std::none_of(first, last, hasSeason)) {
            // The first kept item stands for the name; _getDuplicatesForItem finds the other
            // versions.
            list.entries.push_back({DisplayList::Kind::Item, *first});
            continue;
        }
        withSeason.clear();
        // Once a name has a season, its kept items without one get no entry.
        std::copy_if(first, last, std::back_inserter(withSeason), hasSeason);
        // Seasons in token order; within a season by episode token, an item without one counting
        // as equal to any other (a stable sort keeps their file order among equals).
        std::stable_sort(withSeason.begin(), withSeason.end(), [&](qint32 a, qint32 b) {
            const qint32 sa = _index->seasonRank(a);
            const qint32 sb = _index->seasonRank(b);
            if (sa != sb)
                return sa < sb;
            const qint32 ea = _index->episodeRank(a);
            const qint32 eb = _index->episodeRank(b);
            return ea >= 0 && eb >= 0 && ea < eb;
        });
        // Taken from the first kept item of the name, which may itself have no season.
        const VelmoPlaylistItem firstOfName = _index->item(*first);
        const QString name = firstOfName.name();
        const QString logo = firstOfName.logo();
        for (auto season = withSeason.begin(); season != withSeason.end();) {
            const qint32 rank = _index->seasonRank(*season);
            // Sorting has put equal seasons side by side, so each run is one group: ranks 1, 1, 2
            // give two entries.
            auto seasonEnd = std::find_if(season, withSeason.end(), [&](qint32 i) { return _index->seasonRank(i) != rank; });
            SeasonGroup group{name, _index->seasonToken(rank), {}, logo};
            group.episodes.reserve(seasonEnd - season);
            for (auto it = season; it != seasonEnd; ++it)
                group.episodes.append(_index->item(*it));
            list.entries.push_back({DisplayList::Kind::SeasonGroup, qint32(list.seasonGroups.size())});
            list.seasonGroups.push_back(std::move(group));
            season = seasonEnd;
        }
    }
}

std::vector<PlaylistCategorization::LiveRow> PlaylistCategorization::liveRows() const
{
    const DisplayList &list = *_displayList;
    // There is one row for each display entry, drawn and without a guide id by default, so the
    // result can be indexed like the list even when nothing is grouped.
    std::vector<LiveRow> rows(size_t(list.size()));
    if (!_isLiveChannelGroup())
        return rows;
    QHash<QString, qsizetype> firstRowOfGuideId;
    for (qsizetype e = 0; e < list.size(); ++e) {
        if (list.kind(e) != DisplayList::Kind::Item)
            continue;
        const VelmoPlaylistItem item = list.item(e);
        // The name is put into the form of the map's keys; a channel that is not in the map yields
        // an empty id.
        const QString guideId = _guideChannelMap.value(TextWhitespace::trimmed(item.name().toLower()));
        if (guideId.isEmpty())
            continue;
        LiveRow &row = rows[size_t(e)];
        row.guideId = guideId;
        // For a new id this returns e itself, otherwise the first row that had it. If entries 2, 5
        // and 9 share an id, row 2 collects all three item indexes, and 5 and 9 are not drawn.
        const auto [firstRow, inserted] = findOrInsert(firstRowOfGuideId, guideId, e);
        if (!inserted)
            row.drawn = false;
        rows[size_t(firstRow)].memberIndexes.append(item.index());
    }
    return rows;
}
