#pragma once

#include "favorite_channel.h"

#include <QList>
#include <QString>
#include <QStringList>

// One section of My Channels: a group of the user's, or the favourites filed under none.
struct MyChannelsSection
{
    // The key of the section's open state: the group's name, or ungroupedKey.
    QString key;
    // The group's name, or "Ungrouped".
    QString title;
    bool ungrouped = false;
    // Positions of its favourites in the stored list, in that order.
    QList<qsizetype> members;

    static constexpr const char *ungroupedKey = "__ungrouped__";
};

// One section per group, in the stored order of the group list (empty groups too, a name listed
// twice once), then "Ungrouped" when a favourite belongs to no group: filed under none, under an
// empty name, or under a name that is not in the list (its group was deleted, or the list was
// lost), so that no favourite is ever out of sight.
[[nodiscard]] QList<MyChannelsSection> buildMyChannelsSections(const QList<FavoriteChannel> &favorites,
                                                               const QStringList &groups);

// "1 channel", "0 channels", "2 channels": the noun without its "s" for a count of exactly 1.
[[nodiscard]] QString countedNoun(qsizetype count, const QString &noun);
