#pragma once

#include "velmo_models.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The values the catch-up categorisation hands to the screens: episodes of a show on a channel,
// the shows of a channel. Immutable once built (the lists are not changed after construction);
// items are held by reference, as items always are.

// One catch-up recording.
struct CatchupEpisode
{
    QString date;  // DD-MM-YYYY from extractCatchupDate of the item's name; empty without a date
    QString label; // what the row shows: formatCatchupDate of date, else the item's name
    VelmoPlaylistItem item;

    // The episode of a playlist item, date and label read from its name.
    [[nodiscard]] static CatchupEpisode fromItem(const VelmoPlaylistItem &item);
};

// The recordings of one show on one channel.
struct CatchupGroup
{
    QString title;
    QString channel;
    QList<CatchupEpisode> episodes; // newest first
    QString logo;                   // of the first item put into the group; may be empty

    // The latest calendar date among the episodes' dates; nothing when none gives one. Computed on
    // every call (it is a sort key, so keep it cheap).
    [[nodiscard]] std::optional<QDate> latestEpisodeDate() const;
};

// All shows of one channel.
struct CatchupChannelGroup
{
    QString channel;
    QList<CatchupGroup> shows;

    // The latest date over the episodes of every show.
    [[nodiscard]] std::optional<QDate> latestEpisodeDate() const;
};

namespace CatchupDates {

// The calendar date of year, month and day where a month or day out of range rolls over (31-02
// gives 2 March, month 13 January of the next year, day 0 the last day of the month before,
// negative values further back), as a normalising date constructor does. Years count
// astronomically (year 0 is the year before 1, which QDate calls -1). Nothing when the result
// lies beyond what QDate can hold.
[[nodiscard]] std::optional<QDate> normalisedDate(qint64 year, qint64 month, qint64 day);

// The date of an episode's DD-MM-YYYY text: three "-"-separated integers, normalised; nothing
// when the text is not of that shape.
[[nodiscard]] std::optional<QDate> episodeDate(QStringView date);

} // namespace CatchupDates
