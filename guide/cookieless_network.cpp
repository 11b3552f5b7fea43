/*
 * Qt asks a manager's cookie jar what to send and offers it what arrives, so a jar that answers
 * both with nothing switches cookies off.
 */
#include "cookieless_network.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace {

class IgnoredCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

} // namespace

CookielessNetwork::CookielessNetwork(QObject *parent)
    : QNetworkAccessManager(parent)
{
    // The manager takes ownership of the jar it is given, so nothing here deletes it.
    setCookieJar(new IgnoredCookies(this));
}
