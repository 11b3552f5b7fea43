#pragma once

#include "http_request.h"
#include "http_response.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace DemoPortalDetail {

// The portal's watchlist API at "/kodi/watchlistapi/api.php": the catalogue of the demo
// playlist's films and series (DemoTitles) and of a back catalogue of 40 Telugu titles without
// TMDB ids (films named with their year; listed by type, language and year, 15 to a page;
// searched by title; the latest releases) and each user's watchlist (kept while the portal runs). Every answer
// is JSON with a JSON content type. The user "nobody" has no watchlist (404).
//
// Its faults, at "/test/watchlist/FAULT/kodi/watchlistapi/api.php": "fail" (500), "malformed"
// (an HTML page), "object" (a JSON object where a list belongs), "plaintype" (the right JSON as
// text/plain), "slow" (never answered), "strtrue" (adds and removals answer {"success": "true"}),
// "nodeleted" (removals answer without "deleted") and "badrecord" (a watchlist with one record
// without a numeric id among good ones).
class WatchlistPortal
{
public:
    static bool isEndpoint(const QStringList &pathSegments);
    // "/test/watchlist/FAULT/..." leads here too; `fault` is empty without one.
    [[nodiscard]] HttpResponse route(const HttpRequest &request, const QString &fault = {});

private:
    [[nodiscard]] HttpResponse changeWatchlist(const HttpRequest &request, bool add, const QString &fault);

    QHash<QString, QList<qint64>> _watchlists; // title ids by user name, in the order added
};

} // namespace DemoPortalDetail
