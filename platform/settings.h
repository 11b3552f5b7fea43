#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// The program's settings. Each has a build-time default (CMake cache variable) that the
// environment variable VELMO_<NAME> overrides; secrets (API keys, tokens) come from the
// environment only and never live in the source or the build.
class Settings
{
public:
    // The settings as the environment gives them now. The application reads them once at
    // start-up and hands them to whoever needs them.
    static Settings fromEnvironment();

    QString portalHost;
    QString mediaBaseUrl;
    QString catalogApiBaseUrl;
    QString catalogApiDigest;
    QString rapidApiKey;
    QString tmdbReadAccessToken;
    QString streamingAvailabilityBaseUrl;
    QString tmdbApiBaseUrl;
    QString tmdbImageBaseUrl;

    // "http://{portalHost}" and "https://{portalHost}" unless VELMO_PORTAL_HTTP_BASE /
    // VELMO_PORTAL_HTTPS_BASE replace them (the demo portal listens on loopback ports).
    QString portalHttpBase;
    QString portalHttpsBase;

    // Extra trusted CA certificates from the PEM files listed in VELMO_CA_CERTIFICATES
    // (separated by ':'); verification of every TLS peer stays on.
    QList<QSslCertificate> extraCaCertificates;
};
