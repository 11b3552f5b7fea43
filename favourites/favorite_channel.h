#pragma once

#include "stream_variant.h"
#include "velmo_models.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A favourite channel: known by its name (exact), with every stream address under which the
// playlist offered it, the playlist's group it came from and the user's group it is filed under.
struct FavoriteChannel
{
    QString name;
    QString logoUrl;
    std::optional<QString> groupTitle;
    std::optional<QString> userGroup; // none: ungrouped
    QDateTime addedAt;                // local date and time
    QList<StreamVariant> variants;    // in playlist order

    // The first variant's address; empty without one.
    [[nodiscard]] QString streamUrl() const;
    [[nodiscard]] FavoriteChannel copyWith(std::optional<QString> group) const;

    // A new favourite of a playlist entry: its name, logo and group, no user group, and one
    // variant per version (the entries of that name, in file order).
    [[nodiscard]] static FavoriteChannel ofPlaylistEntry(const VelmoPlaylistItem &item,
                                                         const QList<VelmoPlaylistItem> &versions,
                                                         const QDateTime &addedAt);

    // {"name", "logoUrl", "groupTitle", "userGroup", "addedAt", "variants"}, keys in that order;
    // "addedAt" as local ISO-8601 with milliseconds (microseconds only when not zero).
    [[nodiscard]] QString toJsonText() const;
    // Reads the stored form, and the older form with one "streamUrl" instead of "variants". A
    // missing or unreadable "addedAt" reads as `now`. Nothing when a field has the wrong kind of
    // value (a variant that is not an object, say): the element is kept aside, never guessed at.
    [[nodiscard]] static std::optional<FavoriteChannel> fromJson(const QJsonObject &json, const QDateTime &now);

    // Equal when the names are.
    friend bool operator==(const FavoriteChannel &a, const FavoriteChannel &b) { return a.name == b.name; }
};
