/*
 * Fills the settings from environment variables, with build-time strings behind the hosts and base
 * URLs. The order matters in one place: the portal's two base URLs are composed from portalHost,
 * which must be read first. Certificate files that cannot be used are logged and left out, and the
 * others still load.
 */
#include "settings.h"

#include "velmo_build_config.h"

#include <QFile>
#include <QLoggingCategory>
#include <QtGlobal>

Q_LOGGING_CATEGORY(lcSettings, "velmo.settings")

using namespace Qt::StringLiterals;

namespace {

QString fromEnvironmentOr(const char *name, const QString &buildDefault)
{
    // A variable that is set but empty still counts as set and replaces the default with an empty
    // string.
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : buildDefault;
}

QList<QSslCertificate> loadCertificates(const QString &pathList)
{
    QList<QSslCertificate> certificates;
    // Empty parts are skipped, so an unset variable gives no paths and "a.pem::b.pem" gives two.
    for (const QString &path : pathList.split(u':', Qt::SkipEmptyParts)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcSettings) << "Cannot read CA certificate file" << path << file.errorString();
            continue;
        }
        // One PEM file may hold several certificates; all that are found are added.
        const auto loaded = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
        if (loaded.isEmpty())
            qCWarning(lcSettings) << "No PEM certificate in" << path;
        certificates += loaded;
    }
    return certificates;
}

} // namespace

Settings Settings::fromEnvironment()
{
    Settings s;
    s.portalHost = fromEnvironmentOr("VELMO_PORTAL_HOST", QStringLiteral(VELMO_DEFAULT_PORTAL_HOST));
    s.mediaBaseUrl = fromEnvironmentOr("VELMO_MEDIA_BASE_URL", QStringLiteral(VELMO_DEFAULT_MEDIA_BASE_URL));
    s.catalogApiBaseUrl =
        fromEnvironmentOr("VELMO_CATALOG_API_BASE_URL", QStringLiteral(VELMO_DEFAULT_CATALOG_API_BASE_URL));
    // This value and the next two have no fallback: unset reads as an empty string.
    s.catalogApiDigest = qEnvironmentVariable("VELMO_CATALOG_API_DIGEST");
    s.rapidApiKey = qEnvironmentVariable("VELMO_RAPID_API_KEY");
    s.tmdbReadAccessToken = qEnvironmentVariable("VELMO_TMDB_READ_ACCESS_TOKEN");
    s.streamingAvailabilityBaseUrl = fromEnvironmentOr(
        "VELMO_STREAMING_AVAILABILITY_BASE_URL", QStringLiteral(VELMO_DEFAULT_STREAMING_AVAILABILITY_BASE_URL));
    s.tmdbApiBaseUrl = fromEnvironmentOr("VELMO_TMDB_API_BASE_URL", QStringLiteral(VELMO_DEFAULT_TMDB_API_BASE_URL));
    s.tmdbImageBaseUrl =
        fromEnvironmentOr("VELMO_TMDB_IMAGE_BASE_URL", QStringLiteral(VELMO_DEFAULT_TMDB_IMAGE_BASE_URL));
    s.portalHttpBase = fromEnvironmentOr("VELMO_PORTAL_HTTP_BASE", u"http://"_s + s.portalHost);
    s.portalHttpsBase = fromEnvironmentOr("VELMO_PORTAL_HTTPS_BASE", u"https://"_s + s.portalHost);
    s.extraCaCertificates = loadCertificates(qEnvironmentVariable("VELMO_CA_CERTIFICATES"));
    return s;
}
