#pragma once

#include "catalog_feed_query.h"
#include "catalog_http.h"
#include "catalog_models.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <memory>
#include <optional>

class Settings;

using CatalogListResult = CatalogResult<QList<CatalogItem>>;

// The catalog API's feeds: one page of movies or of series at a time, filtered by year, language
// or category and sorted, for the portal user `user`. Every request carries the API's access
// digest (the setting `catalogApiDigest`); it never goes into a log line or an error text.
// Failures come back as the result's error. Requests may overlap; those in flight end, cancelled,
// with the instance.
class CatalogApiService
{
public:
    using Timeouts = CatalogTimeouts;

    // `network` must outlive the requests.
    CatalogApiService(const Settings &settings, QNetworkAccessManager &network, Timeouts timeouts = {});
    ~CatalogApiService();
    CatalogApiService(const CatalogApiService &) = delete;
    CatalogApiService &operator=(const CatalogApiService &) = delete;

    QCoro::Task<CatalogListResult> fetchMovies(std::optional<int> category, int perPage, std::optional<QString> sort,
                                               QString user, std::optional<int> year,
                                               std::optional<int> language = std::nullopt, int page = 1);
    QCoro::Task<CatalogListResult> fetchSeries(std::optional<int> category, int perPage, std::optional<QString> sort,
                                               QString user, std::optional<int> language = std::nullopt, int page = 1,
                                               std::optional<int> year = std::nullopt);
    // The movies or, when the query's kind is "series", the series of a feed's page.
    QCoro::Task<CatalogListResult> fetchFeed(int page, CatalogFeedQuery query, QString user);

    // The query of a list request, its keys in the API's order: the fixed ones, then the filters
    // that are given. The kind of `filter` is not looked at: "task" is "movies" or "series".
    [[nodiscard]] static QUrlQuery moviesQuery(const CatalogFeedQuery &filter, int page, const QString &user,
                                               const QString &digest);
    [[nodiscard]] static QUrlQuery seriesQuery(const CatalogFeedQuery &filter, int page, const QString &user,
                                               const QString &digest);

private:
    QCoro::Task<CatalogListResult> _fetchList(QUrlQuery query, QString what);

    HttpClient _client;
    QString _digest;
    std::shared_ptr<HttpCancelHandle> _cancel = std::make_shared<HttpCancelHandle>();
};
