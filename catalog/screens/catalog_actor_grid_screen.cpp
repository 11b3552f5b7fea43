/*
 * Loads the movies of one actor and keeps the loading flag and message that the view shows
 * meanwhile. load() marks the state as loading and starts _load(), which waits for the saved login
 * and then for the filmography; unless the screen is gone by then, it ends in finish(). The
 * services and the name have to be set before load(), and a later change of name does not load
 * again by itself.
 */
#include "catalog_actor_grid_screen.h"

#include "detached_task.h"

#include <QPointer>

using namespace Qt::StringLiterals;

CatalogActorGridScreen::CatalogActorGridScreen(QObject *parent)
    : QObject(parent)
{
}

// Requests in flight end, cancelled, with the actors' client.
CatalogActorGridScreen::~CatalogActorGridScreen() = default;

void CatalogActorGridScreen::setServices(BrowseServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "CatalogActorGridScreen", "the services are set once");
    _services = services;
    _stars = std::make_unique<CatalogStarsService>(services->settings(), services->network());
    Q_EMIT servicesChanged();
}

void CatalogActorGridScreen::setName(const QString &name)
{
    if (_name == name)
        return;
    _name = name;
    Q_EMIT nameChanged();
}

void CatalogActorGridScreen::load()
{
    // The state stays untouched here, and as loading starts out true, the page keeps showing it
    // until a later call succeeds.
    if (!_services)
        return;
    _loading = true;
    _message.clear();
    Q_EMIT stateChanged();
    // Failures that startDetached reports go to finish() as well, so they also end the loading
    // state.
    startDetached(this, _load(), [this](const QString &message) { finish(message); });
}

QCoro::Task<void> CatalogActorGridScreen::_load()
{
    const QPointer<CatalogActorGridScreen> self(this);
    const std::optional<AppDisplayConfig> login = co_await _services->appPreferences().loadDisplayConfig();
    if (!self)
        co_return;
    if (!login || login->displayId.isEmpty()) {
        finish(u"Add your playlist login on Home to browse actor movies."_s);
        co_return;
    }
    // Copied so that the messages below name the actor who was asked for, even if setName() is
    // called during the wait.
    const QString name = _name;
    const CatalogFilmographyResult result = co_await _stars->fetchActorFilmography(name, login->displayId);
    if (!self)
        co_return;
    if (result.error) {
        finish(u"Could not load movies for %1."_s.arg(name));
        co_return;
    }
    // The model is filled before finish() announces the end of loading. On a failure this is not
    // reached, and movies of an earlier load stay in the model.
    _movies.setItems(result.value);
    finish(result.value.isEmpty() ? u"No movies found for %1."_s.arg(name) : QString());
}

void CatalogActorGridScreen::finish(const QString &message)
{
    // Both fields are set before the one signal they share, so a handler does not see a new flag
    // with an old message.
    _loading = false;
    _message = message;
    Q_EMIT stateChanged();
}
