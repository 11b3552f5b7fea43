#pragma once

#include "catalog_http.h"
#include "catalog_stars_models.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class Settings;

using CatalogStarsResult = CatalogResult<QList<CatalogStarPerson>>;
using CatalogFilmographyResult = CatalogResult<QList<CatalogItem>>;

// Actors: the portal's actor search by gender, and an actor's movies from the catalog API (whose
// access digest goes with the request, never into a log line or an error text). Failures come
// back as the result's error. Requests may overlap; those in flight end, cancelled, with the
// instance.
class CatalogStarsService
{
public:
    using Timeouts = CatalogTimeouts;

    // `network` must outlive the requests.
    CatalogStarsService(const Settings &settings, QNetworkAccessManager &network, Timeouts timeouts = {});
    ~CatalogStarsService();
    CatalogStarsService(const CatalogStarsService &) = delete;
    CatalogStarsService &operator=(const CatalogStarsService &) = delete;

    // The first page of actors of `gender` ("Actors" or "Actress").
    QCoro::Task<CatalogStarsResult> fetchStars(QString gender, int perPage);
    // The first 20 movies of the actor `name`, for the portal user `username`.
    QCoro::Task<CatalogFilmographyResult> fetchActorFilmography(QString name, QString username);

private:
    HttpClient _portal;
    HttpClient _catalog;
    QString _portalHttpsBase;
    QString _mediaBaseUrl;
    QString _digest;
    std::shared_ptr<HttpCancelHandle> _cancel = std::make_shared<HttpCancelHandle>();
};
