/*
 * Turns the portal's decoded banner answers into banner items, and a banner item into a catalog
 * title. The three public parsers share one loop and differ in the list key and in the entry
 * decoder they pass to it. Both decoders start with the same check for an id and a title, then
 * fill in pictures, date, rating and overview. A missing picture is replaced by another one of the
 * same entry, so the order of the candidates decides what is shown.
 */
#include "catalog_banner_models.h"

#include "catalog_json.h"
#include "json_text.h"

#include <QJsonArray>
#include <QJsonObject>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// Where TMDB image paths are completed: posters at size w500, backdrops and stills at w780.
struct ImageBases
{
    QString poster;
    QString backdrop;
};

using EntryDecoder = std::optional<CatalogBannerItem> (*)(const QJsonObject &, const ImageBases &);

// A TMDB image path under `base`; an address ("http...") as it is; none when there is no path.
std::optional<QString> tmdbPath(const std::optional<QString> &path, const QString &base)
{
    // A path made only of blanks counts as missing, which lets the caller fall back on another
    // picture.
    const QString trimmed = path.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(u"http"))
        return trimmed;
    // Puts exactly one slash between base and path: "/a.jpg" and "a.jpg" both end in
    // "/t/p/w500/a.jpg" under the poster base.
    return base + (trimmed.startsWith(u'/') ? QString() : u"/"_s) + trimmed;
}

// Takes the first candidate that is set. With none set the result is an empty text, because the
// URL fields of a banner are plain texts and not optionals.
QString firstOf(std::initializer_list<std::optional<QString>> images)
{
    for (const std::optional<QString> &image : images) {
        if (image)
            return *image;
    }
    return {};
}

// A number as it is, or a text that reads as one.
std::optional<double> ratingOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    const std::optional<QString> text = JsonText::textForm(value);
    return text ? CatalogJson::decimal(*text) : std::nullopt;
}

// An entry's id, title and TMDB id, when it has an id and a title.
std::optional<CatalogBannerItem> bannerOf(const QJsonObject &entry)
{
    CatalogBannerItem item;
    // Trimmed before the test below, so an id or a title of blanks only also drops the entry.
    item.localId = CatalogJson::textOrEmpty(entry, u"local_id"_s).trimmed();
    item.title = CatalogJson::textOrEmpty(entry, u"title"_s).trimmed();
    if (item.localId.isEmpty() || item.title.isEmpty())
        return std::nullopt;
    // A failed conversion returns 0, so the flag is what tells it from a real number. The entry is
    // kept either way, just without a TMDB id.
    bool isNumber = false;
    const qint64 tmdbId = CatalogJson::textOrEmpty(entry, u"tmdb_id"_s).toLongLong(&isNumber);
    if (isNumber)
        item.tmdbId = tmdbId;
    return item;
}

std::optional<CatalogBannerItem> movieFromMap(const QJsonObject &entry, const ImageBases &bases)
{
    std::optional<CatalogBannerItem> item = bannerOf(entry);
    if (!item)
        return std::nullopt;
    const std::optional<QString> poster = tmdbPath(CatalogJson::text(entry, u"poster_path"_s), bases.poster);
    const std::optional<QString> backdrop = tmdbPath(CatalogJson::text(entry, u"backdrop_path"_s), bases.backdrop);
    // Portrait and landscape stand in for each other: an entry with only a backdrop gets its w780
    // address in both fields.
    item->posterUrl = firstOf({poster, backdrop});
    item->backdropUrl = firstOf({backdrop, poster});
    // This decoder serves the movie list and the series list, hence the two date keys.
    item->date = JsonText::textForm(CatalogJson::valueOr(entry, u"release_date"_s, u"first_air_date"_s));
    item->rating = ratingOf(entry.value(u"vote_average"_s));
    item->overview = CatalogJson::textOrEmpty(entry, u"overview"_s);
    return item;
}

// A series with its upcoming episode, whose still is the landscape picture.
std::optional<CatalogBannerItem> episodeFromMap(const QJsonObject &entry, const ImageBases &bases)
{
    std::optional<CatalogBannerItem> item = bannerOf(entry);
    if (!item)
        return std::nullopt;
    const QJsonObject next = entry.value(u"next_episode"_s).toObject(); // empty when there is none
    const std::optional<QString> still = tmdbPath(CatalogJson::text(next, u"still_path"_s), bases.backdrop);
    const std::optional<QString> backdrop = tmdbPath(CatalogJson::text(entry, u"backdrop_path"_s), bases.backdrop);
    const std::optional<QString> poster = tmdbPath(CatalogJson::text(entry, u"poster_path"_s), bases.poster);
    // The still comes before the series backdrop in both fields, so the picture of the upcoming
    // episode wins wherever the poster does not come first.
    item->posterUrl = firstOf({poster, still, backdrop});
    item->backdropUrl = firstOf({still, backdrop, poster});
    item->rating = ratingOf(CatalogJson::valueOr(entry, u"rating"_s, u"vote_average"_s));
    // Overview and date are taken from the episode alone; the series' own overview is not used in
    // their place.
    item->overview = CatalogJson::textOrEmpty(next, u"overview"_s);
    item->date = CatalogJson::text(next, u"air_date"_s);
    return item;
}

QList<CatalogBannerItem> parseList(const QJsonValue &decoded, const QString &listKey, EntryDecoder decodeEntry,
                                   const QString &tmdbImageBaseUrl)
{
    const ImageBases bases{tmdbImageBaseUrl + u"/t/p/w500"_s, tmdbImageBaseUrl + u"/t/p/w780"_s};
    QList<CatalogBannerItem> items;
    // Qt's conversions give an empty object or array for a value of another type, so a null answer
    // or a missing key ends in an empty list without a special case.
    for (const QJsonValue &element : decoded.toObject().value(listKey).toArray()) {
        if (!element.isObject())
            continue;
        // A rejected entry is skipped and the rest keep their order.
        if (std::optional<CatalogBannerItem> item = decodeEntry(element.toObject(), bases))
            items.append(*item);
    }
    return items;
}

// Leaves a missing picture unset in the catalog item instead of setting it to an empty address.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// The shortest decimal form of a number, with at least one decimal: 7 is "7.0", 7.25 "7.25".
QString decimalText(double number)
{
    QString text = *JsonText::textForm(QJsonValue(number));
    // A text with an exponent, such as "1e+21", stays as it is, since "1e+21.0" would no longer
    // read as a number.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += u".0"_s;
    return text;
}

} // namespace

QList<CatalogBannerItem> parseLatestBannerMovies(const QJsonValue &decoded, const QString &tmdbImageBaseUrl)
{
    return parseList(decoded, u"movies"_s, movieFromMap, tmdbImageBaseUrl);
}

QList<CatalogBannerItem> parseLatestBannerSeries(const QJsonValue &decoded, const QString &tmdbImageBaseUrl)
{
    return parseList(decoded, u"series"_s, movieFromMap, tmdbImageBaseUrl);
}

QList<CatalogBannerItem> parseLatestBannerEpisodes(const QJsonValue &decoded, const QString &tmdbImageBaseUrl)
{
    // The list key is the same as for the plain series list; only the decoder differs.
    return parseList(decoded, u"series"_s, episodeFromMap, tmdbImageBaseUrl);
}

CatalogItem catalogItemFromBanner(const CatalogBannerItem &item)
{
    CatalogItem catalogItem;
    catalogItem.id = item.localId;
    catalogItem.title = item.title;
    const QString date = item.date.value_or(QString());
    // The first four characters are taken without checking that they are digits: "2024-05-17"
    // gives "2024". The size is tested first because first(4) needs at least four characters; a
    // shorter or missing date gives an empty year.
    catalogItem.year = date.size() >= 4 ? date.first(4) : QString();
    catalogItem.thumbnail = unlessEmpty(item.posterUrl);
    catalogItem.cover = unlessEmpty(item.backdropUrl);
    if (item.tmdbId)
        catalogItem.tmdbId = QString::number(*item.tmdbId);
    if (item.rating)
        catalogItem.tmdbRating = decimalText(*item.rating);
    return catalogItem;
}
