#include "movies_screen.h"

#include "catalog_query_map.h"

#include "browse_services.h"
#include "catalog_api_service.h"
#include "catalog_banner_service.h"
#include "catalog_stars_service.h"
#include "detached_task.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

const QString newestFirst = u"added,DESC"_s;
constexpr int true4kCategory = 301;

QList<CatalogItem> itemsOfBanners(const QList<CatalogBannerItem> &banners)
{
    QList<CatalogItem> items;
    items.reserve(banners.size());
    for (const CatalogBannerItem &banner : banners)
        items << catalogItemFromBanner(banner);
    return items;
}

} // namespace

MoviesScreen::MoviesScreen(QObject *parent)
    : MoviesScreen([] { return QDate::currentDate(); }, parent)
{
}

MoviesScreen::MoviesScreen(MoviesFilterBar::Today today, QObject *parent)
    : QObject(parent)
    , _today(today)
    , _filterBar(today)
{
    connect(&_filterBar, &MoviesFilterBar::gridRequested, this, &MoviesScreen::gridRequested);
    connect(&_filterBar, &MoviesFilterBar::starsRequested, this, &MoviesScreen::starsRequested);
}

MoviesScreen::~MoviesScreen() = default;

void MoviesScreen::setServices(BrowseServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "MoviesScreen", "the services are set once");
    _services = services;
    _api = std::make_unique<CatalogApiService>(services->settings(), services->network());
    _banners = std::make_unique<CatalogBannerService>(services->settings(), services->network());
    _stars = std::make_unique<CatalogStarsService>(services->settings(), services->network());
    Q_EMIT servicesChanged();
    refresh();
}

void MoviesScreen::refresh()
{
    startDetached(this, load(), [this](const QString &message) {
        setLoading(false);
        setMessages({}, message);
    });
}

void MoviesScreen::setLoading(bool loading)
{
    if (_loading == loading)
        return;
    _loading = loading;
    Q_EMIT loadingChanged();
}

void MoviesScreen::setMessages(const QString &login, const QString &error)
{
    if (_loginMessage == login && _errorMessage == error)
        return;
    _loginMessage = login;
    _errorMessage = error;
    Q_EMIT messagesChanged();
}

QCoro::Task<void> MoviesScreen::load()
{
    if (!_services)
        co_return;
    const quint64 generation = ++_generation;
    QPointer<MoviesScreen> self(this);
    const std::optional<AppDisplayConfig> login = co_await _services->appPreferences().loadDisplayConfig();
    if (!self || generation != _generation)
        co_return;
    if (!login || login->displayId.isEmpty() || login->syncToken.isEmpty()) {
        setLoading(false);
        setMessages(u"Add your playlist login on Home to browse Movies."_s, {});
        co_return;
    }
    setLoading(true);
    setMessages({}, {});

    // All six at once; each failure is an empty row.
    const QString user = login->displayId;
    const int year = _today().year();
    QCoro::Task<CatalogBannerResult> justIn = _banners->fetchLatestMovies();
    QCoro::Task<CatalogListResult> recent = _api->fetchMovies(std::nullopt, 14, newestFirst, user, std::nullopt);
    QCoro::Task<CatalogListResult> current = _api->fetchMovies(std::nullopt, 20, newestFirst, user, year);
    QCoro::Task<CatalogListResult> previous = _api->fetchMovies(std::nullopt, 20, newestFirst, user, year - 1);
    QCoro::Task<CatalogListResult> true4k = _api->fetchMovies(true4kCategory, 20, newestFirst, user, std::nullopt);
    QCoro::Task<CatalogStarsResult> actors = _stars->fetchStars(u"Actors"_s, 20);
    const QList<CatalogItem> justInItems = itemsOfBanners((co_await justIn).value);
    const QList<CatalogItem> recentItems = (co_await recent).value;
    const QList<CatalogItem> currentItems = (co_await current).value;
    const QList<CatalogItem> previousItems = (co_await previous).value;
    const QList<CatalogItem> true4kItems = (co_await true4k).value;
    const QList<CatalogStarPerson> people = (co_await actors).value;
    // A later load, or the screen closing, makes these answers void.
    if (!self || generation != _generation)
        co_return;

    _justIn.setItems(justInItems);
    _recentlyAdded.setItems(recentItems);
    _currentYear.setItems(currentItems);
    _previousYear.setItems(previousItems);
    _true4k.setItems(true4kItems);
    _actors.setStars(people);
    setLoading(false);
    if (recentItems.isEmpty() && currentItems.isEmpty() && true4kItems.isEmpty())
        setMessages({}, u"Could not load movies. Pull to retry."_s);
}

void MoviesScreen::showMore(int row)
{
    const int year = _today().year();
    const auto open = [this](const QString &title, std::optional<int> category, std::optional<int> year) {
        Q_EMIT gridRequested(title, catalogQueryMap(MoviesFilterBar::movieGrid(category, year, std::nullopt)));
    };
    switch (row) {
    case RecentlyAddedRow:
        open(u"Recently Added Movies"_s, std::nullopt, std::nullopt);
        break;
    case CurrentYearRow:
        open(u"Current year"_s, std::nullopt, year);
        break;
    case PreviousYearRow:
        open(u"Previous year"_s, std::nullopt, year - 1);
        break;
    case True4kRow:
        open(u"True 4K Movies"_s, true4kCategory, std::nullopt);
        break;
    default:
        break;
    }
}

void MoviesScreen::openActor(int row)
{
    const QString name = _actors.nameAt(row);
    if (!name.isEmpty())
        Q_EMIT actorRequested(name);
}
