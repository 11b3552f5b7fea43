/*
 * Turns catalog answers into CatalogItem records and derives from them what a title card shows. A
 * body goes through decodeCatalogResponse, and the resulting value through
 * parseCatalogListResponse, which builds one item per object. Parsing keeps the texts almost as
 * they came; trimming, placeholder words and number checks wait until a title, rating or poster is
 * asked for.
 */
#include "catalog_models.h"

#include "catalog_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

namespace {

bool meansNoYear(const QString &year)
{
    // Expects trimmed text, since " 0" would pass as a year; catalogTitleWithYear trims before it
    // asks.
    return year.isEmpty() || year == u"0" || year == u"null";
}

// A rating as a badge shows it, when it is a number above zero.
std::optional<QString> badgeOf(const std::optional<QString> &rating)
{
    if (!rating)
        return std::nullopt;
    const QString text = rating->trimmed();
    // A shortcut for the common empty forms; other spellings of zero, such as "0.00", are caught
    // by the number check below.
    if (text.isEmpty() || text == u"null" || text == u"0" || text == u"0.0")
        return std::nullopt;
    const std::optional<double> number = CatalogJson::decimal(text);
    if (!number || *number <= 0)
        return std::nullopt;
    // This rounds rather than cuts: 7.96 becomes "8.0".
    return QString::number(*number, 'f', 1);
}

std::optional<QString> trimmedUnlessEmpty(const std::optional<QString> &text)
{
    // Text of blanks alone counts as absent, so the caller can move on to its next choice.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace

CatalogItem CatalogItem::fromJson(const QJsonObject &object)
{
    CatalogItem item;
    item.id = CatalogJson::textOrEmpty(object, u"id"_s);
    item.title = CatalogJson::textOrEmpty(object, u"title"_s);
    item.year = CatalogJson::textOrEmpty(object, u"year"_s);
    item.thumbnail = CatalogJson::text(object, u"thumbnail"_s);
    item.cover = CatalogJson::text(object, u"cover"_s);
    item.tmdbId = CatalogJson::text(object, u"tmdb_id"_s);
    // From here on a present tmdbId is neither empty nor the word "null".
    if (item.tmdbId && (item.tmdbId->isEmpty() || *item.tmdbId == u"null"))
        item.tmdbId.reset();
    item.rating = CatalogJson::text(object, u"rating"_s);
    item.imdbRating = CatalogJson::text(object, u"imdb_rating"_s);
    item.tmdbRating = CatalogJson::text(object, u"tmdb_rating"_s);
    return item;
}

CatalogResult<QJsonValue> decodeCatalogResponse(const QByteArray &body)
{
    const QJsonValue none(QJsonValue::Undefined);
    const QByteArray text = body.trimmed();
    // Without this return an empty body would be wrapped to "[]", hold no element and be reported
    // as an error.
    if (text.isEmpty())
        return {none, std::nullopt};
    // Qt reads only an object or an array at the top of a document; in an array of its own a body
    // of any single JSON value reads too, and a body of anything else does not.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + text + ']', &error);
    // The wrapping also lets a body of 1,2 parse, as an array of two elements; the size check
    // turns that into an error.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return {none, u"the answer is no JSON (%1)"_s.arg(error.error != QJsonParseError::NoError
                                                             ? error.errorString() : u"more than one value"_s)};
    return {document.array().first(), std::nullopt};
}

QList<CatalogItem> parseCatalogListResponse(const QJsonValue &decoded)
{
    QList<CatalogItem> items;
    // toObject() and toArray() give empty containers for a value of another type, so a wrong shape
    // at either level just ends the loop at once.
    for (const QJsonValue &element : decoded.toObject().value(u"data"_s).toArray()) {
        if (element.isObject())
            items.append(CatalogItem::fromJson(element.toObject()));
    }
    return items;
}

QString catalogTitleWithYear(const CatalogItem &item)
{
    const QString title = item.title.trimmed();
    const QString year = item.year.trimmed();
    return meansNoYear(year) ? title : u"%1 (%2)"_s.arg(title, year);
}

std::optional<QString> catalogDisplayRating(const CatalogItem &item)
{
    // The order sets the preference, and an unusable rating does not end the search: a TMDB rating
    // of "0" with an IMDb rating of "7.1" gives "7.1".
    for (const std::optional<QString> *rating : {&item.tmdbRating, &item.imdbRating, &item.rating}) {
        if (std::optional<QString> badge = badgeOf(*rating))
            return badge;
    }
    return std::nullopt;
}

std::optional<QString> catalogPosterUrl(const CatalogItem &item)
{
    if (std::optional<QString> cover = trimmedUnlessEmpty(item.cover))
        return cover;
    return trimmedUnlessEmpty(item.thumbnail);
}
