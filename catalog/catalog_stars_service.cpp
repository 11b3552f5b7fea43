/*
 * Sends the two actor requests as coroutines and decodes their answers through catalogResultOf.
 * The requests of both clients share one cancel handle, which the destructor triggers. As a
 * coroutine may resume after the instance is gone, each one copies the base address it needs into
 * a local before it waits and touches no member afterwards.
 */
#include "catalog_stars_service.h"

#include "settings.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

// The addresses and the digest are copied, so the service does not read `settings` again after
// construction.
CatalogStarsService::CatalogStarsService(const Settings &settings, QNetworkAccessManager &network, Timeouts timeouts)
    : _portal(catalogPortalClient(settings, network, timeouts))
    , _catalog(catalogApiClient(settings, network, timeouts))
    , _portalHttpsBase(settings.portalHttpsBase)
    , _mediaBaseUrl(settings.mediaBaseUrl)
    , _digest(settings.catalogApiDigest)
{
}

CatalogStarsService::~CatalogStarsService()
{
    _cancel->cancel();
}

// The arguments are taken by value to live in the coroutine's frame; a reference could dangle once
// the caller has moved on.
QCoro::Task<CatalogStarsResult> CatalogStarsService::fetchStars(QString gender, int perPage)
{
    QUrlQuery query;
    query.addQueryItem(u"gender"_s, gender);
    query.addQueryItem(u"page"_s, u"1"_s);
    query.addQueryItem(u"per_page"_s, QString::number(perPage));
    // The instance may be gone when the answer arrives: what decoding needs of it is copied first.
    const QString portalHttpsBase = _portalHttpsBase;
    const HttpResponse response = co_await _portal.get(u"kodi/actorsearch.php"_s, query, _cancel);
    // Capturing by reference is enough, as catalogResultOf calls the decoder before it returns and
    // keeps no copy.
    co_return catalogResultOf(response, u"actors"_s,
                              [&](const QJsonValue &json) { return parseStarsResponse(json, portalHttpsBase); });
}

QCoro::Task<CatalogFilmographyResult> CatalogStarsService::fetchActorFilmography(QString name, QString username)
{
    QUrlQuery query;
    query.addQueryItem(u"task"_s, u"actorlist"_s);
    query.addQueryItem(u"option"_s, u"com_jsonapi"_s);
    query.addQueryItem(u"format"_s, u"json"_s);
    query.addQueryItem(u"version"_s, u"v2"_s);
    query.addQueryItem(u"username"_s, username);
    query.addQueryItem(u"page"_s, u"1"_s);
    query.addQueryItem(u"per_page"_s, u"20"_s);
    query.addQueryItem(u"name"_s, name);
    query.addQueryItem(u"digest"_s, _digest);
    const QString mediaBaseUrl = _mediaBaseUrl;
    const HttpResponse response = co_await _catalog.get(u"api"_s, query, _cancel);
    // The label starts the error text that catalogJsonOf also logs, so it names neither the actor
    // nor the user.
    co_return catalogResultOf(response, u"an actor's movies"_s,
                              [&](const QJsonValue &json) { return parseActorFilmographyResponse(json, mediaBaseUrl); });
}
