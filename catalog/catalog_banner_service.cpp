/*
 * Fetches the portal's three latest banner lists. Each public method only pairs a path with a name
 * and a parser and returns the task of one shared coroutine, which sends the request and decodes
 * the answer. The requests share one cancel handle, triggered on destruction.
 */
#include "catalog_banner_service.h"

#include "settings.h"

using namespace Qt::StringLiterals;

CatalogBannerService::CatalogBannerService(const Settings &settings, QNetworkAccessManager &network,
                                           Timeouts timeouts)
    : _portal(catalogPortalClient(settings, network, timeouts))
    , _tmdbImageBaseUrl(settings.tmdbImageBaseUrl)
{
}

CatalogBannerService::~CatalogBannerService()
{
    _cancel->cancel();
}

QCoro::Task<CatalogBannerResult> CatalogBannerService::fetchLatestMovies()
{
    return _fetch(u"kodi/web/continue_watchlist/latest_banner_movies.php"_s, u"latest movies"_s,
                  parseLatestBannerMovies);
}

QCoro::Task<CatalogBannerResult> CatalogBannerService::fetchLatestSeries()
{
    return _fetch(u"kodi/web/continue_watchlist/latest_banner_series.php"_s, u"latest series"_s,
                  parseLatestBannerSeries);
}

QCoro::Task<CatalogBannerResult> CatalogBannerService::fetchLatestEpisodes()
{
    return _fetch(u"kodi/web/continue_watchlist/latest_banner_episode.php"_s, u"latest episodes"_s,
                  parseLatestBannerEpisodes);
}

// Path and name are taken by value, so they outlive the temporaries the callers pass in.
QCoro::Task<CatalogBannerResult> CatalogBannerService::_fetch(QString path, QString what, Decoder decode)
{
    // The instance may be gone when the answer arrives: what decoding needs of it is copied first.
    const QString tmdbImageBaseUrl = _tmdbImageBaseUrl;
    const HttpResponse response = co_await _portal.get(path, {}, _cancel);
    // The lambda supplies the parser's second argument from the local copy, not from the member.
    co_return catalogResultOf(response, what, [&](const QJsonValue &json) { return decode(json, tmdbImageBaseUrl); });
}
