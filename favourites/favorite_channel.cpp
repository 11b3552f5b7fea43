#include "favorite_channel.h"

#include "json_text.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

QString optionalText(const std::optional<QString> &text)
{
    return text ? JsonText::quoted(*text) : u"null"_s;
}

// A string, or nothing when absent or null; false (a format error) for any other kind of value.
bool readOptional(const QJsonObject &json, const QString &key, std::optional<QString> &into)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    into = value.toString();
    return true;
}

// "2024-12-15T20:00:00.123" and the like, with more fraction digits or a zone as other writers
// put them; an invalid time when the text is none of these.
QDateTime parseLocalTime(const QString &text)
{
    static const QRegularExpression longFraction(uR"((\.\d{3})\d+)"_s);
    QString trimmed = text;
    trimmed.replace(longFraction, u"\\1"_s);
    QDateTime time = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime() : QDateTime();
}

} // namespace

FavoriteChannel FavoriteChannel::ofPlaylistEntry(const VelmoPlaylistItem &item, const QList<VelmoPlaylistItem> &versions,
                                                 const QDateTime &addedAt)
{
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
        {u"groupTitle"_s, optionalText(groupTitle)},
        {u"userGroup"_s, optionalText(userGroup)},
        {u"addedAt"_s, JsonText::quoted(addedAt.toLocalTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s))},
        {u"variants"_s, u'[' + variantTexts.join(u',') + u']'},
    });
}

std::optional<FavoriteChannel> FavoriteChannel::fromJson(const QJsonObject &json, const QDateTime &now)
{
    FavoriteChannel favorite;
    const QJsonValue variants = json.value(u"variants"_s);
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
        favorite.variants.append({url.toString(), 0});
    }
    std::optional<QString> name;
    std::optional<QString> logoUrl;
    if (!readOptional(json, u"name"_s, name) || !readOptional(json, u"logoUrl"_s, logoUrl)
        || !readOptional(json, u"groupTitle"_s, favorite.groupTitle)
        || !readOptional(json, u"userGroup"_s, favorite.userGroup))
        return std::nullopt;
    favorite.name = name.value_or(QString());
    favorite.logoUrl = logoUrl.value_or(QString());
    const QJsonValue addedAt = json.value(u"addedAt"_s);
    const QDateTime parsed = addedAt.isString() ? parseLocalTime(addedAt.toString()) : QDateTime();
    favorite.addedAt = parsed.isValid() ? parsed : now;
    return favorite;
}
