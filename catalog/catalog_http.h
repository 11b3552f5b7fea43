#pragma once

#include "catalog_result.h"
#include "http_client.h"

#include <QJsonValue>

#include <chrono>
#include <type_traits>

class Settings;

// How long the catalog API and the portal may take to connect, and to send the next bytes once
// connected.
struct CatalogTimeouts
{
    std::chrono::milliseconds connect{30'000};
    std::chrono::milliseconds receive{30'000};
};

// The clients of the catalog services, without default headers: the catalog API under
// `catalogApiBaseUrl`, and the portal under "{portalHttpsBase}/".
[[nodiscard]] HttpClient catalogApiClient(const Settings &settings, QNetworkAccessManager &network,
                                          CatalogTimeouts timeouts);
[[nodiscard]] HttpClient catalogPortalClient(const Settings &settings, QNetworkAccessManager &network,
                                             CatalogTimeouts timeouts);

// The JSON of an answer (decodeCatalogResponse), or what went wrong: no answer, a status outside
// 200 to 299, a body that is no JSON, as "{what}: {description}". Failures go to the log as well,
// without the request's address.
[[nodiscard]] CatalogResult<QJsonValue> catalogJsonOf(const HttpResponse &response, const QString &what);

// An answer decoded by `decode` (a pure function of the JSON), or what went wrong.
template<typename Decode>
[[nodiscard]] auto catalogResultOf(const HttpResponse &response, const QString &what, const Decode &decode)
    -> CatalogResult<std::invoke_result_t<const Decode &, const QJsonValue &>>
{
    const CatalogResult<QJsonValue> json = catalogJsonOf(response, what);
    if (json.error)
        return {{}, json.error};
    return {decode(json.value), std::nullopt};
}
