/*
 * Answers a small part of a film database's web API from the built-in title table: the details and
 * the videos of one film or series. A request passes the token test first, then its path is cut
 * down and parsed, then the id is looked up, and the title found is turned into JSON by the
 * helpers at the top. The answering method drops the first two path segments unchecked, so it must
 * be given only paths that isEndpoint has accepted.
 */
#include "tmdb_api.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using DemoTitles::Title;

namespace DemoPortalDetail {

namespace {

HttpResponse failure(int status, int code, const QString &message)
{
    return jsonAnswer(status, QJsonDocument(QJsonObject{
                                  {u"success"_s, false}, {u"status_code"_s, code}, {u"status_message"_s, message}}));
}

QJsonObject video(const QString &site, const QString &key, const QString &type, const QString &name)
{
    // The id is the key in lower case, so the key "Tr55" gets the id "tr55".
    return {{u"iso_639_1"_s, u"en"_s}, {u"name"_s, name}, {u"site"_s, site},       {u"key"_s, key},
            {u"type"_s, type},         {u"official"_s, true}, {u"id"_s, key.toLower()}};
}

QJsonArray videosOf(const Title &title)
{
    const QString id = QString::number(title.tmdbId);
    switch (title.videos) {
    case DemoTitles::Videos::Trailer:
        // The official YouTube trailer stands last on purpose: a client that takes the first
        // entry, or the first YouTube entry, gets the wrong video.
        return {video(u"Vimeo"_s, u"7"_s + id, u"Trailer"_s, u"Trailer (Vimeo)"_s),
                video(u"YouTube"_s, u"Ft"_s + id, u"Featurette"_s, u"Behind the Scenes"_s),
                video(u"YouTube"_s, u"Tr"_s + id, u"Trailer"_s, u"Official Trailer"_s)};
    case DemoTitles::Videos::TeaserOnly:
        return {video(u"YouTube"_s, u"Ts"_s + id, u"Teaser"_s, u"Teaser"_s)};
    case DemoTitles::Videos::None: return {};
    }
    return {};
}

QJsonObject detailsOf(const Title &title)
{
    // The same values go out under different keys: a series has "name" and "first_air_date" where
    // a film has "title" and "release_date".
    const bool series = title.type == u"series";
    const QString date = u"%1-03-08"_s.arg(title.year);
    return {
        {u"id"_s, title.tmdbId},
        {series ? u"name"_s : u"title"_s, title.title},
        {series ? u"original_name"_s : u"original_title"_s, title.title},
        {series ? u"first_air_date"_s : u"release_date"_s, date},
        {u"overview"_s, title.overview},
        {u"poster_path"_s, TmdbApi::posterFile(title)},
        {u"backdrop_path"_s, TmdbApi::backdropFile(title)},
        {u"vote_average"_s, TmdbApi::voteAverage(title)},
    };
}

} // namespace

TmdbApi::TmdbApi(QString accessToken)
    : _accessToken(std::move(accessToken))
{
}

QString TmdbApi::posterFile(const Title &title)
{
    return u"/poster-%1.png"_s.arg(title.tmdbId);
}

QString TmdbApi::backdropFile(const Title &title)
{
    return u"/backdrop-%1.png"_s.arg(title.tmdbId);
}

double TmdbApi::voteAverage(const Title &title)
{
    // Derived from the id, so a title keeps its vote between runs. Id 10 gives 6.0 + 3 * 0.4 =
    // 7.2; ids from 0 up stay between 6.0 and 8.4.
    return 6.0 + double(title.id % 7) * 0.4;
}

QString TmdbApi::faultWord() const
{
    return u"tmdb"_s;
}

bool TmdbApi::isEndpoint(const QStringList &pathSegments) const
{
    return pathSegments.size() >= 2 && pathSegments[0] == u"tmdb" && pathSegments[1] == u"3";
}

HttpResponse TmdbApi::answer(const QStringList &pathSegments, const HttpRequest &request)
{
    const QByteArray authorization = request.header("authorization");
    // The prefix test must come first: it guarantees the seven characters that sliced(7) skips.
    if (!authorization.startsWith("Bearer ") || !isSecret(authorization.sliced(7), _accessToken))
        return failure(401, 7, u"Invalid API key: You must be granted a valid key."_s);
    const QStringList path = pathSegments.sliced(2);
    const bool videos = path.size() == 3 && path[2] == u"videos";
    bool isNumber = false;
    // value(1) gives an empty string when the path is too short; that does not parse, so isNumber
    // stays false and the answer is 404.
    const qint64 id = path.value(1).toLongLong(&isNumber);
    const Title *title = nullptr;
    // The size is tested before path[0] is read. The kind goes into the lookup, so a film's id
    // asked for under "tv" is not found.
    if ((path.size() == 2 || videos) && isNumber && (path[0] == u"movie" || path[0] == u"tv"))
        title = DemoTitles::titleByTmdbId(id, path[0] == u"tv" ? u"series"_s : u"movie"_s);
    if (!title)
        return failure(404, 34, u"The resource you requested could not be found."_s);
    if (videos)
        return jsonAnswer(200, QJsonDocument(QJsonObject{{u"id"_s, title->tmdbId}, {u"results"_s, videosOf(*title)}}));
    return jsonAnswer(200, QJsonDocument(detailsOf(*title)));
}

} // namespace DemoPortalDetail
