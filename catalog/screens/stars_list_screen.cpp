/*
 * Fetches a list of stars for the chosen gender and hands it to the model the view shows. The
 * services must be set before load(), which otherwise returns without a signal. The gender is read
 * when a load starts, so changing it later fetches nothing by itself.
 */
#include "stars_list_screen.h"

#include "detached_task.h"

#include <QPointer>

using namespace Qt::StringLiterals;

StarsListScreen::StarsListScreen(QObject *parent)
    : QObject(parent)
{
}

// Requests in flight end, cancelled, with the actors' client.
StarsListScreen::~StarsListScreen() = default;

void StarsListScreen::setServices(BrowseServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "StarsListScreen", "the services are set once");
    _services = services;
    _stars = std::make_unique<CatalogStarsService>(services->settings(), services->network());
    Q_EMIT servicesChanged();
}

void StarsListScreen::setGender(const QString &gender)
{
    if (_gender == gender)
        return;
    _gender = gender;
    Q_EMIT genderChanged();
}

void StarsListScreen::load()
{
    if (!_services)
        return;
    _loading = true;
    _error.clear();
    Q_EMIT stateChanged();
    startDetached(this, _load(), [this](const QString &message) {
        _loading = false;
        _error = message;
        Q_EMIT stateChanged();
    });
}

QCoro::Task<void> StarsListScreen::_load()
{
    const QPointer<StarsListScreen> self(this);
    const QString gender = _gender;
    const CatalogStarsResult result = co_await _stars->fetchStars(gender, listSize);
    // The screen may be destroyed while the answer is awaited, so no member may be touched before
    // this check.
    if (!self)
        co_return;
    // On an error the model is left alone, so rows from an earlier load stay in it beside the
    // message.
    if (result.error)
        _error = u"Could not load %1."_s.arg(gender);
    else
        _actors.setStars(result.value);
    _loading = false;
    Q_EMIT stateChanged();
}
