/*
 * Decides which part of the portal answers a request. route() counts the request and refuses a
 * POST where none is taken, then routePath() tries the endpoints in order, the first match
 * answering; paths below /test go to routeTest() or, for a popular channels fault, back through
 * routePath() without the prefix. The request counts and the live stall are state kept between
 * requests, and /test routes change both. The guide and the live playlist take their time from
 * _clock, which the constructor's caller may supply.
 */
#include "portal_router.h"

#include "content_types.h"
#include "demo_catalog.h"
#include "demo_guide.h"
#include "gzip.h"
#include "demo_playlist.h"
#include "live_playlist.h"
#include "popular_channels.h"
#include "ranged_response.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

namespace {

constexpr QByteArrayView m3uType = "audio/mpegurl";
// "/test/slow/media/...": slower than any generated film or episode plays (the leanest, the
// plain film, needs about 17 KiB/s), so that a player keeps waiting for data now and then.
constexpr qint64 slowMediaBytesPerSecond = 12 * 1024;

// "/test/requests" and "/test/requests/reset": reading the counts does not change them.
bool isRequestLog(const QStringList &segments)
{
    return (segments.size() == 2 || (segments.size() == 3 && segments[2] == u"reset")) && segments[0] == u"test"
        && segments[1] == u"requests";
}

HttpResponse playlistResponse(QByteArray body)
{
    return HttpResponse::content(200, m3uType.toByteArray(), std::move(body));
}

} // namespace

// An empty clock is replaced by the system time in milliseconds. Members are initialised in the
// order the class declares them, not the order written here, so _config has to be declared before
// the members built from it, and _mediaFolder and _art before their users. _remoteFakes holds
// pointers to members of this object, so a copy of the router would point into the original.
PortalRouter::PortalRouter(Config config, Clock clock)
    : _config(std::move(config))
    , _clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
    , _mediaFolder(_config.mediaDir)
    , _downloadLab(_mediaFolder)
    , _epgSearch({_config.user, _config.password, _config.httpBase, mediaBase()})
    , _catalog({_config.secrets.catalogDigest, _config.httpsBase})
    , _banners(_config.httpsBase.toString() + u"/tmdb-images"_s)
    , _stars(_config.httpsBase)
    , _tmdb(_config.secrets.tmdbAccessToken)
    , _tmdbImages(_art)
    , _availability({_config.secrets.rapidApiKey, _config.httpsBase})
    , _remoteFakes{&_catalog, &_banners, &_stars, &_tmdb, &_tmdbImages, &_availability}
{
}

// setPath() replaces the path of the HTTPS base instead of extending it, so media addresses start
// at the root of that host whatever path the base has.
QUrl PortalRouter::mediaBase() const
{
    QUrl url = _config.httpsBase;
    url.setPath(u"/media/"_s);
    return url;
}

QByteArray PortalRouter::demoPlaylist(int entryLimit, bool windowsStyle) const
{
    QList<DemoCatalog::Entry> entries = DemoCatalog::playlistEntries();
    // first() must not be asked for more than the list has, so a limit of 3 on two entries gives
    // 2; a negative limit keeps them all.
    if (entryLimit >= 0)
        entries = entries.first(std::min<qsizetype>(entryLimit, entries.size()));
    DemoPlaylist::Format format;
    if (windowsStyle)
        format = {DemoPlaylist::LineEnding::CrLf, true};
    return DemoPlaylist::render(entries, _config.httpBase, mediaBase(), format);
}

HttpResponse PortalRouter::route(const HttpRequest &request)
{
    const QStringList &segments = request.pathSegments();
    // Counted before anything is refused, so a 404 or 405 shows up as well. The key is the full
    // path with its /test prefix, so /media/x and /test/slow/media/x are counted apart, and the
    // root is a lone slash.
    if (!isRequestLog(segments))
        ++_requestsByPath[u'/' + segments.join(u'/')];
    // The third test covers the watchlist below /test/watchlist/FAULT: without the first three
    // pieces the rest must be the endpoint itself.
    const bool takesPost = EpgSearchPortal::takesForm(segments) || WatchlistPortal::isEndpoint(segments)
        || (segments.size() > 3 && segments[0] == u"test" && segments[1] == u"watchlist"
            && WatchlistPortal::isEndpoint(segments.sliced(3)));
    if (request.method() == "POST" && !takesPost) {
        HttpResponse response = HttpResponse::text(405);
        response.addHeader("Allow", "GET, HEAD");
        return response;
    }
    return routePath(segments, request, PopularChannels::Fault::None);
}

// popularFault is None except below a popular channels prefix. Only the popular channels endpoint
// reads it, so the other routes answer the same with or without the prefix.
HttpResponse PortalRouter::routePath(const QStringList &segments, const HttpRequest &request,
                                     PopularChannels::Fault popularFault)
{
    if (segments.isEmpty()) {
        QStringList faultWords;
        for (const RemoteFake *fake : _remoteFakes)
            faultWords << fake->faultWord();
        // arg() with three strings fills %1 to %3 in one pass, so a percent sign in a playlist
        // code is not taken for a place marker. value(0) gives an empty string when no code is
        // configured; constFirst() needs at least one channel.
        const QString help = u"Velmo demo portal\n\nPlaylist: /%1.m3u, /u/%1 or /u/USER/PASSWORD\n"
                             u"Live:     /live/%2.m3u8\nMedia:    /media/...\n"
                             u"Popular:  /popularchannels/api_channels.php\n"
                             u"Guide:    /epgsearch2/login.php (POST username, password), channels.php, "
                             u"search.php; user crowded: 80 channels; search texts !malformed, !fail, !expire, "
                             u"!held (held while /epgsearch2/test/hold is on, until /epgsearch2/test/release)\n"
                             u"Watchlist: /kodi/watchlistapi/api.php?action=list_titles|search_titles|"
                             u"latest_releases|user_watchlist (GET), add_watchlist|remove_watchlist (POST JSON); "
                             u"faults at /test/watchlist/FAULT/kodi/watchlistapi/api.php with FAULT one of fail, "
                             u"malformed, object, plaintype, slow, strtrue, nodeleted, badrecord\n"
                             u"Catalog:  /catalog/api?task=movies|series&option=com_jsonapi&format=json&version=v2&"
                             u"user=U&page=P&per_page=N[&year&language&category&sort=added,DESC]&digest=DIGEST; "
                             u"category 202 (movies) and 82 (series): 1,000 titles; task=actorlist&username=U&name=ACTOR "
                             u"(Arjun Demo, Mira Demo, Ravi Demo, Lena Demo: four answer shapes)\n"
                             u"Banners:  /kodi/web/continue_watchlist/latest_banner_movies.php, latest_banner_series.php, "
                             u"latest_banner_episode.php\n"
                             u"Stars:    /kodi/actorsearch.php?gender=Actors|Actress&page=1&per_page=N\n"
                             u"TMDB:     /tmdb/3/movie/ID, /tmdb/3/tv/ID and their /videos (Authorization: Bearer TOKEN); "
                             u"images /tmdb-images/t/p/w500|w780/FILE.png\n"
                             u"Availability: /streaming-availability/shows/search/title?title=T&country=us&show_type=movie|series "
                             u"(X-RapidAPI-Key: KEY, X-RapidAPI-Host: 127.0.0.1)\n"
                             u"Pictures: /media/art/poster|cover|logo/NAME.png, /people/NAME.png\n"
                             u"          DIGEST, TOKEN and KEY are made at each start: see the portal's env file\n"
                             u"Remote faults: /test/PARTY/FAULT/PATH with PARTY one of %3 and FAULT one of fail, "
                             u"malformed, slow\n"
                             u"Requests: /test/requests (the requests of each path, as JSON), /test/requests/reset\n"
                             u"Faults:   /test/...\n"
                             u"Download: /test/dl/SWITCHES/media/..., /test/dl/SWITCHES/blob/SIZE.bin, "
                             u"/test/dl/count, /test/dl/reset\n"
                             u"          SWITCHES: - (none) or a comma-separated list of nolength, nohead, "
                             u"norange, gzip, failpart, fail, hang, cutN, cutonceN, stallafterN, rateN, "
                             u"failfirstK\n"
                             u"Guide:    /yourls/epg (gzip XMLTV), /test/epg/FAULT/yourls/epg with FAULT one of redirect, "
                             u"missing, plain, badutf8, stall, latin1\n"_s.arg(
                                 _config.playlistCodes.value(0), DemoCatalog::liveChannelIds().constFirst(),
                                 faultWords.join(u", "_s));
        return HttpResponse::text(200, help.toUtf8());
    }

    const QString &first = segments.first();
    // A name ending in .m3u8 does not match, and a path of two pieces such as /test/empty.m3u is
    // left for later; /demo.m3u gives the code demo.
    if (segments.size() == 1 && first.endsWith(u".m3u")) {
        const QString code = first.chopped(4);
        if (_config.playlistCodes.contains(code))
            return playlistResponse(demoPlaylist());
        return HttpResponse::text(404);
    }
    if (first == u"u") {
        // The player asks for a one-word code typed on its home screen as "/u/{code}", and for a
        // user's playlist as "/u/{user}/{password}".
        const bool byCode = segments.size() == 2 && _config.playlistCodes.contains(segments[1]);
        const bool byUser = segments.size() == 3 && segments[1] == _config.user && segments[2] == _config.password;
        if (byCode || byUser)
            return playlistResponse(demoPlaylist());
        return HttpResponse::text(404);
    }
    if (PopularChannels::isEndpoint(segments))
        return PopularChannels::response(popularFault);
    if (EpgSearchPortal::isEndpoint(segments))
        return _epgSearch.route(segments, request);
    if (WatchlistPortal::isEndpoint(segments))
        return _watchlist.route(request);
    for (RemoteFake *fake : _remoteFakes) {
        if (fake->isEndpoint(segments))
            return fake->answer(segments, request);
    }
    // The help text lists pictures below /media/art, so this comes before the media branch, which
    // would look for them as files on disk.
    if (DemoArt::isEndpoint(segments))
        return _art.route(segments, request);
    if (first == u"test") {
        if (segments.size() >= 2) {
            // The rest of the path starts over as if it had been asked for alone:
            // /test/popular-500/live/a.m3u8 becomes /live/a.m3u8, and the bare prefix shows the
            // help. Each round drops two pieces, so the recursion ends.
            if (const auto fault = PopularChannels::faultOfPrefix(segments[1]))
                return routePath(segments.sliced(2), request, *fault);
        }
        return routeTest(segments, request);
    }
    if (first == u"live")
        return routeLive(segments, request);
    if (segments == QStringList{u"yourls"_s, u"epg"_s})
        return guideResponse({});
    if (first == u"media")
        return serveMediaFile(segments.sliced(1), request);
    return HttpResponse::text(404);
}

// The first piece is known to be test, but there may be no second: each branch checks the size,
// and a lone /test ends in the 404 further down.
HttpResponse PortalRouter::routeTest(const QStringList &segments, const HttpRequest &request)
{
    if (segments.size() >= 2 && segments[1] == u"dl")
        return _downloadLab.route(segments.sliced(2), request);
    if (isRequestLog(segments)) {
        if (segments.size() == 2)
            return requestCounts();
        // route() does not count this request, so the counts are empty afterwards.
        _requestsByPath.clear();
        return HttpResponse::text(200, "Request counts reset\n");
    }
    if (segments.size() > 3 && segments[1] == u"watchlist" && WatchlistPortal::isEndpoint(segments.sliced(3)))
        return _watchlist.route(request, segments[2]);
    if (std::optional<HttpResponse> fault = remoteFault(segments))
        return std::move(*fault);
    if (segments.size() == 5 && segments[1] == u"epg" && segments.sliced(3) == QStringList{u"yourls"_s, u"epg"_s})
        return guideResponse(segments[2]);
    if (segments.size() == 3 && segments[1] == u"status") {
        bool ok = false;
        const int status = segments[2].toInt(&ok);
        // toInt() sets ok to false for anything but a whole number; /test/status/503 answers 503,
        // /test/status/600 a 404.
        if (!ok || status < 100 || status > 599)
            return HttpResponse::text(404);
        return HttpResponse::text(status);
    }
    if (segments.size() >= 3 && segments[1] == u"slow" && segments[2] == u"media") {
        HttpResponse response = serveMediaFile(segments.sliced(3), request);
        response.setRateLimit(slowMediaBytesPerSecond);
        return response;
    }
    if (segments.size() == 3 && segments[1] == u"live" && segments[2] == u"stall") {
        // The time is stored because routeLive() goes on rendering the playlist for this moment.
        _liveStall.turnOn(_clock());
        return HttpResponse::text(200, "Live channels stalled\n");
    }
    if (segments.size() == 3 && segments[1] == u"live" && segments[2] == u"resume") {
        _liveStall.turnOff();
        return HttpResponse::text(200, "Live channels resumed\n");
    }
    // What is left are single names below /test, so a second piece is certain to be there for the
    // next line.
    if (segments.size() != 2)
        return HttpResponse::text(404);

    const QString &name = segments[1];
    if (name == u"invalid-utf8.m3u") {
        // The byte 0xFF never occurs in valid UTF-8. The second entry is intact, so a reader that
        // skips or repairs the first still has one to show.
        QByteArray body = "#EXTM3U\n#EXTINF:-1 tvg-id=\"\" group-title=\"Broken\",Bad \xFF Name\n";
        body += _config.httpBase.toString().toUtf8() + "/media/" + DemoCatalog::filmPlainMp4().toUtf8() + '\n';
        body += "#EXTINF:-1 tvg-id=\"\" group-title=\"Broken\",Good Name\n";
        body += _config.httpBase.toString().toUtf8() + "/media/" + DemoCatalog::filmWithTracksMp4().toUtf8() + '\n';
        return playlistResponse(body);
    }
    if (name == u"truncated.m3u" || name == u"stall.m3u") {
        const QByteArray whole = demoPlaylist();
        HttpResponse response = playlistResponse(whole);
        const bool truncated = name == u"truncated.m3u";
        // Both names stop after the first third, 300 bytes of 900, while the response was made for
        // the whole body.
        response.endBodyEarly(truncated ? HttpResponse::Delivery::CutShort : HttpResponse::Delivery::Stall,
                              whole.size() / 3);
        return response;
    }
    if (name == u"hang.m3u") // not even the head, unlike stall.m3u
        return HttpResponse::neverAnswered();
    if (name == u"empty.m3u")
        return playlistResponse({});
    if (name == u"redirect.m3u")
        return HttpResponse::redirect(302, "/" + _config.playlistCodes.value(0).toUtf8() + ".m3u");
    if (name == u"bom-crlf.m3u")
        return playlistResponse(demoPlaylist(3, true));
    return HttpResponse::text(404);
}

// Has three outcomes: nothing when the path is not /test/PARTY/FAULT/PATH for a known fake, 404
// when the fake matches but the fault word is unknown, and the fault's own answer otherwise.
std::optional<HttpResponse> PortalRouter::remoteFault(const QStringList &segments) const
{
    if (segments.size() <= 3)
        return std::nullopt;
    for (const RemoteFake *fake : _remoteFakes) {
        if (segments[1] == fake->faultWord() && fake->isEndpoint(segments.sliced(3))) {
            std::optional<HttpResponse> answer = RemoteFake::faultAnswer(segments[2]);
            return answer ? std::move(answer) : HttpResponse::text(404);
        }
    }
    return std::nullopt;
}

HttpResponse PortalRouter::requestCounts() const
{
    QJsonObject counts;
    for (auto count = _requestsByPath.cbegin(); count != _requestsByPath.cend(); ++count)
        counts.insert(count.key(), count.value());
    return HttpResponse::content(200, "application/json", QJsonDocument(counts).toJson(QJsonDocument::Compact));
}

// An empty fault stands for the ordinary guide, gzip and UTF-8; a word outside the list is a 404
// and not a silently normal guide.
HttpResponse PortalRouter::guideResponse(const QString &fault) const
{
    static const QStringList faults{u"redirect"_s, u"missing"_s, u"plain"_s, u"badutf8"_s, u"stall"_s, u"latin1"_s};
    if (fault == u"missing" || (!fault.isEmpty() && !faults.contains(fault)))
        return HttpResponse::text(404);
    if (fault == u"redirect")
        return HttpResponse::redirect(302, "/yourls/epg");
    const auto encoding = fault == u"latin1" ? DemoGuide::Encoding::Latin1 : DemoGuide::Encoding::Utf8;
    QByteArray text = DemoGuide::xmltv(_clock(), encoding);
    // Spoilt before compression: the gzip stream is intact and only the text inside is invalid.
    if (fault == u"badutf8")
        text.replace("World Report", "World \xFF Report");
    if (fault == u"plain")
        return HttpResponse::content(200, "application/xml", text);
    const QByteArray body = gzipCompress(text);
    HttpResponse response = HttpResponse::content(200, "application/gzip", body);
    if (fault == u"stall")
        response.endBodyEarly(HttpResponse::Delivery::Stall, body.size() / 3);
    return response;
}

HttpResponse PortalRouter::routeLive(const QStringList &segments, const HttpRequest &request) const
{
    const QStringList channels = DemoCatalog::liveChannelIds();
    // chopped(5) takes off .m3u8 and leaves the channel id, which has to be one the catalogue
    // knows.
    if (segments.size() == 2 && segments[1].endsWith(u".m3u8") && channels.contains(segments[1].chopped(5))) {
        // Stalled, the playlist stays as it was when the stall began: no new segment appears.
        const qint64 now = _liveStall.isOn() ? _liveStall.onSince() : _clock();
        HttpResponse response = HttpResponse::content(200, "application/vnd.apple.mpegurl",
                                                      LivePlaylist::render(now, segments[1].chopped(5)));
        // The same address gives a new playlist as time goes on, so a stored copy must not be used
        // without asking again.
        response.addHeader("Cache-Control", "no-cache");
        return response;
    }
    if (segments.size() == 3 && channels.contains(segments[1]) && segments[2].startsWith(u"seg")
        && segments[2].endsWith(u".ts")) {
        bool ok = false;
        // seg12.ts becomes 12.ts and then 12; seg.ts leaves an empty string, for which ok is
        // false.
        const int index = segments[2].sliced(3).chopped(3).toInt(&ok);
        if (ok && index >= 0 && index < DemoCatalog::liveSegmentCount) {
            // Only a segment that exists is held back; a wrong index gets its 404 even during a
            // stall. held() is given the address of _liveStall, the object that /test/live/resume
            // turns off.
            if (_liveStall.isOn())
                return HttpResponse::held(&_liveStall);
            // The channel id only has to be known: every channel plays the same segment files.
            return serveMediaFile(DemoCatalog::liveSegmentMediaPath(index).split(u'/'), request);
        }
    }
    return HttpResponse::text(404);
}

HttpResponse PortalRouter::serveMediaFile(const QStringList &pieces, const HttpRequest &request) const
{
    std::variant<QString, HttpResponse> found = _mediaFolder.find(pieces);
    if (auto *failure = std::get_if<HttpResponse>(&found))
        return std::move(*failure);
    // A reference into found, so found has to stay alive and unchanged until the response is
    // built.
    const QString &path = std::get<QString>(found);
    const QByteArray type = contentTypeForFileName(path);
    // rangedResponse() works out status, offset and length from the Range header and the file size
    // and passes them to the lambda, which knows the file.
    HttpResponse response = rangedResponse(request.header("range"), QFileInfo(path).size(),
                                           [&](int status, qint64 offset, qint64 length) {
                                               return HttpResponse::file(status, type, path, offset, length);
                                           });
    response.addHeader("Accept-Ranges", "bytes");
    return response;
}

} // namespace DemoPortalDetail
