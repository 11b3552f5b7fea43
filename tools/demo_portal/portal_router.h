#pragma once

#include "banner_feeds.h"
#include "catalog_api_portal.h"
#include "demo_art.h"
#include "demo_secrets.h"
#include "download_lab.h"
#include "epg_search_portal.h"
#include "http_request.h"
#include "http_response.h"
#include "media_folder.h"
#include "popular_channels.h"
#include "stall_switch.h"
#include "star_search.h"
#include "streaming_availability_api.h"
#include "tmdb_api.h"
#include "tmdb_images.h"
#include "watchlist_portal.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace DemoPortalDetail {

// Maps a request to its response: the demo playlist (by code or by user and password), the live
// HLS playlists and their segments, the files of the media folder, the popular channels, the
// guide search, the watchlist API, the fakes of the catalog's remote parties (the catalog API,
// the banners, the actor search, TMDB and its images, the availability search) with their
// pictures, and the fault-injection routes under "/test/", the download test area among them.
// Everything else is 404. Holds the portal's state: the download area's counts, and whether
// "/test/live/stall" has stalled the live channels (until "/test/live/resume"). Their playlists
// then stop advancing and their segments are held without an answer. It also counts the requests
// of each path, so that a test or benchmark can tell what a client asked for (a grid opened again
// should take its posters from its cache):
//   /test/requests        {"/media/art/poster/10001.png": 2, ...}: the requests of each path, its
//                         query left out, since the start or the last reset; these two routes
//                         are not counted
//   /test/requests/reset  back to none
class PortalRouter
{
public:
    struct Config
    {
        QString user;
        QString password;
        QStringList playlistCodes;
        QString mediaDir; // may not exist: media routes then answer 404
        QUrl httpBase;    // "http://127.0.0.1:PORT"
        QUrl httpsBase;
        DemoSecrets secrets; // empty: the fakes that check them refuse every request
    };

    using Clock = std::function<qint64()>; // milliseconds since the epoch

    explicit PortalRouter(Config config, Clock clock = {});
    Q_DISABLE_COPY_MOVE(PortalRouter) // its fakes list its own members

    [[nodiscard]] HttpResponse route(const HttpRequest &request);

private:
    // The routes below a fault prefix see the path after it and that prefix's fault.
    [[nodiscard]] HttpResponse routePath(const QStringList &segments, const HttpRequest &request,
                                         PopularChannels::Fault popularFault);
    [[nodiscard]] HttpResponse routeTest(const QStringList &segments, const HttpRequest &request);
    // "/test/{faultWord}/FAULT/{a path of that fake}"; nothing when no fake has that word.
    [[nodiscard]] std::optional<HttpResponse> remoteFault(const QStringList &segments) const;
    // The programme guide at "/yourls/epg", or one of its faults (empty: none).
    [[nodiscard]] HttpResponse guideResponse(const QString &fault) const;
    [[nodiscard]] HttpResponse requestCounts() const;
    [[nodiscard]] HttpResponse routeLive(const QStringList &segments, const HttpRequest &request) const;
    // A file of the media folder by its relative path pieces.
    [[nodiscard]] HttpResponse serveMediaFile(const QStringList &pieces, const HttpRequest &request) const;
    [[nodiscard]] QByteArray demoPlaylist(int entryLimit = -1, bool windowsStyle = false) const;
    [[nodiscard]] QUrl mediaBase() const;

    Config _config;
    Clock _clock;
    MediaFolder _mediaFolder;
    StallSwitch _liveStall;
    DownloadLab _downloadLab;
    EpgSearchPortal _epgSearch;
    WatchlistPortal _watchlist;
    DemoArt _art;
    CatalogApiPortal _catalog;
    BannerFeeds _banners;
    StarSearch _stars;
    TmdbApi _tmdb;
    TmdbImages _tmdbImages;
    StreamingAvailabilityApi _availability;
    const QList<RemoteFake *> _remoteFakes;
    QHash<QString, qint64> _requestsByPath;
};

} // namespace DemoPortalDetail
