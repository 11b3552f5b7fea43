/*
 * Answers catalog requests with pages of title records, taken from DemoTitles or from a generated
 * shelf. answer checks the digest, then the API's name, then the paging, and only then looks at
 * the task, where the actor search branches off to actorFilmography. For films and series it reads
 * the filters, collects the titles that pass, reverses them if asked, cuts out the page and
 * renders just those titles with recordOf.
 */
#include "catalog_api_portal.h"

#include "actor_filmography.h"
#include "demo_art.h"
#include "demo_titles.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;
using DemoTitles::Title;

namespace DemoPortalDetail {

namespace {

constexpr int shelfSize = 1000;
constexpr qint64 zeroYearTitle = 105; // Demo Classic: its year is "0", and it has no pictures
constexpr qint64 nullYearTitle = 107; // The Broken Mirror: no year, tmdb_id "null", no cover

HttpResponse error(int status, const QString &message)
{
    return jsonAnswer(status, QJsonDocument(QJsonObject{{u"error"_s, message}}));
}

int shelfCategory(const QString &type)
{
    // The one place that ties a type to its shelf: shelf stamps the number on its titles and
    // answer compares the requested category with it, so the two stay in step.
    return type == u"series" ? 82 : 202;
}

// The long shelf of a type, in the order added.
QList<Title> shelf(const QString &type)
{
    static const QStringList languages{u"hindi"_s, u"tamil"_s, u"telugu"_s, u"malayalam"_s};
    const bool series = type == u"series";
    QList<Title> titles;
    titles.reserve(shelfSize);
    // The values derive from n, so a shelf is the same at each call: film 1 gets id 10001, year
    // 2001, "tamil" and a rating of 5.1, film 26 the year 2000 and film 50 a rating of 5.0.
    for (int n = 1; n <= shelfSize; ++n) {
        titles.append({
            .id = (series ? 20000 : 10000) + n,
            .title = (series ? u"Shelf Show %1"_s : u"Shelf Film %1"_s).arg(n, 4, 10, QLatin1Char('0')),
            .type = type,
            .year = 2000 + n % 26,
            .language = languages.at(n % languages.size()),
            .poster = {},
            .tmdbId = 0,
            .category = shelfCategory(type),
            .rating = {},
            .imdbRating = {},
            .tmdbRating = QString::number(5 + (n % 50) / 10.0, 'f', 1),
            .overview = u"Number %1 of the shelf."_s.arg(n),
            .cast = {},
            .videos = DemoTitles::Videos::None,
        });
    }
    return titles;
}

// The year the catalog knows; none for the titles without one.
std::optional<int> listedYear(const Title &title)
{
    // An empty optional is unequal to a year asked for, which keeps these two out of any year's
    // results.
    if (title.id == zeroYearTitle || title.id == nullYearTitle)
        return std::nullopt;
    return title.year;
}

QJsonValue yearValue(const Title &title)
{
    if (title.id == zeroYearTitle)
        return u"0"_s;
    if (title.id == nullYearTitle)
        return QJsonValue::Null;
    return title.type == u"series" ? QJsonValue(title.year) : QJsonValue(QString::number(title.year));
}

QJsonObject recordOf(const Title &title, const QUrl &httpsBase)
{
    const QString id = QString::number(title.id);
    QJsonObject record{
        {u"id"_s, DemoTitles::numberOrText(title.id, title.id)},
        {u"title"_s, title.title},
        {u"year"_s, yearValue(title)},
        {u"plot"_s, title.overview},
        // Listed whatever "without_files" asks; the player reads no file.
        {u"files"_s, QJsonArray{QJsonObject{{u"size"_s, u"1468006400"_s},
                                            {u"server"_s, u"s1"_s},
                                            {u"dir"_s, title.type},
                                            {u"name"_s, id + u".mp4"_s},
                                            {u"path"_s, title.type + u'/' + id + u".mp4"_s}}}},
    };
    // A tmdbId of 0 stands for none and leaves the key out, as for the shelves' titles.
    if (title.id == nullYearTitle)
        record.insert(u"tmdb_id"_s, u"null"_s);
    else if (title.tmdbId != 0)
        record.insert(u"tmdb_id"_s, DemoTitles::numberOrText(title.tmdbId, title.id));
    if (title.id != zeroYearTitle) {
        const QString base = httpsBase.toString();
        record.insert(u"thumbnail"_s, base + DemoArt::path(DemoArt::Kind::Poster, id));
        if (title.id != nullYearTitle)
            record.insert(u"cover"_s, base + DemoArt::path(DemoArt::Kind::Cover, id));
    }
    DemoTitles::insertRatings(&record, title);
    return record;
}

} // namespace

CatalogApiPortal::CatalogApiPortal(Config config)
    : _config(std::move(config))
{
}

QString CatalogApiPortal::faultWord() const
{
    return u"catalog"_s;
}

bool CatalogApiPortal::isEndpoint(const QStringList &pathSegments) const
{
    return pathSegments == QStringList{u"catalog"_s, u"api"_s};
}

HttpResponse CatalogApiPortal::answer(const QStringList &, const HttpRequest &request)
{
    const QUrlQuery query = request.query();
    const auto value = [&](const QString &key) { return query.queryItemValue(key, QUrl::FullyDecoded); };
    // Comes before the other checks, so a wrong digest gets 403 even where the rest of the query
    // is malformed too.
    if (!isSecret(value(u"digest"_s).toUtf8(), _config.digest))
        return error(403, u"Access denied"_s);
    if (value(u"option"_s) != u"com_jsonapi" || value(u"format"_s) != u"json" || value(u"version"_s) != u"v2")
        return error(400, u"Unknown API"_s);

    // A 0 marks a number that can't be used. The check stands above the task, so the actor search
    // needs both numbers as well.
    const int page = positiveQueryNumber(query, u"page"_s);
    const int perPage = positiveQueryNumber(query, u"per_page"_s);
    if (page == 0 || perPage == 0)
        return error(400, u"page and per_page are numbers from 1"_s);
    const QString task = value(u"task"_s);
    if (task == u"actorlist") {
        if (value(u"username"_s).isEmpty() || value(u"name"_s).isEmpty())
            return error(400, u"Missing username or name"_s);
        return jsonAnswer(200, actorFilmography(value(u"name"_s), page, perPage, _config.httpsBase));
    }
    if (task != u"movies" && task != u"series")
        return error(400, u"Unknown task"_s);
    if (value(u"user"_s).isEmpty())
        return error(400, u"Missing user"_s);

    // A filter given is a number from 1.
    bool valid = true;
    // A 0 means either no such filter or a bad one: hasQueryItem tells them apart, and only a
    // filter that is present clears valid. It stays false from then on, so one check after the
    // three calls is enough.
    const auto filter = [&](const QString &key) -> std::optional<int> {
        if (const int number = positiveQueryNumber(query, key))
            return number;
        valid = valid && !query.hasQueryItem(key);
        return std::nullopt;
    };
    const std::optional<int> year = filter(u"year"_s);
    const std::optional<int> language = filter(u"language"_s);
    const std::optional<int> category = filter(u"category"_s);
    const QString sort = value(u"sort"_s);
    if (!valid || (query.hasQueryItem(u"sort"_s) && sort != u"added,DESC" && sort != u"added,ASC"))
        return error(400, u"Unknown filter"_s);

    const QString type = task == u"series" ? u"series"_s : u"movie"_s;
    QList<Title> found;
    // Without a category the optional is empty and equals no number, so a shelf is used only when
    // its own category is asked of the matching type; category 82 with films searches DemoTitles.
    const QList<Title> candidates = category == shelfCategory(type) ? shelf(type) : DemoTitles::titles();
    for (const Title &title : candidates) {
        if (title.type == type && (!year || listedYear(title) == year)
            && (!language || DemoTitles::languageIdOf(title.language) == language)
            && (!category || title.category == category))
            found.append(title);
    }
    // Both sources are in the order added, so newest first is the reverse. This must precede the
    // paging, or only the page itself would be turned round.
    if (sort == u"added,DESC")
        std::reverse(found.begin(), found.end());
    QJsonArray data;
    // Page 3 of 20 covers indexes 40 to 59. The page is widened before multiplying, so that the
    // product isn't computed in int; a page past the end gives an empty list with status 200.
    const qsizetype first = qsizetype(page - 1) * perPage;
    for (qsizetype i = first; i < found.size() && i < first + perPage; ++i)
        data.append(recordOf(found.at(i), _config.httpsBase));
    return jsonAnswer(200, QJsonDocument(QJsonObject{{u"data"_s, data}}));
}

} // namespace DemoPortalDetail
