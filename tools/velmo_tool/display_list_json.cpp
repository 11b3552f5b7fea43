/*
 * Writes the state of a categorized playlist as JSON text: its groups, the selected group and the
 * display list. Small helpers turn values into JSON fragments, which the larger ones join, so a
 * fragment must be quoted or converted exactly once. Playlist items appear as their index numbers,
 * which keeps the output short and lets a reader match them to the playlist.
 */
#include "display_list_json.h"

#include "json_text.h"

#include <QDate>

using namespace Qt::StringLiterals;
using JsonText::quoted;

namespace {

QString number(qint64 value)
{
    return QString::number(value);
}

// Joins fragments that are already valid JSON; raw text must go through stringArray instead. An
// empty list gives "[]".
QString array(const QStringList &values)
{
    return u'[' + values.join(u',') + u']';
}

QString stringArray(const QStringList &texts)
{
    QStringList quotedTexts;
    for (const QString &text : texts)
        quotedTexts.append(quoted(text));
    return array(quotedTexts);
}

// Items with the indexes 4 and 9 give "[4,9]", in the order of the list.
QString indexes(const QList<VelmoPlaylistItem> &items)
{
    QStringList out;
    for (const VelmoPlaylistItem &item : items)
        out.append(number(item.index()));
    return array(out);
}

// An ISO date in quotes, such as "2024-03-08", or a bare null when there is none.
QString date(const std::optional<QDate> &value)
{
    return value ? quoted(value->toString(Qt::ISODate)) : u"null"_s;
}

// One catch-up show with its episodes in the order the group holds them; each episode points to
// its playlist item by index.
QString show(const CatchupGroup &group)
{
    QStringList episodes;
    for (const CatchupEpisode &episode : group.episodes)
        episodes.append(JsonText::object(
            {{u"date"_s, quoted(episode.date)}, {u"label"_s, quoted(episode.label)}, {u"item"_s, number(episode.item.index())}}));
    return JsonText::object({{u"title"_s, quoted(group.title)},
                             {u"channel"_s, quoted(group.channel)},
                             {u"logo"_s, quoted(group.logo)},
                             {u"latestEpisodeDate"_s, date(group.latestEpisodeDate())},
                             {u"episodes"_s, array(episodes)}});
}

// Turns display list entry i into one object whose "kind" tells the reader which other keys to
// expect. The row may be null and matters only for plain items; the other kinds ignore it.
QString entry(const PlaylistCategorization &categorization, const DisplayList &list, qsizetype i,
              const PlaylistCategorization::LiveRow *row)
{
    switch (list.kind(i)) {
    case DisplayList::Kind::SpecialEventsHeader:
        return JsonText::object({{u"kind"_s, quoted(u"specialEventsHeader"_s)}, {u"count"_s, number(list.headerCount(i))}});
    case DisplayList::Kind::SpecialEventGroup: {
        const SpecialEventGroup &group = list.specialEventGroup(i);
        return JsonText::object({{u"kind"_s, quoted(u"specialEventGroup"_s)},
                                 {u"channel"_s, quoted(group.channel)},
                                 {u"items"_s, indexes(group.items)}});
    }
    case DisplayList::Kind::SectionDivider:
        return JsonText::object({{u"kind"_s, quoted(u"divider"_s)}});
    case DisplayList::Kind::CatchupChannelGroup: {
        const CatchupChannelGroup &channel = list.catchupChannelGroup(i);
        QStringList shows;
        for (const CatchupGroup &group : channel.shows)
            shows.append(show(group));
        return JsonText::object({{u"kind"_s, quoted(u"catchupChannelGroup"_s)},
                                 {u"channel"_s, quoted(channel.channel)},
                                 {u"latestEpisodeDate"_s, date(channel.latestEpisodeDate())},
                                 {u"shows"_s, array(shows)}});
    }
    case DisplayList::Kind::SeasonGroup: {
        const SeasonGroup &season = list.seasonGroup(i);
        return JsonText::object({{u"kind"_s, quoted(u"seasonGroup"_s)},
                                 {u"name"_s, quoted(season.name)},
                                 {u"season"_s, quoted(season.season)},
                                 {u"logo"_s, quoted(season.logo)},
                                 {u"episodes"_s, indexes(season.episodes)}});
    }
    case DisplayList::Kind::Item:
        // Plain items leave the switch and are built below, because their keys depend on the row.
        // The other kinds return from their case, and a new kind must do so too or it would be
        // read as an item.
        break;
    }
    const VelmoPlaylistItem item = list.item(i);
    // Collected in a list, not written at once, so that the optional guide keys can be appended
    // after the fixed ones.
    QList<QPair<QString, QString>> members{{u"kind"_s, quoted(u"item"_s)},
                                           {u"item"_s, number(item.index())},
                                           {u"versions"_s, indexes(categorization._getDuplicatesForItem(item))}};
    // Without a row the guide keys are absent altogether, which differs from a row without a guide
    // id, where "guideId" is null.
    if (row) {
        members.append({u"guideId"_s, row->guideId.isEmpty() ? u"null"_s : quoted(row->guideId)});
        members.append({u"drawn"_s, row->drawn ? u"true"_s : u"false"_s});
        // "members" appears only when the row has some, so a reader must not expect an empty
        // array.
        if (!row->memberIndexes.isEmpty()) {
            QStringList memberList;
            for (const qint32 member : row->memberIndexes)
                memberList.append(number(member));
            members.append({u"members"_s, array(memberList)});
        }
    }
    return JsonText::object(members);
}

} // namespace

QString DisplayListJson::categorization(const PlaylistCategorization &categorization, bool withGuideRows)
{
    // The display list must exist, as the pointer is dereferenced without a test.
    const DisplayList &list = *categorization.displayList();
    // Guide rows need both the caller's request and a live channel group; otherwise entries are
    // written without guide keys.
    const bool guideRows = withGuideRows && categorization._isLiveChannelGroup();
    const std::vector<PlaylistCategorization::LiveRow> rows = guideRows ? categorization.liveRows()
                                                                        : std::vector<PlaylistCategorization::LiveRow>();
    QStringList entries;
    entries.reserve(list.size());
    // Rows are matched to entries by position, so liveRows() must give a row for each entry of the
    // display list, not just for the items.
    for (qsizetype i = 0; i < list.size(); ++i)
        entries.append(entry(categorization, list, i, guideRows ? &rows[size_t(i)] : nullptr));
    const auto &selected = categorization.selectedGroup();
    // Each entry gets its own line, so that two outputs can be compared line by line; an empty
    // list leaves a blank line between the brackets, which is still valid JSON.
    return JsonText::object({{u"groups"_s, stringArray(categorization.availableGroups())},
                             {u"selectedGroup"_s, selected ? quoted(*selected) : u"null"_s},
                             {u"displayList"_s, u"[\n"_s + entries.join(u",\n"_s) + u"\n]"_s}});
}
