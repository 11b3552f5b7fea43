#include "network_access.h"

#include "settings.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>

#include <mutex>

namespace {

void trustExtraCertificates()
{
    const auto &extra = Settings::instance().extraCaCertificates;
    if (extra.isEmpty())
        return;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(extra);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

} // namespace

QNetworkAccessManager &NetworkAccess::manager()
{
    static std::once_flag trusted;
    std::call_once(trusted, trustExtraCertificates);
    thread_local QNetworkAccessManager manager;
    return manager;
}
