/*
 * Runs the part of a load that home screens share, leaving the clients and the rows to the
 * subclass. setServices makes the clients and starts the first refresh, which runs load.
 * signedInUser and endLoad set the loading flag and messages on its behalf.
 */
#include "catalog_home.h"

#include "browse_services.h"
#include "detached_task.h"

#include <QPointer>

CatalogHome::CatalogHome(QString loginText, QObject *parent)
    : QObject(parent)
    , _loginText(std::move(loginText))
{
}

void CatalogHome::setServices(BrowseServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "CatalogHome", "the services are set once");
    _services = services;
    // The clients come before refresh, which starts load.
    makeClients(*services);
    Q_EMIT servicesChanged();
    refresh();
}

void CatalogHome::refresh()
{
    startDetached(this, load(), [this](const QString &message) {
        setLoading(false);
        setMessages({}, message);
    });
}

QCoro::Task<std::optional<QString>> CatalogHome::signedInUser(quint64 generation)
{
    if (!_services)
        co_return std::nullopt;
    QPointer<CatalogHome> self(this);
    const std::optional<AppDisplayConfig> login = co_await _services->appPreferences().loadDisplayConfig();
    // A void load returns without touching the flag or the messages, which now belong to the newer
    // one. self is tested first because isCurrent reads a member.
    if (!self || !isCurrent(generation))
        co_return std::nullopt;
    if (!login || login->displayId.isEmpty() || login->syncToken.isEmpty()) {
        setLoading(false);
        setMessages(_loginText, {});
        co_return std::nullopt;
    }
    setLoading(true);
    setMessages({}, {});
    co_return login->displayId;
}

void CatalogHome::endLoad(const QString &error)
{
    setLoading(false);
    setMessages({}, error);
}

void CatalogHome::setLoading(bool loading)
{
    if (_loading == loading)
        return;
    _loading = loading;
    Q_EMIT loadingChanged();
}

void CatalogHome::setMessages(const QString &login, const QString &error)
{
    // Both texts change under one signal, so a listener never sees a new login message beside an
    // old error.
    if (_loginMessage == login && _errorMessage == error)
        return;
    _loginMessage = login;
    _errorMessage = error;
    Q_EMIT messagesChanged();
}
