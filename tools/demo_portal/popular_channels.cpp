/*
 * Answers the popular channels endpoint, with the fault as an argument and no state of its own.
 * PortalRouter turns a path prefix into a fault with faultOfPrefix(), routes the rest of the path,
 * and hands the fault to response() once isEndpoint() matches.
 */
#include "popular_channels.h"

#include "demo_catalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

namespace {

constexpr QByteArrayView jsonType = "application/json";

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray successBody()
{
    QJsonArray data;
    for (const DemoCatalog::PopularChannel &channel : DemoCatalog::popularChannels()) {
        data.append(QJsonObject{
            {u"channel_name"_s, channel.name},
            {u"category"_s, channel.category},
            {u"resolution"_s, channel.resolution},
            {u"active_viewers"_s, channel.activeViewers},
        });
    }
    return json({{u"status"_s, u"success"_s}, {u"data"_s, data}});
}

} // namespace

// An unknown word gives nullopt, not Fault::None, so that the router can go on to its other test
// routes.
std::optional<PopularChannels::Fault> PopularChannels::faultOfPrefix(QStringView pathPiece)
{
    if (pathPiece == u"popular-500")
        return Fault::ServerError;
    if (pathPiece == u"popular-invalid-json")
        return Fault::InvalidJson;
    if (pathPiece == u"popular-error")
        return Fault::ErrorStatus;
    if (pathPiece == u"popular-stall")
        return Fault::NoAnswer;
    return std::nullopt;
}

bool PopularChannels::isEndpoint(const QStringList &pathSegments)
{
    return pathSegments.size() == 2 && pathSegments[0] == u"popularchannels" && pathSegments[1] == u"api_channels.php";
}

HttpResponse PopularChannels::response(Fault fault)
{
    // None leaves the switch and gets the ordinary answer at the end; the other cases return here.
    switch (fault) {
    case Fault::None:
        break;
    case Fault::ServerError:
        return HttpResponse::text(500);
    case Fault::InvalidJson: {
        // Complete as HTTP (the announced length is sent), but the document stops mid-way.
        const QByteArray whole = successBody();
        // The body is one object whose closing brace comes last, so its first half can never
        // parse.
        return HttpResponse::content(200, jsonType.toByteArray(), whole.first(whole.size() / 2));
    }
    case Fault::ErrorStatus:
        // The HTTP status stays 200: only the body tells of the failure.
        return HttpResponse::content(200, jsonType.toByteArray(),
                                     json({{u"status"_s, u"error"_s}, {u"message"_s, u"Service unavailable"_s}}));
    case Fault::NoAnswer:
        return HttpResponse::neverAnswered();
    }
    return HttpResponse::content(200, jsonType.toByteArray(), successBody());
}

} // namespace DemoPortalDetail
