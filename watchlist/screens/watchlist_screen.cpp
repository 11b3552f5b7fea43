/*
 * Pages and searches the portal's titles, shows the latest releases beside them, and lets titles
 * be added to or taken off this device's watchlist. setServices() starts open(), which launches
 * both loads and then reads the sign-in. Filter and search changes end in reloadFromFirstPage(),
 * scrolling in _loadMoreTitles(), and _generation makes the answer to an outdated request drop
 * out. toggleWatchlist() leads to a change in the local store first, then to new ids for both
 * models through refreshLocalIds(), and last to the portal if there is a user name.
 */
#include "watchlist_screen.h"

#include "browse_services.h"
#include "detached_task.h"
#include "json_text.h"
#include "local_watchlist_item.h"
#include "settings.h"
#include "watchlist_api_service.h"
#include "watchlist_services.h"

#include <QDate>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

constexpr int firstYearOffered = 1990;

// An entry that is no object becomes an empty record, so the count still equals the number of
// entries received, which the page-size check relies on.
QList<QJsonObject> recordsOf(const WatchlistResult &result)
{
    QList<QJsonObject> records;
    for (const QJsonValue &title : result.titles.value_or(QJsonArray()))
        records << title.toObject();
    return records;
}

QVariantMap choice(const QString &label, const QVariant &value)
{
    return {{u"label"_s, label}, {u"value"_s, value}};
}

} // namespace

WatchlistScreen::WatchlistScreen(QObject *parent)
    : QObject(parent)
    , _titles({u"Unknown Title"_s, QString()})
    , _latest({u"Unknown"_s, u"movie"_s})
{
    // Calling start() on a running timer begins the delay anew, so the search runs once typing has
    // paused for searchDelayMs.
    _debounce.setSingleShot(true);
    _debounce.setInterval(searchDelayMs);
    connect(&_debounce, &QTimer::timeout, this, [this] { _performSearch(_pendingSearch); });
}

// The watchlist client's requests in flight end, cancelled, with it.
WatchlistScreen::~WatchlistScreen() = default;

void WatchlistScreen::setServices(BrowseServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "WatchlistScreen", "the services are set once");
    _services = services;
    const WatchlistServices &watchlist = services->watchlist();
    _api = std::make_unique<WatchlistApiService>(watchlist.settings(), watchlist.network());
    _titles.setMediaBaseUrl(services->settings().mediaBaseUrl);
    _latest.setMediaBaseUrl(services->settings().mediaBaseUrl);
    Q_EMIT servicesChanged();
    start(open());
}

void WatchlistScreen::start(QCoro::Task<void> task)
{
    startDetached(this, std::move(task), [this](const QString &message) { _notice.show(message); });
}

QVariantList WatchlistScreen::typeChoices() const
{
    return {choice(u"All"_s, u"all"_s), choice(u"Movies"_s, u"movie"_s), choice(u"Series"_s, u"series"_s)};
}

QVariantList WatchlistScreen::languageChoices() const
{
    return {choice(u"All Languages"_s, QString()), choice(u"Tamil"_s, u"tamil"_s),
            choice(u"Telugu"_s, u"telugu"_s),       choice(u"Malayalam"_s, u"malayalam"_s),
            choice(u"Hindi"_s, u"hindi"_s),         choice(u"English"_s, u"english"_s)};
}

// Newest first, down to and including 1990: in 1992 the list would be "All Years", 1992, 1991,
// 1990. The value 0 of the first choice clears the year in changeYear().
QVariantList WatchlistScreen::yearChoices() const
{
    QVariantList years{choice(u"All Years"_s, 0)};
    for (int year = QDate::currentDate().year(); year >= firstYearOffered; --year)
        years << choice(QString::number(year), year);
    return years;
}

QCoro::Task<void> WatchlistScreen::open()
{
    QPointer<WatchlistScreen> self(this);
    // The first page and the latest releases wait for neither the sign-in nor each other.
    start(_loadTitles(false));
    start(_loadLatestReleases());
    const WatchlistAccount account = co_await loadWatchlistAccount(*_services);
    if (!self)
        co_return;
    _account = account;
    refreshLocalIds();
}

// Reads the ids from the store again and gives both models the same set. Needed after a title is
// added or removed, since toggleWatchlist() chooses between the two by _localIds.
void WatchlistScreen::refreshLocalIds()
{
    _localIds = _services->watchlist().store().getItemIds();
    _titles.setLocalIds(_localIds);
    _latest.setLocalIds(_localIds);
}

QCoro::Task<WatchlistResult> WatchlistScreen::requestPage(int page)
{
    const QString type = _typeFilter == u"all"_s ? QString() : _typeFilter;
    if (_searchQuery.isEmpty())
        return _api->listTitles(_language, page, type, _year);
    return _api->searchTitles(_language, page, _searchQuery, type, _year);
}

QCoro::Task<void> WatchlistScreen::_loadTitles(bool refresh)
{
    // Makes this the newest load. If load 4 is waiting when a filter change starts load 5, the
    // answer to 4 finds 4 != 5 and leaves rows and flags to load 5.
    const quint64 generation = ++_generation;
    if (refresh) {
        _page = 1;
        _titles.setRecords({});
        _hasMore = true;
    }
    _loading = true;
    // A further page of an earlier generation is void: it no longer holds the list back.
    _loadingMore = false;
    _hasError = false;
    _errorMessage.clear();
    Q_EMIT stateChanged();
    QPointer<WatchlistScreen> self(this);
    const WatchlistResult result = co_await requestPage(_page);
    if (!self || generation != _generation)
        co_return;
    if (result.success) {
        const QList<QJsonObject> records = recordsOf(result);
        // A full page suggests another one. If the list ends exactly there, the next request
        // brings no records and turns this false.
        _hasMore = records.size() == pageSize;
        _titles.setRecords(records);
    } else {
        _hasError = true;
        _errorMessage = result.error;
    }
    _loading = false;
    Q_EMIT stateChanged();
}

// Appends one further page. The generation is read, not raised, so a reload voids this request but
// not the other way round. The reload has then cleared _loadingMore itself, which is why the early
// return leaves the flag alone.
QCoro::Task<void> WatchlistScreen::_loadMoreTitles()
{
    if (_loadingMore || !_hasMore)
        co_return;
    const quint64 generation = _generation;
    _loadingMore = true;
    Q_EMIT stateChanged();
    // _page moves on only after success: at page 3, a failed request for 4 leaves it at 3, and the
    // next scroll asks for 4 again.
    const int nextPage = _page + 1;
    QPointer<WatchlistScreen> self(this);
    const WatchlistResult result = co_await requestPage(nextPage);
    if (!self || generation != _generation)
        co_return;
    if (result.success) {
        const QList<QJsonObject> records = recordsOf(result);
        _titles.appendRecords(records);
        _page = nextPage;
        _hasMore = records.size() == pageSize;
    }
    // A failed page is asked for again at the next scroll to the end, without a message.
    _loadingMore = false;
    Q_EMIT stateChanged();
}

// Has its own generation counter, so reloading the releases does not void a title load, or the
// reverse. The old rows stay while the request runs and are cleared if it fails.
QCoro::Task<void> WatchlistScreen::_loadLatestReleases()
{
    const quint64 generation = ++_latestGeneration;
    _latestLoading = true;
    _latestError.reset();
    Q_EMIT latestChanged();
    QPointer<WatchlistScreen> self(this);
    const WatchlistResult result = co_await _api->getLatestReleases();
    if (!self || generation != _latestGeneration)
        co_return;
    if (result.success) {
        _latest.setRecords(recordsOf(result));
    } else {
        _latestError = result.error;
        _latest.setRecords({});
    }
    _latestLoading = false;
    Q_EMIT latestChanged();
}

void WatchlistScreen::searchTextChanged(const QString &text)
{
    _pendingSearch = text;
    _debounce.start();
}

void WatchlistScreen::clearSearch()
{
    // Stopped first, or a pending timeout would bring the typed text back after the reset.
    _debounce.stop();
    _performSearch(QString());
}

void WatchlistScreen::_performSearch(const QString &text)
{
    _searchQuery = text;
    Q_EMIT filtersChanged();
    reloadFromFirstPage();
}

void WatchlistScreen::reloadFromFirstPage()
{
    // Without services there is no client to ask; the filters are kept and used by the first load.
    if (_services)
        start(_loadTitles(true));
}

void WatchlistScreen::changeType(const QString &type)
{
    if (type == _typeFilter)
        return;
    _typeFilter = type;
    Q_EMIT filtersChanged();
    reloadFromFirstPage();
}

void WatchlistScreen::changeLanguage(const QString &language)
{
    _language = language;
    Q_EMIT filtersChanged();
    reloadFromFirstPage();
}

void WatchlistScreen::changeYear(int year)
{
    _year = year > 0 ? std::optional(year) : std::nullopt;
    Q_EMIT filtersChanged();
    reloadFromFirstPage();
}

void WatchlistScreen::retry()
{
    reloadFromFirstPage();
}

void WatchlistScreen::refreshLatestReleases()
{
    if (_services)
        start(_loadLatestReleases());
}

void WatchlistScreen::scrolled(double offset, double maxExtent)
{
    // Waits for a first page still loading, because a further page is numbered from _page and
    // appended to the rows that load is about to replace.
    if (offset >= maxExtent - loadMoreThreshold && !_loading && !_loadingMore && _hasMore && _services)
        start(_loadMoreTitles());
}

void WatchlistScreen::toggleWatchlist(bool fromLatest, int row)
{
    const WatchlistTitlesModel &model = fromLatest ? _latest : _titles;
    if (!model.isRow(row))
        return;
    const QJsonObject record = model.record(row);
    const std::optional<qint64> id = LocalWatchlistItem::idOfApiTitle(record);
    // A title without a numeric id is offered no bookmark.
    if (!id)
        return;
    start(_localIds.contains(*id) ? _removeFromWatchlist(record) : _addToWatchlist(record));
}

// Needs a record with a numeric id, which toggleWatchlist() has checked. The title is stored and
// the local ids are refreshed before the portal is asked; if that request fails, the title stays
// in the store without being marked synced.
QCoro::Task<void> WatchlistScreen::_addToWatchlist(QJsonObject record)
{
    const qint64 id = *LocalWatchlistItem::idOfApiTitle(record);
    _services->watchlist().store().addItem(record);
    refreshLocalIds();
    const std::optional<QString> user = userName();
    if (!user) {
        _notice.show(u"Added to local watchlist"_s);
        co_return;
    }
    QPointer<WatchlistScreen> self(this);
    // The store outlives the screen: a title the portal accepted is marked even if the screen went.
    LocalWatchlistStore &store = _services->watchlist().store();
    const WatchlistResult result = co_await _api->addToWatchlist(id, *user);
    if (result.success)
        store.markItemsSynced({id});
    if (!self)
        co_return;
    _notice.show(result.success ? u"Added to watchlist"_s : u"Added locally (will sync when online)"_s);
}

// Needs a numeric id as well. The local removal comes first and stands even if the portal request
// fails; confirmRemoval() is then left out.
QCoro::Task<void> WatchlistScreen::_removeFromWatchlist(QJsonObject record)
{
    const qint64 id = *LocalWatchlistItem::idOfApiTitle(record);
    _services->watchlist().store().removeItem(id);
    refreshLocalIds();
    const std::optional<QString> user = userName();
    if (!user) {
        _notice.show(u"Removed from local watchlist"_s);
        co_return;
    }
    QPointer<WatchlistScreen> self(this);
    LocalWatchlistStore &store = _services->watchlist().store();
    const WatchlistResult result = co_await _api->removeFromWatchlist(id, *user);
    // A removal the portal confirmed is not sent again by the next sync.
    if (result.success)
        store.confirmRemoval(id);
    if (!self)
        co_return;
    _notice.show(result.success ? u"Removed from watchlist"_s : u"Removed locally"_s);
}

// For a row that does not exist only "opens" is given, as false. Otherwise a title opens when
// there is a user name or a tmdb id; with neither, "opens" is false though the other fields are
// filled.
QVariantMap WatchlistScreen::titleAction(bool fromLatest, int row) const
{
    const WatchlistTitlesModel &model = fromLatest ? _latest : _titles;
    if (!model.isRow(row))
        return {{u"opens"_s, false}};
    const QJsonObject &record = model.record(row);
    const QString tmdbId = JsonText::textForm(record.value(u"tmdb_id"_s)).value_or(QString());
    const std::optional<qint64> id = LocalWatchlistItem::idOfApiTitle(record);
    const bool opens = userName().has_value() || !tmdbId.isEmpty();
    // A missing id is passed on as null, so QML can tell it from a value; the local id goes as a
    // double, the number type of QML.
    return {
        {u"opens"_s, opens},
        {u"title"_s, JsonText::textForm(record.value(u"title"_s)).value_or(QString())},
        {u"localId"_s, id ? QVariant(double(*id)) : QVariant::fromValue(nullptr)},
        {u"tmdbId"_s, tmdbId.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(tmdbId)},
        {u"type"_s, JsonText::textForm(record.value(u"type"_s)).value_or(QString())},
    };
}
