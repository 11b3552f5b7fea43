/*
 * Imitates a streaming availability search over the demo titles. A request first passes the path
 * check, then the key and host checks, and only then the search, which validates the query,
 * collects matching titles and picks the JSON form of the answer. Watch pages branch off before
 * the access checks.
 */
#include "streaming_availability_api.h"

#include "availability_shows.h"
#include "demo_titles.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using DemoTitles::Title;

namespace DemoPortalDetail {

namespace {

const QString root = u"streaming-availability"_s;
// These two ids must stay in step with DemoTitles, since the search compares them with title ids.
constexpr qint64 streamsNowhere = 107; // The Broken Mirror
constexpr qint64 answeredAlone = 105;  // Demo Classic

HttpResponse message(int status, const QString &text)
{
    return jsonAnswer(status, QJsonDocument(QJsonObject{{u"message"_s, text}}));
}

HttpResponse watchPage(const QString &serviceId, const QString &tmdbId)
{
    const QString service = AvailabilityShows::watchPageName(serviceId);
    if (service.isEmpty())
        return HttpResponse::text(404);
    // Both values go into one arg() call, so a "%2" within the first is not replaced by the
    // second. They are escaped because the id comes straight from the request path.
    const QString page = u"<html><body><h1>%1</h1><p>Title %2 plays here on the demo service.</p></body></html>"_s
                             .arg(service.toHtmlEscaped(), tmdbId.toHtmlEscaped());
    return HttpResponse::content(200, "text/html; charset=utf-8", page.toUtf8());
}

} // namespace

StreamingAvailabilityApi::StreamingAvailabilityApi(Config config)
    : _config(std::move(config))
{
}

QString StreamingAvailabilityApi::faultWord() const
{
    return root;
}

bool StreamingAvailabilityApi::isEndpoint(const QStringList &pathSegments) const
{
    return !pathSegments.isEmpty() && pathSegments[0] == root;
}

HttpResponse StreamingAvailabilityApi::answer(const QStringList &pathSegments, const HttpRequest &request)
{
    // Relies on isEndpoint() having accepted the path: sliced(1) needs at least one segment.
    const QStringList path = pathSegments.sliced(1);
    if (path.size() == 3 && path[0] == u"watch")
        return watchPage(path[1], path[2]);
    if (path != QStringList{u"shows"_s, u"search"_s, u"title"_s})
        return message(404, u"Endpoint not found"_s);
    if (!isSecret(request.header("x-rapidapi-key"), _config.apiKey))
        return message(403, u"You are not subscribed to this API."_s);
    if (request.header("x-rapidapi-host") != _config.httpsBase.host().toUtf8())
        return message(403, u"Invalid X-RapidAPI-Host header."_s);
    return search(request);
}

HttpResponse StreamingAvailabilityApi::search(const HttpRequest &request) const
{
    const QUrlQuery query = request.query();
    // Trimming makes a title of spaces alone count as missing, which matters because an empty text
    // would be contained in every title.
    const QString text = query.queryItemValue(u"title"_s, QUrl::FullyDecoded).trimmed();
    const QString showType = query.queryItemValue(u"show_type"_s);
    if (text.isEmpty() || query.queryItemValue(u"country"_s).isEmpty()
        || (showType != u"movie" && showType != u"series"))
        return message(400, u"title, country and show_type (movie or series) are required"_s);

    // The pointers are used after the loop, so the list behind titles() has to outlive it.
    QList<const Title *> found;
    for (const Title &title : DemoTitles::titles()) {
        if (title.type == showType && title.id != streamsNowhere && title.title.contains(text, Qt::CaseInsensitive))
            found.append(&title);
    }
    // The single object is sent only when nothing else matched; a search that also finds another
    // film gets the array, decoy included.
    if (found.size() == 1 && found.first()->id == answeredAlone)
        return jsonAnswer(200, QJsonDocument(AvailabilityShows::showOf(*found.first(), _config.httpsBase)));
    // Finding nothing is not an error: the list stays empty, without a decoy, and goes out with
    // 200.
    QJsonArray shows;
    if (!found.isEmpty())
        shows.append(AvailabilityShows::decoyOf(*found.first()));
    for (const Title *title : found)
        shows.append(AvailabilityShows::showOf(*title, _config.httpsBase));
    if (showType == u"series")
        return jsonAnswer(200, QJsonDocument(QJsonObject{{u"shows"_s, shows}}));
    return jsonAnswer(200, QJsonDocument(shows));
}

} // namespace DemoPortalDetail
