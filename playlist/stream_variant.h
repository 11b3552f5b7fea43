#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One playable variant of a favourite channel: a playlist item's stream URL and its position in
// its playlist. A value; the favourites store keeps a list of them per favourite.
struct StreamVariant
{
    QString streamUrl;
    int index = 0;

    // {"streamUrl": ..., "index": ...}, keys in that order.
    [[nodiscard]] QString toJsonText() const;
    // A missing or null "streamUrl" reads as the empty text and a missing or null "index" as 0.
    // Nothing (a format error) when "streamUrl" is not a string or "index" is not a whole number
    // that fits an int.
    [[nodiscard]] static std::optional<StreamVariant> fromJson(const QJsonObject &json);

    friend bool operator==(const StreamVariant &, const StreamVariant &) = default;
};
