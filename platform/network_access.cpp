/*
 * Adds CA certificates by extending a copy of the default TLS configuration and installing it; an
 * empty list changes nothing.
 */
#include "network_access.h"

#include <QSslConfiguration>

void NetworkAccess::trustCertificates(const QList<QSslCertificate> &certificates)
{
    if (certificates.isEmpty())
        return;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
}
