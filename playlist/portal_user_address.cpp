/*
 * Builds portal playlist addresses and keeps passwords out of the saved ones. A saved form has a
 * placeholder as its last segment; userOfSavedForm recognises it and extracts the user name, from
 * which passwordKey derives the credential entry. rememberPassword, resolve and forgetPassword
 * meet only through that key, so the name has to be spelled identically in all three.
 */
#include "portal_user_address.h"

#include "credential_store.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The credential-store entry of a saved portal user's password.
QString passwordKey(const QString &userName)
{
    return u"portal_playlist_password:"_s + userName;
}

// The text as one path segment of an address: everything but the unreserved characters
// percent-encoded (UTF-8). A segment "." or ".." cannot be sent (the path is normalised on the
// way, encoded or not).
QString pathSegment(const QString &text)
{
    // A "/" inside the text becomes "%2F", so "a/b" stays one segment instead of two.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

PortalUserAddress::PortalUserAddress(QString portalHttpsBase, CredentialStore &credentials)
    : _portalHttpsBase(std::move(portalHttpsBase))
    , _credentials(credentials)
{
}

QString PortalUserAddress::userAddressPrefix() const
{
    return _portalHttpsBase + u"/u/"_s;
}

QString PortalUserAddress::passwordPlaceholder()
{
    return u"{password}"_s;
}

QString PortalUserAddress::forPath(const QString &path) const
{
    return userAddressPrefix() + path;
}

QString PortalUserAddress::personalPlaylist(const QString &userName, const QString &password) const
{
    return forPath(pathSegment(userName) + u'/' + pathSegment(password));
}

QString PortalUserAddress::savedForm(const QString &userName) const
{
    // The name goes in unencoded, so userOfSavedForm returns the same text and with it the same
    // credential key.
    return forPath(userName + u'/' + passwordPlaceholder());
}

std::optional<QString> PortalUserAddress::userOfSavedForm(const QString &savedUrl) const
{
    const QString prefix = userAddressPrefix();
    const QString suffix = u'/' + passwordPlaceholder();
    if (!savedUrl.startsWith(prefix) || !savedUrl.endsWith(suffix))
        return std::nullopt;
    // Can be -1: in "/u/{password}" directly after the base, prefix and suffix both match by
    // sharing one slash.
    const qsizetype length = savedUrl.size() - prefix.size() - suffix.size();
    if (length <= 0)
        return std::nullopt;
    QString user = savedUrl.mid(prefix.size(), length);
    // A further slash means more than one segment before the placeholder, which is no saved form.
    if (user.contains(u'/'))
        return std::nullopt;
    return user;
}

QCoro::Task<void> PortalUserAddress::rememberPassword(QString userName, QString password)
{
    const QString key = passwordKey(userName);
    co_await _credentials.writePassword(key, std::move(password));
}

// The address is taken by value, so the coroutine owns its copy while it is suspended on the
// credential store.
QCoro::Task<std::optional<QString>> PortalUserAddress::resolve(QString savedUrl)
{
    const std::optional<QString> user = userOfSavedForm(savedUrl);
    if (!user)
        co_return savedUrl;
    const QString key = passwordKey(*user);
    const std::optional<QString> password = co_await _credentials.readPassword(key);
    if (!password)
        co_return std::nullopt;
    co_return forPath(*user + u'/' + *password);
}

QCoro::Task<void> PortalUserAddress::forgetPassword(QString savedUrl)
{
    if (const std::optional<QString> user = userOfSavedForm(savedUrl)) {
        const QString key = passwordKey(*user);
        co_await _credentials.deletePassword(key);
    }
}
