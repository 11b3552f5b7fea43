/*
 * Decodes actor search and filmography answers into plain records. parseStarsResponse reads the
 * actors and normalizes each picture address. parseActorFilmographyResponse picks the first actor
 * and passes it to parseActorMoviesFromActorMap, which has catalogItemFromActorMovie build each
 * movie. Values of an unexpected type turn into empty ones on the way, so a malformed answer ends
 * in an empty list, not in an error. Nothing here keeps state; the base addresses come in as
 * arguments.
 */
#include "catalog_stars_models.h"

#include "catalog_json.h"
#include "json_text.h"

#include <QJsonArray>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The characters a path segment keeps as they are besides the unreserved ones (RFC 3986 "pchar").
const QByteArray segmentDelimiters = "!$&'()*+,;=:@";

// The path of `url` with every segment decoded and percent-encoded again as a path segment is. The
// bytes are kept as they are: a segment need not be UTF-8.
QString reencodedPath(const QUrl &url)
{
    // The path is split while still encoded, so an encoded slash stays inside its segment:
    // "a%2Fb/c" gives two segments, and the first is written back as "a%2Fb".
    QStringList segments = url.path(QUrl::FullyEncoded).split(u'/');
    for (QString &segment : segments) {
        const QByteArray bytes = QByteArray::fromPercentEncoding(segment.toLatin1());
        // Encoding without the decoding step before it would turn an existing "%20" into "%2520".
        segment = QString::fromLatin1(bytes.toPercentEncoding(segmentDelimiters));
    }
    return segments.join(u'/');
}

QString withoutLeadingSlashes(const QString &path)
{
    qsizetype slashes = 0;
    while (slashes < path.size() && path.at(slashes) == u'/')
        ++slashes;
    return path.sliced(slashes);
}

// The first element of the actor list of an answer; no object when there is none.
QJsonValue firstActorOf(const QJsonValue &decoded)
{
    // at(0) of an empty array gives an undefined value, which the caller's isObject() test turns
    // away.
    if (decoded.isArray())
        return decoded.toArray().at(0);
    const QJsonValue data = decoded.toObject().value(u"data"_s);
    if (data.isArray())
        return data.toArray().at(0);
    // For {"data": {"items": [a, b]}} this gives a. "items" is looked at only when the inner
    // "data" is absent or null.
    if (data.isObject())
        return CatalogJson::valueOr(data.toObject(), u"data"_s, u"items"_s).toArray().at(0);
    return {};
}

} // namespace

QList<CatalogStarPerson> parseStarsResponse(const QJsonValue &decoded, const QString &portalHttpsBase)
{
    QList<CatalogStarPerson> stars;
    for (const QJsonValue &element : decoded.toObject().value(u"cast"_s).toArray()) {
        // An element that is no object becomes an empty one here and drops out below for want of a
        // name.
        const QJsonObject star = element.toObject();
        const QString name = CatalogJson::textOrEmpty(star, u"name"_s).trimmed();
        const QString image = CatalogJson::textOrEmpty(star, u"image_url"_s);
        if (!name.isEmpty())
            stars.append({name, normalizeCatalogStarImageUrl(image, portalHttpsBase)});
    }
    return stars;
}

QString normalizeCatalogStarImageUrl(const QString &raw, const QString &portalHttpsBase)
{
    QString text = raw.trimmed();
    if (text.isEmpty() || text == u"null")
        return {};
    // The double slash has to be tested first, or "//host/x.jpg" would match the single slash and
    // be put under the portal.
    if (text.startsWith(u"//"))
        text.prepend(u"https:"_s);
    else if (text.startsWith(u'/'))
        text.prepend(portalHttpsBase);
    else if (!text.startsWith(u"http://") && !text.startsWith(u"https://"))
        text.prepend(portalHttpsBase + u'/');
    // Done before parsing, so the text returned for an address QUrl cannot read has its blanks
    // replaced too.
    text.replace(u' ', u"%20"_s);
    QUrl url(text);
    if (!url.isValid() || url.scheme().isEmpty())
        return text;
    // The path is already encoded. The default mode of setPath() takes "%" literally and would
    // encode it once more as "%25".
    url.setPath(reencodedPath(url), QUrl::TolerantMode);
    return url.toString(QUrl::FullyEncoded);
}

QList<CatalogItem> parseActorFilmographyResponse(const QJsonValue &decoded, const QString &mediaBaseUrl)
{
    const QJsonValue actor = firstActorOf(decoded);
    return actor.isObject() ? parseActorMoviesFromActorMap(actor.toObject(), mediaBaseUrl) : QList<CatalogItem>();
}

QList<CatalogItem> parseActorMoviesFromActorMap(const QJsonObject &actor, const QString &mediaBaseUrl)
{
    QList<CatalogItem> movies;
    const QJsonArray list = CatalogJson::valueOr(actor, u"actor_movies_list"_s, u"actorMoviesList"_s).toArray();
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            continue;
        if (std::optional<CatalogItem> movie = catalogItemFromActorMovie(element.toObject(), mediaBaseUrl))
            movies.append(*movie);
    }
    return movies;
}

std::optional<CatalogItem> catalogItemFromActorMovie(const QJsonObject &movie, const QString &mediaBaseUrl)
{
    CatalogItem item;
    item.id = JsonText::textForm(CatalogJson::valueOr(movie, u"movie_id"_s, u"id"_s)).value_or(QString()).trimmed();
    item.title = CatalogJson::textOrEmpty(movie, u"title"_s).trimmed();
    // Both texts are trimmed by now, so an id or a title of blanks alone also rejects the movie.
    if (item.id.isEmpty() || item.title.isEmpty())
        return std::nullopt;
    const QString released = CatalogJson::textOrEmpty(movie, u"release_date"_s).trimmed();
    // first(4) needs at least four characters. "2019-05-01" gives "2019"; a shorter text gives an
    // empty year, which catalogTitleWithYear leaves out.
    item.year = released.size() >= 4 ? released.first(4) : QString();
    std::optional<QString> poster = JsonText::textForm(CatalogJson::valueOr(movie, u"movie_poster"_s, u"thumbnail"_s));
    // Base and path are joined without a separator, so `mediaBaseUrl` has to end with its own
    // slash; "/p/1.jpg" and "p/1.jpg" then give the same address.
    if (poster && !poster->isEmpty() && !poster->startsWith(u"http"))
        poster = mediaBaseUrl + withoutLeadingSlashes(*poster);
    item.thumbnail = poster;
    item.cover = poster;
    item.rating = CatalogJson::text(movie, u"rating"_s);
    item.imdbRating = CatalogJson::text(movie, u"imdb_rating"_s);
    item.tmdbRating = CatalogJson::text(movie, u"tmdb_rating"_s);
    return item;
}
