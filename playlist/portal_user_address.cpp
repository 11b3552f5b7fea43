#include "portal_user_address.h"

#include "credential_store.h"
#include "settings.h"

using namespace Qt::StringLiterals;

namespace {

QString userAddressPrefix()
{
    return Settings::instance().portalHttpsBase + u"/u/"_s;
}

} // namespace

QString PortalUserAddress::passwordPlaceholder()
{
    return u"{password}"_s;
}

QString PortalUserAddress::forPath(const QString &path)
{
    return userAddressPrefix() + path;
}

QString PortalUserAddress::savedForm(const QString &userName)
{
    return forPath(userName + u'/' + passwordPlaceholder());
}

std::optional<QString> PortalUserAddress::userOfSavedForm(const QString &savedUrl)
{
    const QString prefix = userAddressPrefix();
    const QString suffix = u'/' + passwordPlaceholder();
    if (!savedUrl.startsWith(prefix) || !savedUrl.endsWith(suffix))
        return std::nullopt;
    const qsizetype length = savedUrl.size() - prefix.size() - suffix.size();
    if (length <= 0)
        return std::nullopt;
    QString user = savedUrl.mid(prefix.size(), length);
    if (user.contains(u'/'))
        return std::nullopt;
    return user;
}

QCoro::Task<void> PortalUserAddress::rememberPassword(QString userName, QString password)
{
    co_await CredentialStore::forPlaylistUser(userName).writePassword(std::move(password));
}

QCoro::Task<std::optional<QString>> PortalUserAddress::resolve(QString savedUrl)
{
    const std::optional<QString> user = userOfSavedForm(savedUrl);
    if (!user)
        co_return savedUrl;
    const std::optional<QString> password = co_await CredentialStore::forPlaylistUser(*user).readPassword();
    if (!password)
        co_return std::nullopt;
    co_return forPath(*user + u'/' + *password);
}

QCoro::Task<void> PortalUserAddress::forgetPassword(QString savedUrl)
{
    if (const std::optional<QString> user = userOfSavedForm(savedUrl))
        co_await CredentialStore::forPlaylistUser(*user).deletePassword();
}
