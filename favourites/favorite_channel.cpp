/*
 * Builds favourites from playlist entries and converts them to and from their stored JSON text.
 * Reading is strict about the kind of most values, and one wrong value rejects the whole record,
 * so that the caller can keep the original text. The date is the exception and falls back to the
 * time passed in.
 */
#include "favorite_channel.h"

#include "json_text.h"
#include "local_time_text.h"

#include <QJsonArray>
#include <QJsonValue>

using namespace Qt::StringLiterals;

FavoriteChannel FavoriteChannel::ofPlaylistEntry(const VelmoPlaylistItem &item, const QList<VelmoPlaylistItem> &versions,
                                                 const QDateTime &addedAt)
{
    // Only the addresses and indexes come from the versions, so an empty list of versions gives a
    // favourite without variants, even though the item has an address.
    FavoriteChannel favorite{item.name(), item.logo(), item.group(), std::nullopt, addedAt, {}};
    favorite.variants.reserve(versions.size());
    for (const VelmoPlaylistItem &version : versions)
        favorite.variants.append({version.url(), version.index()});
    return favorite;
}

QString FavoriteChannel::streamUrl() const
{
    return variants.isEmpty() ? QString() : variants.constFirst().streamUrl;
}

FavoriteChannel FavoriteChannel::copyWith(std::optional<QString> group) const
{
    FavoriteChannel copy = *this;
    // Passing none clears the user group; it does not mean "leave as it is".
    copy.userGroup = std::move(group);
    return copy;
}

QString FavoriteChannel::toJsonText() const
{
    QStringList variantTexts;
    for (const StreamVariant &variant : variants)
        variantTexts << variant.toJsonText();
    return JsonText::object({
        {u"name"_s, JsonText::quoted(name)},
        {u"logoUrl"_s, JsonText::quoted(logoUrl)},
        {u"groupTitle"_s, JsonText::optionalQuoted(groupTitle)},
        {u"userGroup"_s, JsonText::optionalQuoted(userGroup)},
        {u"addedAt"_s, JsonText::quoted(LocalTimeText::format(addedAt))},
        {u"variants"_s, u'[' + variantTexts.join(u',') + u']'},
    });
}

std::optional<FavoriteChannel> FavoriteChannel::fromJson(const QJsonObject &json, const QDateTime &now)
{
    FavoriteChannel favorite;
    const QJsonValue variants = json.value(u"variants"_s);
    // A null counts as missing and lets the older form be tried. An empty array does not: it gives
    // a favourite without variants, even when a "streamUrl" is present.
    if (!variants.isUndefined() && !variants.isNull()) {
        if (!variants.isArray())
            return std::nullopt;
        for (const QJsonValue &element : variants.toArray()) {
            const std::optional<StreamVariant> variant =
                element.isObject() ? StreamVariant::fromJson(element.toObject()) : std::nullopt;
            if (!variant)
                return std::nullopt;
            favorite.variants.append(*variant);
        }
    } else if (json.contains(u"streamUrl"_s)) {
        const QJsonValue url = json.value(u"streamUrl"_s);
        if (!url.isNull() && !url.isString())
            return std::nullopt;
        // A null address becomes an empty text here, so the favourite still gets one variant, with
        // index 0.
        favorite.variants.append({url.toString(), 0});
    }
    // These two fields are plain strings, so they are read through optionals first; one left unset
    // ends as an empty text.
    std::optional<QString> name;
    std::optional<QString> logoUrl;
    if (!JsonText::readOptionalString(json, u"name"_s, name) || !JsonText::readOptionalString(json, u"logoUrl"_s, logoUrl)
        || !JsonText::readOptionalString(json, u"groupTitle"_s, favorite.groupTitle)
        || !JsonText::readOptionalString(json, u"userGroup"_s, favorite.userGroup))
        return std::nullopt;
    favorite.name = name.value_or(QString());
    favorite.logoUrl = logoUrl.value_or(QString());
    const QJsonValue addedAt = json.value(u"addedAt"_s);
    // A value of another kind, such as the number 5, gives an invalid date and so ends as now,
    // without rejecting the record.
    const QDateTime parsed = addedAt.isString() ? LocalTimeText::parse(addedAt.toString()) : QDateTime();
    favorite.addedAt = parsed.isValid() ? parsed : now;
    return favorite;
}
