#pragma once

class QNetworkAccessManager;

namespace NetworkAccess {

// The access manager of the calling thread (Qt's managers are bound to one thread). The first
// call of the process adds the extra CA certificates of the settings to the default TLS
// configuration, before any connection exists; peer verification is never turned off.
QNetworkAccessManager &manager();

} // namespace NetworkAccess
