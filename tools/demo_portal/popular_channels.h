#pragma once

#include "http_response.h"

#include <QStringList>
#include <QStringView>

#include <optional>

namespace DemoPortalDetail {

// The portal's "currently watching" list: GET /popularchannels/api_channels.php answers
// {"status": "success", "data": [{"channel_name", "category", "resolution", "active_viewers"}]}
// with DemoCatalog::popularChannels().
//
// Faults for tests come as a path prefix: below "/test/popular-500", "/test/popular-invalid-json",
// "/test/popular-error" or "/test/popular-stall" the endpoint answers 500, a 200 whose JSON is cut
// short, a 200 with {"status": "error"}, or never. Every other route answers below such a prefix
// as it does without it, so that a prefixed address can stand in for the whole portal base
// (VELMO_PORTAL_HTTPS_BASE).
class PopularChannels
{
public:
    enum class Fault { None, ServerError, InvalidJson, ErrorStatus, NoAnswer };

    // The fault a path piece such as "popular-500" selects; nothing when it selects none.
    static std::optional<Fault> faultOfPrefix(QStringView pathPiece);
    static bool isEndpoint(const QStringList &pathSegments);
    static HttpResponse response(Fault fault);
};

} // namespace DemoPortalDetail
