/*
 * Shows this device's watchlist first and brings it in line with the portal afterwards.
 * setServices() starts _loadContentConfig(), which reads the local store, then the sign-in, and
 * with a sign-in runs the sync. _items holds the full stored list and _shown the part that passes
 * the type filter, so a change to _items or to the filter is followed by showFiltered().
 * Coroutines are run through start(), which turns a failure into a notice, and after a wait they
 * check a QPointer to the screen before they touch its members.
 */
#include "my_watchlist_screen.h"

#include "browse_services.h"
#include "detached_task.h"
#include "settings.h"
#include "store_error.h"
#include "watchlist_api_service.h"
#include "watchlist_services.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcMyWatchlist, "velmo.watchlist.screen")

using namespace Qt::StringLiterals;

namespace {

QVariantMap choice(const QString &label, const QString &value)
{
    return {{u"label"_s, label}, {u"value"_s, value}};
}

QString flagText(bool flag)
{
    return flag ? u"true"_s : u"false"_s;
}

} // namespace

MyWatchlistScreen::MyWatchlistScreen(QObject *parent)
    : QObject(parent)
{
}

// The watchlist client's requests in flight end, cancelled, with it.
MyWatchlistScreen::~MyWatchlistScreen() = default;

void MyWatchlistScreen::setServices(BrowseServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "MyWatchlistScreen", "the services are set once");
    _services = services;
    const WatchlistServices &watchlist = services->watchlist();
    _api = std::make_unique<WatchlistApiService>(watchlist.settings(), watchlist.network());
    // Comes before start(), which loads the items: their poster addresses are built on this base
    // when a view reads them.
    _shown.setMediaBaseUrl(services->settings().mediaBaseUrl);
    Q_EMIT servicesChanged();
    start(_loadContentConfig());
}

// Hands a coroutine to startDetached() with a handler for its failure message. The handler clears
// the syncing flag because an exception in _syncWithServer() skips the setSyncing(false) at its
// end.
void MyWatchlistScreen::start(QCoro::Task<void> task)
{
    startDetached(this, std::move(task), [this](const QString &message) {
        setSyncing(false);
        _notice.show(message);
    });
}

QVariantList MyWatchlistScreen::typeChoices() const
{
    return {choice(u"All"_s, u"all"_s), choice(u"Movies"_s, u"movie"_s), choice(u"Series"_s, u"series"_s)};
}

QCoro::Task<void> MyWatchlistScreen::_loadContentConfig()
{
    QPointer<MyWatchlistScreen> self(this);
    // This device's list does not wait for the sign-in, which may take the credential store a
    // moment: the screen never shows an empty list before its items.
    _loadLocalWatchlist();
    // Stays empty when the read fails: no displayId and no playlist, so neither the sync nor the
    // playlist search is used.
    WatchlistAccount account;
    try {
        account = co_await loadWatchlistAccount(*_services);
    } catch (const StoreError &error) {
        // Without the sign-in the list stays usable on this device alone.
        if (self)
            _notice.show(error.message());
    }
    if (!self)
        co_return;
    _account = account;
    Q_EMIT accountChanged();
    if (_account.displayId)
        co_await _syncWithServer();
}

// Runs from start to end without waiting; views are told once before the read and once when its
// outcome is in place. When loadItems() throws, _items keeps the rows it had. The check for
// services is needed because QML can call retry() before they are set.
void MyWatchlistScreen::_loadLocalWatchlist()
{
    if (!_services)
        return;
    _loading = true;
    _hasError = false;
    _errorMessage.clear();
    Q_EMIT stateChanged();
    LocalWatchlistStore &store = _services->watchlist().store();
    try {
        _items = store.loadItems();
        if (const std::optional<QString> problem = store.takeReadProblem())
            _notice.show(*problem);
    } catch (const StoreError &error) {
        qCWarning(lcMyWatchlist).noquote() << "The local watchlist could not be read:" << error.message();
        _hasError = true;
        _errorMessage = u"Error loading local watchlist"_s;
    }
    showFiltered();
    _loading = false;
    Q_EMIT stateChanged();
}

void MyWatchlistScreen::showFiltered()
{
    // Filters a copy; _items keeps the other types, so going back to "all" needs no new read. With
    // "movie" chosen, a list of two movies and one series shows two rows.
    QList<LocalWatchlistItem> shown = _items;
    if (_typeFilter != u"all"_s)
        shown.removeIf([this](const LocalWatchlistItem &item) { return item.type != _typeFilter; });
    _shown.setItems(std::move(shown));
}

void MyWatchlistScreen::setSyncing(bool syncing)
{
    if (_syncing == syncing)
        return;
    _syncing = syncing;
    Q_EMIT syncingChanged();
}

QCoro::Task<void> MyWatchlistScreen::_syncWithServer()
{
    if (!_account.displayId)
        co_return;
    QPointer<MyWatchlistScreen> self(this);
    setSyncing(true);
    // An empty type stands for all types. The filter is read once here, so a later change of chip
    // does not affect this sync.
    const QString type = _typeFilter == u"all"_s ? QString() : _typeFilter;
    // Runs after any other sync still going; the sync runner outlives the screen.
    const WatchlistSync::Outcome outcome =
        co_await _services->watchlist().sync().syncWithServer(*_account.displayId, type);
    if (!self)
        co_return;
    // Titles pushed are marked synced, titles pulled appended: the list is shown as stored now.
    if (outcome.pulled || outcome.pushed > 0)
        _loadLocalWatchlist();
    setSyncing(false);
}

void MyWatchlistScreen::changeType(const QString &type)
{
    if (type == _typeFilter)
        return;
    _typeFilter = type;
    Q_EMIT typeFilterChanged();
    showFiltered();
}

void MyWatchlistScreen::removeItem(int row)
{
    // Passes the id, since a row number loses its meaning as soon as the list is filtered again.
    if (_services && _shown.isRow(row))
        start(_removeFromWatchlist(_shown.item(row).titleId));
}

// Takes the title out of the store and the list at once, then asks the portal. A portal failure
// does not bring it back: the notice then says "Removed locally" and confirmRemoval() is not
// called.
QCoro::Task<void> MyWatchlistScreen::_removeFromWatchlist(qint64 titleId)
{
    LocalWatchlistStore &store = _services->watchlist().store();
    // Comes first, so that an exception from the store leaves the list on screen as it was.
    store.removeItem(titleId);
    _items.removeIf([titleId](const LocalWatchlistItem &item) { return item.titleId == titleId; });
    showFiltered();
    const std::optional<QString> user = _account.displayId;
    if (!user) {
        _notice.show(u"Removed from local watchlist"_s);
        co_return;
    }
    QPointer<MyWatchlistScreen> self(this);
    const WatchlistResult result = co_await _api->removeFromWatchlist(titleId, *user);
    // The store outlives the screen: a removal the portal confirmed is never sent again.
    if (result.success)
        store.confirmRemoval(titleId);
    if (!self)
        co_return;
    _notice.show(result.success ? u"Removed from watchlist"_s : u"Removed locally"_s);
}

// isContentSyncEnabled() needs both a displayId and a saved playlist, so a user with a sign-in but
// no playlist is shown the streaming availability too.
void MyWatchlistScreen::tapItem(int row)
{
    if (!_services || !_shown.isRow(row))
        return;
    const LocalWatchlistItem item = _shown.item(row);
    const bool enabled = isContentSyncEnabled();
    qCDebug(lcMyWatchlist) << "=== WATCHLIST ITEM TAPPED ===";
    qCDebug(lcMyWatchlist).noquote() << "Item:" << item.title;
    qCDebug(lcMyWatchlist).noquote() << "TMDB ID:" << item.tmdbId.value_or(u"null"_s);
    qCDebug(lcMyWatchlist).noquote() << "Type:" << item.type;
    qCDebug(lcMyWatchlist).noquote() << "canAccessContent:" << flagText(enabled && _account.displayId);
    qCDebug(lcMyWatchlist).noquote() << "_isContentSyncEnabled:" << flagText(enabled);
    qCDebug(lcMyWatchlist).noquote() << "_contentSyncId:" << _account.displayId.value_or(u"null"_s);
    if (enabled) {
        qCDebug(lcMyWatchlist) << "Showing CONTENT SOURCES sheet (logged in)";
        start(_showContentSources(item));
    } else {
        qCDebug(lcMyWatchlist) << "Showing STREAMING AVAILABILITY sheet (not logged in)";
        _showStreamingAvailability(item);
    }
}

void MyWatchlistScreen::longPressItem(int row)
{
    if (!_services || !_shown.isRow(row))
        return;
    const LocalWatchlistItem &item = _shown.item(row);
    qCDebug(lcMyWatchlist) << "=== WATCHLIST ITEM LONG PRESSED ===";
    qCDebug(lcMyWatchlist).noquote() << "Item:" << item.title;
    qCDebug(lcMyWatchlist) << "Showing STREAMING AVAILABILITY sheet";
    _showStreamingAvailability(item);
}

// Takes the item by value, since the model may be reset while the sign-in is read. The sign-in is
// read anew because personalPlaylist() also needs the sync token, which _account does not hold.
QCoro::Task<void> MyWatchlistScreen::_showContentSources(LocalWatchlistItem item)
{
    QPointer<MyWatchlistScreen> self(this);
    BrowseServices &services = *_services;
    const std::optional<AppDisplayConfig> login = co_await services.appPreferences().loadDisplayConfig();
    if (!self)
        co_return;
    // Left unset without a sign-in; the sheet then shows its "not configured" error.
    std::optional<QString> playlistUrl;
    if (login && !login->displayId.isEmpty())
        playlistUrl = services.portalUsers().personalPlaylist(login->displayId, login->syncToken);
    auto *sheet = new ContentSourcesSheet(services.settings(), services.http(), std::move(item),
                                          std::move(playlistUrl), this);
    // The sheet is a child of the screen and is freed sooner when it closes. Connected before
    // open() so that no closed() is missed; deleteLater lets the emitting close() return first.
    connect(sheet, &ContentSourcesSheet::closed, sheet, &QObject::deleteLater);
    sheet->open();
    Q_EMIT contentSourcesRequested(sheet);
}

void MyWatchlistScreen::_showStreamingAvailability(const LocalWatchlistItem &item)
{
    qCDebug(lcMyWatchlist) << "=== _showStreamingAvailability called ===";
    qCDebug(lcMyWatchlist).noquote() << "Item title:" << item.title;
    qCDebug(lcMyWatchlist).noquote() << "Item tmdbId:" << item.tmdbId.value_or(u"null"_s);
    qCDebug(lcMyWatchlist).noquote() << "Item type:" << item.type;
    Q_EMIT availabilityRequested(item.title, item.tmdbId.value_or(QString()), item.type);
}
