/*
 * Converts a watchlist item between three shapes: the struct, the JSON text stored on the device
 * and the records of the portal's API. Reading stored text is strict, and one wrong value rejects
 * the whole item, while an API record needs no more than a readable id and gets defaults for the
 * rest. The two forms differ in their keys: "titleId" and "tmdbId" when stored, "id" and "tmdb_id"
 * from the API.
 */
#include "local_watchlist_item.h"

#include "json_text.h"
#include "local_time_text.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

QString LocalWatchlistItem::toJsonText() const
{
    // Built as text because a QJsonObject would sort the keys. The id goes in as its decimal
    // digits, without passing through a double.
    return JsonText::object({
        {u"titleId"_s, QString::number(titleId)},
        {u"title"_s, JsonText::quoted(title)},
        {u"type"_s, JsonText::quoted(type)},
        {u"year"_s, JsonText::optionalQuoted(year)},
        {u"poster"_s, JsonText::optionalQuoted(poster)},
        {u"tmdbId"_s, JsonText::optionalQuoted(tmdbId)},
        {u"addedAt"_s, JsonText::quoted(LocalTimeText::format(addedAt))},
        {u"syncedToServer"_s, syncedToServer ? u"true"_s : u"false"_s},
    });
}

std::optional<LocalWatchlistItem> LocalWatchlistItem::fromJson(const QJsonObject &json)
{
    LocalWatchlistItem item;
    const QJsonValue id = json.value(u"titleId"_s);
    const double number = id.toDouble();
    // An integer, exactly: JSON numbers beyond 2^53 are not read as ids.
    if (!id.isDouble() || number != double(qint64(number)) || std::abs(number) > 9007199254740992.0)
        return std::nullopt;
    item.titleId = qint64(number);
    const QJsonValue title = json.value(u"title"_s);
    const QJsonValue type = json.value(u"type"_s);
    const QJsonValue addedAt = json.value(u"addedAt"_s);
    if (!title.isString() || !type.isString() || !addedAt.isString())
        return std::nullopt;
    item.title = title.toString();
    item.type = type.toString();
    item.addedAt = LocalTimeText::parse(addedAt.toString());
    if (!item.addedAt.isValid())
        return std::nullopt;
    if (!JsonText::readOptionalString(json, u"year"_s, item.year) || !JsonText::readOptionalString(json, u"poster"_s, item.poster)
        || !JsonText::readOptionalString(json, u"tmdbId"_s, item.tmdbId))
        return std::nullopt;
    const QJsonValue synced = json.value(u"syncedToServer"_s);
    // Wrong kinds are rejected here because toBool(false) would quietly read them as false.
    if (!synced.isUndefined() && !synced.isNull() && !synced.isBool())
        return std::nullopt;
    item.syncedToServer = synced.toBool(false);
    return item;
}

std::optional<qint64> LocalWatchlistItem::idOfApiTitle(const QJsonObject &record)
{
    const std::optional<QString> text = JsonText::textForm(record.value(u"id"_s));
    if (!text)
        return std::nullopt;
    bool ok = false;
    // The whole text has to be a number that fits 64 bits: "42" gives 42, while "42a" and "4.5"
    // give nothing.
    const qint64 id = text->toLongLong(&ok, 10);
    return ok ? std::optional(id) : std::nullopt;
}

std::optional<LocalWatchlistItem> LocalWatchlistItem::fromApiTitle(const QJsonObject &record, const QDateTime &now)
{
    const std::optional<qint64> id = idOfApiTitle(record);
    if (!id)
        return std::nullopt;
    LocalWatchlistItem item;
    item.titleId = *id;
    item.title = JsonText::textForm(record.value(u"title"_s)).value_or(u"Unknown"_s);
    item.type = JsonText::textForm(record.value(u"type"_s)).value_or(QString());
    item.year = JsonText::textForm(record.value(u"year"_s));
    item.poster = JsonText::textForm(record.value(u"poster"_s));
    item.tmdbId = JsonText::textForm(record.value(u"tmdb_id"_s));
    // The time is passed in, so the records of one merge can share it. syncedToServer keeps its
    // default of false; a caller that took the record from the portal's list sets it.
    item.addedAt = now;
    return item;
}
