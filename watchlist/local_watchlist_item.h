#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A title on the user's watchlist as this device keeps it: known by the portal's title id, with
// what the screens show of it and whether the portal is known to hold it too.
struct LocalWatchlistItem
{
    qint64 titleId = 0;
    QString title;
    QString type; // "movie", "series" or empty
    std::optional<QString> year;
    std::optional<QString> poster; // relative to the media base URL, or absolute
    std::optional<QString> tmdbId;
    QDateTime addedAt; // local, when the item was made on this device
    bool syncedToServer = false;

    // {"titleId", "title", "type", "year", "poster", "tmdbId", "addedAt", "syncedToServer"}, keys
    // in that order, optional values as null.
    [[nodiscard]] QString toJsonText() const;
    // Nothing when a required key is missing or a value has the wrong kind ("syncedToServer" null
    // or absent reads as false).
    [[nodiscard]] static std::optional<LocalWatchlistItem> fromJson(const QJsonObject &json);

    // The title id of a watchlist API record: the text form of its "id" read as a decimal integer;
    // nothing when it is missing or not a number.
    [[nodiscard]] static std::optional<qint64> idOfApiTitle(const QJsonObject &record);
    // A new, unsynced item of a watchlist API record ("Unknown" without a title, an empty type
    // without one); nothing when its id cannot be read.
    [[nodiscard]] static std::optional<LocalWatchlistItem> fromApiTitle(const QJsonObject &record, const QDateTime &now);
};
