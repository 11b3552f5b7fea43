/*
 * Runs the portal's guide search for a QML screen, as coroutines on top of EpgApiService.
 * setServices creates that service and starts the sign-in and the loading of both dropdown lists
 * together; a successful sign-in loads the lists once more. performSearch sends the chosen filters
 * with the date range fixed at opening, and the answer fills the results model or sets the error.
 * The coroutines hold a QPointer to the screen and ask gone() after an await before they touch a
 * member again, as the screen may have closed meanwhile.
 */
#include "epg_search_screen.h"

#include "detached_task.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcEpgSearch, "velmo.epg")

namespace {

// These two choices stand for "no filter": _performSearch sends an empty string in their place.
const QString allChannels = u"All Channels"_s;
const QString allCategories = u"All Categories"_s;
constexpr qint64 searchRangeSeconds = 7 * 24 * 60 * 60;

QString dateText(const QDateTime &time)
{
    return time.date().toString(u"yyyy-MM-dd"_s);
}

} // namespace

EpgSearchScreen::~EpgSearchScreen()
{
    // Cancelling ends the requests in flight at once, and their coroutines with them: while every
    // member is still there, and with the screen counted as gone.
    _closing = true;
    _api.reset();
}

bool EpgSearchScreen::gone(const QPointer<EpgSearchScreen> &self)
{
    // The QPointer turns null only when the QObject base is destroyed. While the destructor's own
    // body runs it still points here, and _closing covers that time.
    return !self || self->_closing;
}

EpgSearchScreen::EpgSearchScreen(QObject *parent)
    : QObject(parent)
    , _channel(allChannels)
    , _category(allCategories)
    , _channelNames{allChannels}
    , _categories{allCategories}
{
}

void EpgSearchScreen::setServices(GuideServices *services)
{
    if (_services == services)
        return;
    // Reached with a different pointer only; setting the same one again has already returned
    // above.
    Q_ASSERT_X(!_services, "EpgSearchScreen", "the services are set once");
    _services = services;
    Q_EMIT servicesChanged();
    // Must come before the tasks below: a QCoro task runs at once up to its first suspension, and
    // _loadCategories and _loadChannels use _api.
    _api = std::make_unique<EpgApiService>(_services->settings(), _services->cookielessNetwork());
    // These start together: the first listings go out before the sign-in is done, and keep the
    // defaults when the portal refuses them.
    startDetached(this, _loadCredentials(), [this](const QString &message) { setSignedIn(false, message); });
    _initializeDates();
    startDetached(this, _loadCategories(), [](const QString &) {});
    startDetached(this, _loadChannels(), [](const QString &) {});
}

QStringList EpgSearchScreen::channelChoices() const
{
    // first() needs a count within the list, hence the minimum. With 120 names the dropdown gets
    // "All Channels" and the 49 after it; with 10 it gets all 10.
    return _channelNames.first(std::min<qsizetype>(_channelNames.size(), channelChoiceCount));
}

void EpgSearchScreen::setSearchText(const QString &text)
{
    if (_searchText == text)
        return;
    _searchText = text;
    Q_EMIT searchTextChanged();
}

void EpgSearchScreen::setChannel(const QString &channel)
{
    if (_channel == channel)
        return;
    _channel = channel;
    Q_EMIT channelChanged();
}

void EpgSearchScreen::setCategory(const QString &category)
{
    if (_category == category)
        return;
    _category = category;
    Q_EMIT categoryChanged();
}

void EpgSearchScreen::setSignedIn(bool signedIn, const QString &error)
{
    // Only a real change of the flag is signalled, but the error is replaced in either case: an
    // empty text clears the old one, and setError's default takes back canSignInAgain.
    if (_signedIn != signedIn) {
        _signedIn = signedIn;
        Q_EMIT signedInChanged();
    }
    setError(error);
}

void EpgSearchScreen::setError(const QString &error, bool canSignInAgain)
{
    // Both values are announced by errorChanged, so a change in either one has to get past this
    // test.
    if (_error == error && _canSignInAgain == canSignInAgain)
        return;
    _error = error;
    _canSignInAgain = canSignInAgain;
    Q_EMIT errorChanged();
}

void EpgSearchScreen::setSearching(bool searching)
{
    if (_searching == searching)
        return;
    _searching = searching;
    Q_EMIT searchingChanged();
}

QCoro::Task<void> EpgSearchScreen::_loadCredentials()
{
    QPointer<EpgSearchScreen> self(this);
    const std::optional<AppDisplayConfig> config = co_await _services->appPreferences().loadDisplayConfig();
    // Having no saved config is not treated as a failure: the screen stays signed out and its
    // error text is left alone.
    if (gone(self) || !config)
        co_return;
    co_await _authenticateUser(config->displayId, config->syncToken);
}

void EpgSearchScreen::_initializeDates()
{
    _startDate = QDateTime::currentDateTime();
    // Opened at noon on 3 March, the range ends at noon on 10 March; dateText then drops the time
    // of day from both ends.
    _endDate = _startDate.addSecs(searchRangeSeconds);
}

// The strings are taken by value, so that the coroutine's frame owns them across the await.
QCoro::Task<void> EpgSearchScreen::_authenticateUser(QString displayId, QString syncToken)
{
    QPointer<EpgSearchScreen> self(this);
    const EpgAuthResult result = co_await _api->authenticate(displayId, syncToken);
    if (gone(self))
        co_return;
    if (!result.success) {
        setSignedIn(false, result.error);
        co_return;
    }
    setSignedIn(true, {});
    co_await _loadChannels();
    // _loadChannels may have returned because the screen closed, so this is asked again before
    // another member is used.
    if (gone(self))
        co_return;
    co_await _loadCategories();
}

QCoro::Task<void> EpgSearchScreen::_loadChannels()
{
    QPointer<EpgSearchScreen> self(this);
    const EpgChannelsResult result = co_await _api->getChannels();
    if (gone(self) || result.hasError())
        co_return;
    // Built anew with the unfiltered choice in front, skipping nameless entries and repeats: A,
    // "", B, A gives "All Channels", A, B. After an error the list shown so far stays.
    QStringList names{allChannels};
    for (const QJsonValue &channel : result.channels()) {
        const QString name = channel.toObject().value(u"name"_s).toString();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    if (names == _channelNames)
        co_return;
    _channelNames = std::move(names);
    Q_EMIT channelNamesChanged();
}

QCoro::Task<void> EpgSearchScreen::_loadCategories()
{
    QPointer<EpgSearchScreen> self(this);
    QStringList categories = co_await _api->getCategories();
    if (gone(self) || categories == _categories)
        co_return;
    // The answer replaces the list as it is; unlike _loadChannels, no entry is added in front
    // here.
    _categories = std::move(categories);
    Q_EMIT categoriesChanged();
}

void EpgSearchScreen::performSearch()
{
    // A coroutine that broke off did not reach its closing setSearching(false), so the handler
    // ends the searching state itself.
    startDetached(this, _performSearch(), [this](const QString &message) {
        setError(message);
        setSearching(false);
    });
}

QCoro::Task<void> EpgSearchScreen::_performSearch()
{
    QPointer<EpgSearchScreen> self(this);
    const int generation = ++_searchGeneration;
    setSearching(true);
    setError({});
    const QString category = _category == allCategories ? QString() : _category;
    const QString channel = _channel == allChannels ? QString() : _channel;
    const EpgSearchAnswer answer = co_await _api->searchPrograms(category, channel, dateText(_endDate),
                                                                 _searchText.trimmed(), dateText(_startDate));
    if (gone(self))
        co_return;
    // If a second search starts while the first is awaited, the counter goes from 1 to 2, and the
    // first answer, still holding 1, is dropped. It leaves the searching flag alone, since that
    // now belongs to the newer search.
    if (generation != _searchGeneration) {
        qCDebug(lcEpgSearch) << "Dropped the answer to search" << generation << "- search" << _searchGeneration
                             << "is newer";
        co_return;
    }
    if (answer.hasError()) {
        setError(answer.error(), answer.sessionExpired);
        _results.setResults({});
    } else {
        QList<SearchResult> results;
        QString failure;
        for (const QJsonValue &value : answer.results()) {
            // An entry that cannot be read ends the loop, and once failure has a text even the
            // entries read before it are discarded: an answer is shown whole or not at all.
            std::optional<SearchResult> result = SearchResult::fromJson(value, &failure);
            if (!result)
                break;
            results.append(std::move(*result));
        }
        if (failure.isEmpty())
            _results.setResults(std::move(results));
        else
            setError(u"Search error: "_s + failure); // the earlier results stay
    }
    setSearching(false);
}

void EpgSearchScreen::signInAgain()
{
    // Clearing the error also withdraws the offer to sign in again while the new attempt runs.
    setSignedIn(false, {}); // as while the first sign-in runs
    startDetached(this, _loadCredentials(), [this](const QString &message) { setSignedIn(false, message); });
}

void EpgSearchScreen::playStream(int row, int stream)
{
    const QList<SearchResult> &results = _results.results();
    // The numbers come from the view, and a newer answer may have replaced the results since the
    // sheet was opened, so both are checked against the current list.
    if (row < 0 || row >= results.size())
        return;
    const SearchResult &result = results.at(row);
    const QList<SearchStream> streams = result.streams();
    if (stream < 0 || stream >= streams.size() || streams.at(stream).address.isEmpty())
        return;
    Q_EMIT playRequested(result.title + u" - "_s + streams.at(stream).label, streams.at(stream).address);
}
