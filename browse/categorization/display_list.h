#pragma once

#include "velmo_catchup_models.h"
#include "velmo_models.h"

#include <QList>
#include <QString>

#include <vector>

// The special events of one channel, in file order.
struct SpecialEventGroup
{
    QString channel;
    QList<VelmoPlaylistItem> items;
};

// One season of a series: the entries sharing a name whose URLs carry the season token, sorted
// by episode; logo of the first entry of the name.
struct SeasonGroup
{
    QString name;
    QString season;
    QList<VelmoPlaylistItem> episodes;
    QString logo;
};

// What the playlist screen shows, one entry after another. An immutable value, replaced as a
// whole: each entry is a kind and a reference into the side tables (or the item's index), so a
// list of 300,000 single items costs 8 bytes an entry.
class DisplayList
{
public:
    enum class Kind : quint8 {
        SpecialEventsHeader, // ref: the number of special-event items that passed the filter
        SpecialEventGroup,   // ref: index into specialEventGroups
        SectionDivider,
        CatchupChannelGroup, // ref: index into catchupChannelGroups
        SeasonGroup,         // ref: index into seasonGroups
        Item,                // ref: the item's index in the playlist
    };
    struct Entry
    {
        Kind kind;
        qint32 ref;
    };

    VelmoPlaylist playlist;
    std::vector<Entry> entries;
    std::vector<SpecialEventGroup> specialEventGroups;
    std::vector<CatchupChannelGroup> catchupChannelGroups;
    std::vector<SeasonGroup> seasonGroups;

    [[nodiscard]] qsizetype size() const { return qsizetype(entries.size()); }
    [[nodiscard]] Kind kind(qsizetype i) const { return entries[size_t(i)].kind; }
    [[nodiscard]] VelmoPlaylistItem item(qsizetype i) const { return playlist.at(entries[size_t(i)].ref); }
    [[nodiscard]] int headerCount(qsizetype i) const { return entries[size_t(i)].ref; }
    [[nodiscard]] const SpecialEventGroup &specialEventGroup(qsizetype i) const
    {
        return specialEventGroups[size_t(entries[size_t(i)].ref)];
    }
    [[nodiscard]] const CatchupChannelGroup &catchupChannelGroup(qsizetype i) const
    {
        return catchupChannelGroups[size_t(entries[size_t(i)].ref)];
    }
    [[nodiscard]] const SeasonGroup &seasonGroup(qsizetype i) const { return seasonGroups[size_t(entries[size_t(i)].ref)]; }
};
