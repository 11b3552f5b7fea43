/*
 * Finds where a title can be watched by asking two web services in turn. The TMDB id is first
 * turned into a title, because the availability search is made by title; the show is then picked
 * out of the answer, parsed, and given a trailer from TMDB when it brings none. Each step needs
 * the one before, and a failure ends the lookup with an empty optional; only the trailer may fail
 * without losing the result. The requests share _cancel, which the destructor triggers.
 */
#include "streaming_availability_service.h"

#include "json_text.h"
#include "settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAvailability, "velmo.availability")

namespace {

bool isDecimalId(const QString &text)
{
    // Ids of up to 18 digits fit in a qint64, whose largest value has 19. Only ASCII digits pass,
    // so the id cannot add a slash or a query to the request paths it is put into.
    return !text.isEmpty() && text.size() <= 18
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString typeOfBody(const QJsonDocument &document)
{
    return document.isArray() ? u"array"_s : document.isObject() ? u"object"_s : u"no JSON"_s;
}

// The shows an answer offers: the array itself, the "shows" of an object (none when null), or
// the answer as the only one.
QJsonArray candidatesOf(const QJsonDocument &document)
{
    if (document.isArray())
        return document.array();
    const QJsonObject object = document.object();
    if (object.contains(u"shows"_s))
        return object.value(u"shows"_s).toArray();
    return QJsonArray{object};
}

// The first YouTube video of TMDB's results that is a trailer, else the first YouTube video.
std::optional<QString> youTubeKeyOf(const QJsonArray &results)
{
    // Two passes over the list: with a clip k1 before a trailer k2, the first pass returns k2;
    // with the clip alone it finds nothing and the second returns k1. Letter case in site and type
    // does not matter.
    for (const bool trailersOnly : {true, false}) {
        for (const QJsonValue &value : results) {
            const QJsonObject video = value.toObject();
            if (video.value(u"site"_s).toString().toLower() != u"youtube" || !video.value(u"key"_s).isString())
                continue;
            if (trailersOnly && video.value(u"type"_s).toString().toLower() != u"trailer")
                continue;
            const QString key = video.value(u"key"_s).toString();
            qCDebug(lcAvailability).noquote()
                << (trailersOnly ? u"Found YouTube trailer: "_s : u"Found YouTube video (fallback): "_s) + key;
            return key;
        }
    }
    return std::nullopt;
}

} // namespace

// Both base addresses end in a slash and the paths given to get() start without one, so the halves
// join. The host header is taken from the same setting as the address, so the two cannot drift
// apart. Settings are read here once; the methods below use what the two clients were given.
StreamingAvailabilityService::StreamingAvailabilityService(const Settings &settings, QNetworkAccessManager &network,
                                                           Timeouts timeouts)
    : _availability(network, {QUrl(settings.streamingAvailabilityBaseUrl + u'/'),
                              {{"X-RapidAPI-Key", settings.rapidApiKey.toUtf8()},
                               {"X-RapidAPI-Host", QUrl(settings.streamingAvailabilityBaseUrl).host().toUtf8()}},
                              timeouts.connect,
                              timeouts.receive,
                              true})
    , _tmdb(network, {QUrl(settings.tmdbApiBaseUrl + u'/'),
                      {{"Authorization", "Bearer " + settings.tmdbReadAccessToken.toUtf8()},
                       {"Content-Type", "application/json"}},
                      timeouts.connect,
                      timeouts.receive,
                      true})
{
}

StreamingAvailabilityService::~StreamingAvailabilityService()
{
    // The requests of all the coroutines below carry this token, so one call reaches whichever is
    // waiting.
    _cancel->cancel();
}

QCoro::Task<std::optional<QString>> StreamingAvailabilityService::_getTitleFromTmdb(QString path)
{
    const HttpResponse response = co_await _tmdb.get(path, {}, _cancel);
    if (!response.transportOk() || response.statusCode != 200 || response.body.isEmpty()) {
        qCDebug(lcAvailability).noquote() << u"Error getting title from TMDB: "_s + response.failureDescription();
        co_return std::nullopt;
    }
    const QJsonObject body = QJsonDocument::fromJson(response.body).object();
    // TMDB puts a film's name under "title" and a series' under "name"; the presence of the first
    // decides.
    const QJsonValue title = body.contains(u"title"_s) ? body.value(u"title"_s) : body.value(u"name"_s);
    co_return JsonText::stringOrNone(title);
}

QCoro::Task<std::optional<QString>> StreamingAvailabilityService::_fetchTrailerFromTmdb(QString tmdbId, QString type)
{
    // Whatever is not "series", in any letter case, is asked for as a film: id 603 gives
    // "movie/603/videos".
    const QString path = (type.toLower() == u"series" ? u"tv/"_s : u"movie/"_s) + tmdbId + u"/videos"_s;
    qCDebug(lcAvailability).noquote() << u"Fetching trailer from TMDB: /"_s + path;
    const HttpResponse response = co_await _tmdb.get(path, {}, _cancel);
    if (!response.transportOk() || response.statusCode != 200) {
        qCDebug(lcAvailability).noquote() << u"Error fetching trailer from TMDB: "_s + response.failureDescription();
        co_return std::nullopt;
    }
    const std::optional<QString> key =
        youTubeKeyOf(QJsonDocument::fromJson(response.body).object().value(u"results"_s).toArray());
    if (!key) {
        qCDebug(lcAvailability) << "No trailer found on TMDB";
        co_return std::nullopt;
    }
    co_return youTubeWatchUrl(*key);
}

QCoro::Task<std::optional<ShowStreamingInfo>> StreamingAvailabilityService::getShowByTmdbId(QString tmdbId, QString type)
{
    // One spelling from here on: it picks the TMDB path, the show_type of the search and the
    // prefix of the id to match.
    const QString showType = type.toLower() == u"series" ? u"series"_s : u"movie"_s;
    qCDebug(lcAvailability) << "=== StreamingAvailabilityService.getShowByTmdbId ===";
    qCDebug(lcAvailability).noquote() << u"TMDB ID: %1, Type: %2"_s.arg(tmdbId, showType);
    // Checked before any request; an empty id from the browse variant ends here too.
    if (!isDecimalId(tmdbId)) {
        qCDebug(lcAvailability) << "The TMDB ID is not a number: nothing is asked";
        co_return std::nullopt;
    }
    const std::optional<QString> title =
        co_await _getTitleFromTmdb((showType == u"series" ? u"tv/"_s : u"movie/"_s) + tmdbId);
    if (!title) {
        qCDebug(lcAvailability) << "Could not get title from TMDB";
        co_return std::nullopt;
    }
    qCDebug(lcAvailability) << "API Endpoint: /shows/search/title";
    // The id is compared in the form type, slash, number: film 603 is looked for as "movie/603".
    const QString wanted = showType + u'/' + tmdbId;
    qCDebug(lcAvailability).noquote() << u"Searching with tmdbId: "_s + wanted;
    qCDebug(lcAvailability).noquote() << u"Searching for title: "_s + *title;
    // The query does not depend on the country chosen in the sheet; that country's offers are
    // picked later from the stored answer.
    QUrlQuery query;
    query.addQueryItem(u"title"_s, *title);
    query.addQueryItem(u"country"_s, u"us"_s);
    query.addQueryItem(u"show_type"_s, showType);
    query.addQueryItem(u"output_language"_s, u"en"_s);
    const HttpResponse response = co_await _availability.get(u"shows/search/title"_s, query, _cancel);
    if (!response.transportOk() || response.statusCode < 200 || response.statusCode > 299) {
        // The answer's own words, never the request: its headers carry the key.
        qCWarning(lcAvailability).noquote() << u"Error message: "_s + response.failureDescription();
        qCWarning(lcAvailability).noquote() << u"Response status: %1"_s.arg(response.statusCode);
        qCWarning(lcAvailability).noquote() << u"Response data: "_s + QString::fromUtf8(response.body.left(2000));
        if (response.statusCode == 404)
            qCWarning(lcAvailability) << "Show not found in Streaming Availability API";
        co_return std::nullopt;
    }
    qCDebug(lcAvailability) << "Response status code:" << response.statusCode;
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    // Codes from 201 to 299 passed the test above, so a 204 ends here with a debug line only, as
    // does a body that is no JSON.
    if (response.statusCode != 200 || document.isNull()) {
        qCDebug(lcAvailability) << "Response was not successful or data was null";
        co_return std::nullopt;
    }
    qCDebug(lcAvailability).noquote() << u"Response data type: "_s + typeOfBody(document);
    qCDebug(lcAvailability) << "Parsing response data...";
    const QJsonArray candidates = candidatesOf(document);
    std::optional<QJsonObject> chosen;
    for (const QJsonValue &candidate : candidates) {
        if (candidate.isObject() && candidate.toObject().value(u"tmdbId"_s) == QJsonValue(wanted)) {
            chosen = candidate.toObject();
            break;
        }
    }
    // Without an id match the first candidate stands in, so the show returned can carry another id
    // or title than the one asked for. An empty list, or a first entry that is no object, leaves
    // chosen empty.
    if (!chosen && !candidates.isEmpty() && candidates.first().isObject())
        chosen = candidates.first().toObject();
    if (!chosen) {
        qCDebug(lcAvailability) << "No matching show found";
        co_return std::nullopt;
    }
    qCDebug(lcAvailability).noquote() << u"Response keys: "_s + chosen->keys().join(u", "_s);
    std::optional<ShowStreamingInfo> info = ShowStreamingInfo::fromJson(*chosen);
    if (!info) {
        qCDebug(lcAvailability) << "The show's offers could not be read";
        co_return std::nullopt;
    }
    qCDebug(lcAvailability).noquote() << u"Parsed successfully. Title: "_s + info->title.value_or(QString());
    if (!info->trailerUrl) {
        qCDebug(lcAvailability) << "No trailer in response, fetching from TMDB...";
        // A failed fetch leaves trailerUrl empty and the info is still returned. tmdbId and type
        // are the coroutine's own copies, so they remain valid after the earlier waits.
        info->trailerUrl = co_await _fetchTrailerFromTmdb(tmdbId, type);
        if (info->trailerUrl)
            qCDebug(lcAvailability).noquote() << u"Added trailer URL: "_s + *info->trailerUrl;
    }
    co_return info;
}
