/*
 * Builds the HTTP clients of the two catalog services and turns a finished response into JSON or
 * an error text. Both clients come from one helper and differ only in their base address. A
 * response passes a check of transport and status first and the body decoder second, and
 * catalogResultOf in the header puts a typed decoder behind that, so a caller meets one kind of
 * result for either failure.
 */
#include "catalog_http.h"

#include "catalog_models.h"
#include "settings.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcCatalog, "velmo.catalog")

namespace {

HttpClient clientOf(const QString &baseUrl, QNetworkAccessManager &network, CatalogTimeouts timeouts)
{
    // Paths resolve under the base only when it ends with "/".
    const QString base = baseUrl.endsWith(u'/') ? baseUrl : baseUrl + u'/';
    // Resolving "api" against a base path of /app would replace the last segment and give /api;
    // with the slash added it gives /app/api.
    return HttpClient(network, {QUrl(base), {}, timeouts.connect, timeouts.receive, true});
}

} // namespace

HttpClient catalogApiClient(const Settings &settings, QNetworkAccessManager &network, CatalogTimeouts timeouts)
{
    return clientOf(settings.catalogApiBaseUrl, network, timeouts);
}

HttpClient catalogPortalClient(const Settings &settings, QNetworkAccessManager &network, CatalogTimeouts timeouts)
{
    return clientOf(settings.portalHttpsBase, network, timeouts);
}

CatalogResult<QJsonValue> catalogJsonOf(const HttpResponse &response, const QString &what)
{
    CatalogResult<QJsonValue> json;
    // The status is judged before the body, so an error answer that happens to carry valid JSON
    // still counts as a failure.
    if (!response.transportOk() || response.statusCode < 200 || response.statusCode > 299)
        json.error = response.failureDescription();
    else
        json = decodeCatalogResponse(response.body);
    if (!json.error)
        return json;
    json.error = what + u": "_s + *json.error;
    qCWarning(lcCatalog).noquote() << u"Catalog request failed: "_s + *json.error;
    return json;
}
