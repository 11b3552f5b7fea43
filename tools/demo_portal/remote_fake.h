#pragma once

#include "http_request.h"
#include "http_response.h"

#include <QJsonDocument>
#include <QStringList>
#include <QStringView>
#include <QUrlQuery>

#include <optional>

namespace DemoPortalDetail {

// The portal's stand-in for one remote party the player talks to (the catalog API, TMDB, ...):
// it answers the paths below its base, and below "/test/{faultWord}/FAULT" it fails in one of
// the ways every remote party can (faultAnswer), so that a base URL pointed there shows how the
// player copes:
// - "fail": 500 with a JSON error;
// - "malformed": 200 with an HTML page where JSON belongs;
// - "slow": no answer ever (the request is held for as long as the client stays).
// A fault answers before any access check: it stands for the server failing, not the client.
class RemoteFake
{
public:
    virtual ~RemoteFake() = default;

    [[nodiscard]] virtual QString faultWord() const = 0;
    [[nodiscard]] virtual bool isEndpoint(const QStringList &pathSegments) const = 0;
    [[nodiscard]] virtual HttpResponse answer(const QStringList &pathSegments, const HttpRequest &request) = 0;

    // The answer of a fault by its name; nothing for a name that is none.
    static std::optional<HttpResponse> faultAnswer(QStringView fault);
};

// JSON with a JSON content type.
HttpResponse jsonAnswer(int status, const QJsonDocument &document);

// Whether a request's access text is the fake's; never when the fake has none.
bool isSecret(QByteArrayView given, const QString &secret);

// A value of the query that is a whole number from 1; 0 when it is absent or anything else.
int positiveQueryNumber(const QUrlQuery &query, const QString &key);

} // namespace DemoPortalDetail
