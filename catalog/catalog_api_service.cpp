/*
 * Builds the list requests of the catalog API and turns their answers into results. A fetch packs
 * its arguments into a filter, has the matching query builder write them out as URL parameters,
 * and hands the query to one shared coroutine that sends it and decodes the answer. The feed entry
 * point only chooses between movies and series and passes the filter's fields on. The requests
 * share one cancel handle, which the destructor triggers.
 */
#include "catalog_api_service.h"

#include "settings.h"

using namespace Qt::StringLiterals;

namespace {

QUrlQuery listQuery(const QString &task, const CatalogFeedQuery &filter, int page, const QString &user,
                    const QString &digest)
{
    QUrlQuery query;
    query.addQueryItem(u"task"_s, task);
    query.addQueryItem(u"option"_s, u"com_jsonapi"_s);
    query.addQueryItem(u"format"_s, u"json"_s);
    query.addQueryItem(u"without_files"_s, u"1"_s);
    query.addQueryItem(u"version"_s, u"v2"_s);
    query.addQueryItem(u"user"_s, user);
    query.addQueryItem(u"page"_s, QString::number(page));
    query.addQueryItem(u"per_page"_s, QString::number(filter.perPage));
    query.addQueryItem(u"cast_format"_s, u"new"_s);
    query.addQueryItem(u"digest"_s, digest);
    // The test is on the optional and not on its number, so an unset filter leaves its key out
    // while a value of 0 is still sent.
    if (filter.year)
        query.addQueryItem(u"year"_s, QString::number(*filter.year));
    if (filter.language)
        query.addQueryItem(u"language"_s, QString::number(*filter.language));
    if (filter.category)
        query.addQueryItem(u"category"_s, QString::number(*filter.category));
    if (filter.sort)
        query.addQueryItem(u"sort"_s, *filter.sort);
    return query;
}

} // namespace

CatalogApiService::CatalogApiService(const Settings &settings, QNetworkAccessManager &network, Timeouts timeouts)
    : _client(catalogApiClient(settings, network, timeouts))
    , _digest(settings.catalogApiDigest)
{
}

CatalogApiService::~CatalogApiService()
{
    // Runs before the members are destroyed, so the client still exists when its requests are told
    // to stop.
    _cancel->cancel();
}

QUrlQuery CatalogApiService::moviesQuery(const CatalogFeedQuery &filter, int page, const QString &user,
                                         const QString &digest)
{
    return listQuery(u"movies"_s, filter, page, user, digest);
}

QUrlQuery CatalogApiService::seriesQuery(const CatalogFeedQuery &filter, int page, const QString &user,
                                         const QString &digest)
{
    return listQuery(u"series"_s, filter, page, user, digest);
}

QCoro::Task<CatalogListResult> CatalogApiService::fetchMovies(std::optional<int> category, int perPage,
                                                              std::optional<QString> sort, QString user,
                                                              std::optional<int> year, std::optional<int> language,
                                                              int page)
{
    // The values go in by position and must follow the field order of CatalogFeedQuery, which
    // differs from that of the parameters. Year, language and category share one type, so swapping
    // them would compile and filter by the wrong thing.
    const CatalogFeedQuery filter{u"movies"_s, year, language, category, sort, perPage};
    // The query, digest included, is complete before the wait, so the answer can be handled
    // without the instance.
    co_return co_await _fetchList(moviesQuery(filter, page, user, _digest), u"movies"_s);
}

QCoro::Task<CatalogListResult> CatalogApiService::fetchSeries(std::optional<int> category, int perPage,
                                                              std::optional<QString> sort, QString user,
                                                              std::optional<int> language, int page,
                                                              std::optional<int> year)
{
    const CatalogFeedQuery filter{u"series"_s, year, language, category, sort, perPage};
    co_return co_await _fetchList(seriesQuery(filter, page, user, _digest), u"series"_s);
}

QCoro::Task<CatalogListResult> CatalogApiService::fetchFeed(int page, CatalogFeedQuery query, QString user)
{
    // The two fetches order their last parameters differently: language, page, year for series,
    // but year, language, page for movies.
    if (query.isSeries())
        co_return co_await fetchSeries(query.category, query.perPage, query.sort, user, query.language, page,
                                       query.year);
    co_return co_await fetchMovies(query.category, query.perPage, query.sort, user, query.year, query.language, page);
}

// Both parameters are taken by value, so the coroutine keeps its own copies; the name is still
// needed after the wait.
QCoro::Task<CatalogListResult> CatalogApiService::_fetchList(QUrlQuery query, QString what)
{
    // Nothing of the instance is touched once the request is under way: it may be gone by then.
    const HttpResponse response = co_await _client.get(u"api"_s, query, _cancel);
    co_return catalogResultOf(response, what, parseCatalogListResponse);
}
