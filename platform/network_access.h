#pragma once

#include <QList>
#include <QSslCertificate>

namespace NetworkAccess {

// Adds extra trusted CA certificates (the settings' VELMO_CA_CERTIFICATES) to the process's
// default TLS configuration. Called once at start-up, before the first connection; peer
// verification is never turned off.
void trustCertificates(const QList<QSslCertificate> &certificates);

} // namespace NetworkAccess
