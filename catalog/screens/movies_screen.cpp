/*
 * Fills the rows of the movie home and turns choices made on it into signals. load() starts six
 * requests, collects the answers in locals and gives them to the row models together, so a
 * superseded load leaves the rows as they were. The three service clients from makeClients() must
 * exist by the time load() sends its requests, since it calls through the pointers unchecked.
 * Grids asked for by the filter bar and by showMore() leave through the same gridRequested signal.
 */
#include "movies_screen.h"

#include "browse_services.h"
#include "catalog_api_service.h"
#include "catalog_banner_service.h"
#include "catalog_query_map.h"
#include "catalog_stars_service.h"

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

// The screen and its filter bar get the same clock, so a test that sets a date moves both.
MoviesScreen::MoviesScreen(MoviesFilterBar::Today today, QObject *parent)
    : CatalogHome(u"Add your playlist login on Home to browse Movies."_s, parent)
    , _today(today)
    , _filterBar(today)
{
    connect(&_filterBar, &MoviesFilterBar::gridRequested, this, &MoviesScreen::gridRequested);
    connect(&_filterBar, &MoviesFilterBar::starsRequested, this, &MoviesScreen::starsRequested);
}

// Defined here because the header only forward-declares the three services, and destroying a
// unique_ptr needs the complete type.
MoviesScreen::~MoviesScreen() = default;

void MoviesScreen::makeClients(BrowseServices &services)
{
    _api = std::make_unique<CatalogApiService>(services.settings(), services.network());
    _banners = std::make_unique<CatalogBannerService>(services.settings(), services.network());
    _stars = std::make_unique<CatalogStarsService>(services.settings(), services.network());
}

QCoro::Task<void> MoviesScreen::load()
{
    const quint64 generation = beginLoad();
    QPointer<MoviesScreen> self(this);
    const std::optional<QString> signedIn = co_await signedInUser(generation);
    if (!signedIn)
        co_return;

    // All six at once; each failure is an empty row.
    const QString user = *signedIn;
    // Read once for both year rows: on 1 January 2025 they ask for 2025 and 2024, even if the date
    // changes while the requests run.
    const int year = _today().year();
    QCoro::Task<CatalogBannerResult> justIn = _banners->fetchLatestMovies();
    QCoro::Task<CatalogListResult> recent = _api->fetchMovies(std::nullopt, 14, newestFirst, user, std::nullopt);
    QCoro::Task<CatalogListResult> current = _api->fetchMovies(std::nullopt, 20, newestFirst, user, year);
    QCoro::Task<CatalogListResult> previous = _api->fetchMovies(std::nullopt, 20, newestFirst, user, year - 1);
    QCoro::Task<CatalogListResult> true4k = _api->fetchMovies(true4kCategory, 20, newestFirst, user, std::nullopt);
    QCoro::Task<CatalogStarsResult> actors = _stars->fetchStars(u"Actors"_s, 20);
    // QCoro tasks start when called, so all requests are already under way and these awaits only
    // collect them, in any order of arrival. The answers stay in locals because the screen may be
    // destroyed during each wait; no member may be touched before the check below.
    const QList<CatalogItem> justInItems = itemsOfBanners((co_await justIn).value);
    const QList<CatalogItem> recentItems = (co_await recent).value;
    const QList<CatalogItem> currentItems = (co_await current).value;
    const QList<CatalogItem> previousItems = (co_await previous).value;
    const QList<CatalogItem> true4kItems = (co_await true4k).value;
    const QList<CatalogStarPerson> people = (co_await actors).value;
    // A later load, or the screen closing, makes these answers void.
    if (!self || !isCurrent(generation))
        co_return;

    _justIn.setItems(justInItems);
    _recentlyAdded.setItems(recentItems);
    _currentYear.setItems(currentItems);
    _previousYear.setItems(previousItems);
    _true4k.setItems(true4kItems);
    _actors.setStars(people);
    // Three rows decide the message: banners, last year's movies and actors do not count, so a
    // load that brings only those still ends with it.
    const bool nothing = recentItems.isEmpty() && currentItems.isEmpty() && true4kItems.isEmpty();
    endLoad(nothing ? u"Could not load movies. Pull to retry."_s : QString());
}

void MoviesScreen::showMore(int row)
{
    const int year = _today().year();
    // The parameter `year` hides the local of the same name, so a row without a year filter has to
    // pass nullopt explicitly.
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
    // An empty name emits nothing, so no actor page is requested without a name.
    const QString name = _actors.nameAt(row);
    if (!name.isEmpty())
        Q_EMIT actorRequested(name);
}
