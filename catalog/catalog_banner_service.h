#pragma once

#include "catalog_banner_models.h"
#include "catalog_http.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class Settings;

using CatalogBannerResult = CatalogResult<QList<CatalogBannerItem>>;

// The portal's three "latest" banner lists: movies, series, and series with an upcoming episode.
// Requests carry no query and no user name. Failures come back as the result's error. Requests
// may overlap; those in flight end, cancelled, with the instance.
class CatalogBannerService
{
public:
    using Timeouts = CatalogTimeouts;

    // `network` must outlive the requests.
    CatalogBannerService(const Settings &settings, QNetworkAccessManager &network, Timeouts timeouts = {});
    ~CatalogBannerService();
    CatalogBannerService(const CatalogBannerService &) = delete;
    CatalogBannerService &operator=(const CatalogBannerService &) = delete;

    QCoro::Task<CatalogBannerResult> fetchLatestMovies();
    QCoro::Task<CatalogBannerResult> fetchLatestSeries();
    QCoro::Task<CatalogBannerResult> fetchLatestEpisodes();

private:
    using Decoder = QList<CatalogBannerItem> (*)(const QJsonValue &, const QString &);
    QCoro::Task<CatalogBannerResult> _fetch(QString path, QString what, Decoder decode);

    HttpClient _portal;
    QString _tmdbImageBaseUrl;
    std::shared_ptr<HttpCancelHandle> _cancel = std::make_shared<HttpCancelHandle>();
};
