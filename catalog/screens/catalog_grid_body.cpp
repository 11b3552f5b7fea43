/*
 * Fills one item model with a catalog feed, page by page. loadInitial clears the list, reads the
 * login and fetches page 1; scrolledNearEnd leads to loadMore, which appends the page after the
 * last one loaded. Both coroutines compare the generation they were started with to _generation
 * after waiting, so only the current list is changed. The services must be set before loadInitial
 * has any effect, and until it has run once a changed query is only stored.
 */
#include "catalog_grid_body.h"

#include "detached_task.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The properties write 0 for no filter where the query holds nullopt: 0 becomes nullopt, 2024
// stays 2024. The getters turn it back with value_or(0).
std::optional<int> noneWhenZero(int value)
{
    return value != 0 ? std::optional(value) : std::nullopt;
}

} // namespace

CatalogGridBody::CatalogGridBody(QObject *parent)
    : QObject(parent)
{
}

// Requests in flight end, cancelled, with the catalog client.
CatalogGridBody::~CatalogGridBody() = default;

void CatalogGridBody::setServices(BrowseServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "CatalogGridBody", "the services are set once");
    _services = services;
    _api = std::make_unique<CatalogApiService>(services->settings(), services->network());
    Q_EMIT servicesChanged();
}

void CatalogGridBody::setQuery(const CatalogFeedQuery &query)
{
    if (query == _query)
        return;
    _query = query;
    Q_EMIT queryChanged();
    // Before the first loadInitial, setting several properties in a row sends no request.
    if (_started)
        loadInitial();
}

void CatalogGridBody::changeQuery(const std::function<void(CatalogFeedQuery &)> &change)
{
    // The change is made on a copy, because setQuery compares it with _query. Edited in place, the
    // two would be equal and neither the signal nor the reload would follow.
    CatalogFeedQuery query = _query;
    change(query);
    setQuery(query);
}

void CatalogGridBody::setKind(const QString &kind)
{
    changeQuery([&](CatalogFeedQuery &query) { query.kind = kind; });
}

void CatalogGridBody::setCategory(int category)
{
    changeQuery([&](CatalogFeedQuery &query) { query.category = noneWhenZero(category); });
}

void CatalogGridBody::setYear(int year)
{
    changeQuery([&](CatalogFeedQuery &query) { query.year = noneWhenZero(year); });
}

void CatalogGridBody::setLanguage(int language)
{
    changeQuery([&](CatalogFeedQuery &query) { query.language = noneWhenZero(language); });
}

void CatalogGridBody::setSort(const QString &sort)
{
    changeQuery([&](CatalogFeedQuery &query) { query.sort = sort.isEmpty() ? std::nullopt : std::optional(sort); });
}

void CatalogGridBody::setPerPage(int perPage)
{
    changeQuery([&](CatalogFeedQuery &query) { query.perPage = perPage; });
}

void CatalogGridBody::setContentType(const QString &contentType)
{
    if (_contentType == contentType)
        return;
    // Not part of the query, so the loaded titles stay.
    _contentType = contentType;
    Q_EMIT contentTypeChanged();
}

void CatalogGridBody::loadInitial()
{
    if (!_services)
        return;
    _started = true;
    // Whatever is still on its way belongs to the list being replaced.
    const int generation = ++_generation;
    // Loading is raised and the old page state cleared before stateChanged, so a listener sees the
    // emptied grid and its flags in step.
    _loading = true;
    _loadingMore = false;
    _loginMessage.clear();
    _error.clear();
    _items.setItems({});
    _page = 1;
    _hasMore = true;
    _moreFailedAt.reset();
    Q_EMIT stateChanged();
    // The callback carries the generation, so failLoad can ignore a message from a load that has
    // been replaced.
    startDetached(this, _loadInitial(generation),
                  [this, generation](const QString &message) { failLoad(generation, message); });
}

QCoro::Task<void> CatalogGridBody::_loadInitial(int generation)
{
    // The grid may be destroyed while the coroutine waits. The pointer is tested before
    // _generation, since reading a member of a destroyed object is undefined behaviour.
    const QPointer<CatalogGridBody> self(this);
    const auto replaced = [&] { return !self || generation != _generation; };

    const std::optional<AppDisplayConfig> login = co_await _services->appPreferences().loadDisplayConfig();
    if (replaced())
        co_return;
    // The feeds are the portal user's: both halves of the login are needed.
    _user = login && !login->displayId.isEmpty() && !login->syncToken.isEmpty() ? std::optional(login->displayId)
                                                                                 : std::nullopt;
    if (!_user) {
        _loading = false;
        _loginMessage = u"Add your playlist login on Home to browse this catalog."_s;
        Q_EMIT stateChanged();
        co_return;
    }
    // _query still belongs to this load: a different query on a started grid goes through
    // loadInitial, which raises the generation checked above.
    const CatalogListResult result = co_await _api->fetchFeed(1, _query, *_user);
    if (replaced())
        co_return;
    if (result.error) {
        failLoad(generation, u"Could not load catalog."_s);
        co_return;
    }
    _items.append(result.value);
    _loading = false;
    _page = 1;
    // A full page means there may be another: with perPage 20, 20 titles keep _hasMore true and 19
    // end the list.
    _hasMore = result.value.size() >= _query.perPage;
    Q_EMIT stateChanged();
}

// Reached both from an error in the feed result and from the failure callback of loadInitial. The
// callback can come after a newer load has begun, hence the generation check.
void CatalogGridBody::failLoad(int generation, const QString &message)
{
    if (generation != _generation)
        return;
    _loading = false;
    _error = message;
    // There is no page to follow: only "Retry" starts the grid again.
    _hasMore = false;
    Q_EMIT stateChanged();
}

void CatalogGridBody::loadMore()
{
    // While the first page loads, the user and the page are not known yet.
    if (_loading || _loadingMore || !_hasMore || !_user)
        return;
    // Set before the task starts, so that further scroll events stop at the guard above instead of
    // asking for the same page twice.
    _loadingMore = true;
    Q_EMIT stateChanged();
    const int generation = _generation;
    // Does for a task that fails what _loadMore does for an error in the result. Without it
    // _loadingMore would stay true and block each later page of this list.
    startDetached(this, _loadMore(generation), [this, generation](const QString &) {
        if (generation != _generation)
            return;
        _loadingMore = false;
        _moreFailedAt = _now();
        Q_EMIT stateChanged();
    });
}

QCoro::Task<void> CatalogGridBody::_loadMore(int generation)
{
    const QPointer<CatalogGridBody> self(this);
    const int next = _page + 1;
    // The dereference relies on loadMore having checked _user.
    const CatalogListResult result = co_await _api->fetchFeed(next, _query, *_user);
    if (!self || generation != _generation)
        co_return;
    _loadingMore = false;
    if (result.error) {
        // Page and hasMore stay: a later scroll near the end asks for the same page again.
        _moreFailedAt = _now();
        Q_EMIT stateChanged();
        co_return;
    }
    _moreFailedAt.reset();
    _items.append(result.value);
    _page = next;
    // When the previous page was full but the last, this one may come back empty: append then does
    // nothing and _hasMore becomes false.
    _hasMore = result.value.size() >= _query.perPage;
    Q_EMIT stateChanged();
}

void CatalogGridBody::scrolledNearEnd()
{
    if (!_hasMore || _loading || _loadingMore)
        return;
    // With a failure at 10.0 s, a scroll at 11.5 s is ignored and one at 12.0 s asks again.
    // loadMore itself does not look at the back-off, so a direct call goes out at once.
    if (_moreFailedAt && _now() - *_moreFailedAt < retryBackoff)
        return;
    loadMore();
}
