/*
 * Loads one playlist, sorts it into groups and turns what the user does on a row into signals for
 * the view. The fetched playlist is indexed on a worker thread, handed to _categorization, and
 * reaches the view through applyDisplayList(), which refills the _rows model. That model is given
 * the addresses of _categorization, _expanded and _favoriteNames, so code that changes one of them
 * must afterwards refill or notify the model. setServices() has to come before open(), which
 * starts the playlist, the popular channels and the guide map independently; they may finish in
 * any order. Row actions look their entry up by row number at the time of the call.
 */
#include "velmo_playlist_screen.h"

#include "channel_schedule.h"
#include "detached_task.h"
#include "download_task.h"
#include "epg_api_service.h"
#include "favorite_services.h"
#include "group_order.h"
#include "guide_services.h"
#include "http_client.h"
#include "redacted_url.h"
#include "settings.h"
#include "store_error.h"
#include "text_whitespace.h"
#include "app_preferences_store.h"
#include "velmo_download_manager.h"
#include "velmo_service.h"
#include "velmo_title_analysis.h"
#include "version_description.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcPlaylistScreen, "velmo.playlist")

using namespace Qt::StringLiterals;
using PlaylistRows::Kind;

namespace {

// Not a playlist group: categories() sends it as the key of the popular channels' row, and body()
// and filterBarVisible() recognise it when it comes back as the selected group.
const QString currentlyWatching = PlaylistCategorization::currentlyWatchingGroup;

// What the worker thread hands back. When unchanged is set, groupCounts is empty and must not
// replace the counts already held.
struct LoadedPlaylist
{
    std::shared_ptr<const PlaylistIndex> index;
    QHash<QString, int> groupCounts; // items per exact group title
    bool unchanged = false;          // the playlist reads as the one loaded before: nothing is set
};

// The index is the expensive part of a load: it is built off the user-interface thread, unless
// the playlist reads as the one already indexed (a refresh of an unchanged playlist).
LoadedPlaylist indexPlaylist(VelmoPlaylist playlist, const std::shared_ptr<const PlaylistIndex> &indexed)
{
    if (indexed && playlist.readsTheSameAs(indexed->playlist()))
        return {indexed, {}, true};
    auto index = std::make_shared<const PlaylistIndex>(std::move(playlist));
    // Counting goes by group number, so the pass over the items only increments array slots and
    // each title is hashed once, below. Items with group numbers 0, 0, 1 and -1 give {2, 1}: a
    // negative number means no group and is left out.
    std::vector<int> perGroup(size_t(index->groups().size()), 0);
    for (qint32 i = 0; i < qint32(index->size()); ++i) {
        if (const qint32 group = index->groupId(i); group >= 0)
            ++perGroup[size_t(group)];
    }
    QHash<QString, int> counts;
    for (qsizetype g = 0; g < index->groups().size(); ++g)
        counts.insert(index->groups().at(g), perGroup[size_t(g)]);
    return {std::move(index), std::move(counts)};
}

// The text of a JSON value whose type the server may vary: a string as it is, null or absent as
// nullText, anything else as its JSON spelling.
QString textOf(const QJsonValue &value, const QString &nullText)
{
    if (value.isNull() || value.isUndefined())
        return nullText;
    if (value.isString())
        return value.toString();
    // A QJsonDocument holds only an array or an object at its top, so the value is wrapped in an
    // array and the two brackets are cut off again: 1080 becomes "[1080]", then "1080".
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Accepts a number or a number written as text: 42 and "42" both give 42. Null, true or "n/a" give
// 0, as does a number that is not whole, because QJsonValue::toInt() then returns its default.
int viewersOf(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toInt();
    bool ok = false;
    const int viewers = textOf(value, {}).toInt(&ok);
    return ok ? viewers : 0;
}

constexpr int guideClockMs = 60'000;

} // namespace

VelmoPlaylistScreen::VelmoPlaylistScreen(QObject *parent)
    : QObject(parent)
    , _rows({&_categorization, &_expanded, &_favoriteNames})
{
    _categorization.setOverviewReplacesList(true);
    // The only action of this screen's messages is "View", after queuing downloads.
    connect(&_notice, &TimedNotice::actionTriggered, this, &VelmoPlaylistScreen::showDownloadQueue);
}

VelmoPlaylistScreen::~VelmoPlaylistScreen()
{
    // The playlist fetch and the popular channels request both carry _transfers, so this one call
    // covers both. Their coroutines may still resume later, which is why they check their
    // QPointer.
    _transfers->cancel();
}

// Needs a non-null pointer the first time, since it is used at once for the downloads and the
// guide. Passing the same pointer again does nothing, so the connections are not doubled.
void VelmoPlaylistScreen::setServices(BrowseServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "VelmoPlaylistScreen", "the services are set once");
    _services = services;
    // Ends with the screen: a closed screen no longer follows the downloads.
    connect(&_services->downloads(), &VelmoDownloadManager::changed, this, &VelmoPlaylistScreen::_onDownloadUpdate);
    // The signal reports later changes only; this call picks up downloads that were queued before
    // the screen existed.
    _onDownloadUpdate();
    // The guide lines follow the guide as it loads or is replaced, and the clock: a row left on
    // screen moves on to the next programme within the minute.
    const EpgCacheService &guide = _services->guide().guideCache();
    _rows.setGuide(&guide);
    connect(&guide, &EpgCacheService::guideChanged, &_rows, &PlaylistRowsModel::guideChanged);
    connect(&_guideClock, &QTimer::timeout, &_rows, &PlaylistRowsModel::guideChanged);
    _guideClock.start(guideClockMs);
    Q_EMIT servicesChanged();
}

// 0 until the first load has succeeded, and again after a failed one, which drops the index.
int VelmoPlaylistScreen::itemCount() const
{
    return _index ? int(_index->size()) : 0;
}

// For display only: selection and counts use the group's own title. The two renamings belong
// together, because once "ALL On Demand" is shown as "On Demand", the real "On Demand" group needs
// another label to stay distinguishable.
QString VelmoPlaylistScreen::groupLabel(const QString &group)
{
    if (group == u"ALL On Demand"_s)
        return u"On Demand"_s;
    if (group == u"On Demand"_s)
        return u"Personal"_s;
    return group;
}

void VelmoPlaylistScreen::open(const QString &playlistInput)
{
    _playlistInput = playlistInput;
    _loadPlaylistHeroPreference();
    _startLoadingPlaylist();
    startDetached(this, _loadPopularChannels(), [this](const QString &) {
        _popularLoading = false;
        Q_EMIT popularChanged();
    });
    // Without a portal sign-in, or when the guide search fails, the map stays empty, silently.
    startDetached(this, _loadEpgChannelMapping(), [](const QString &) {});
    _loadFavorites();
}

void VelmoPlaylistScreen::refresh()
{
    // A refresh during a load is dropped. Two loads at once would each write the index and the
    // loading state, and the one finishing last would win.
    if (!_loading)
        _startLoadingPlaylist();
}

void VelmoPlaylistScreen::_startLoadingPlaylist()
{
    // _loadPlaylist() turns the failures of fetching and indexing into an error text itself; this
    // handler is for what escapes it, so that the screen does not stay in the Loading state.
    startDetached(this, _loadPlaylist(), [this](const QString &) { setLoading(false, u"Failed to load playlist"_s); });
}

void VelmoPlaylistScreen::_loadPlaylistHeroPreference()
{
    _heroDismissed = _services->appPreferences().isPlaylistHeroDismissed();
    _heroStateKnown = true;
    Q_EMIT heroVisibleChanged();
}

void VelmoPlaylistScreen::dismissHero()
{
    // Hidden before the choice is stored: if storing fails, the banner still goes away on this
    // screen and the user sees the store's message.
    _heroDismissed = true;
    Q_EMIT heroVisibleChanged();
    try {
        _services->appPreferences().setPlaylistHeroDismissed();
    } catch (const StoreError &error) {
        _notice.show(error.message());
    }
}

// Both values are set before the signals because body() reads them together. The content and group
// signals follow because starting or ending a load changes what both show.
void VelmoPlaylistScreen::setLoading(bool loading, const QString &errorText)
{
    _loading = loading;
    _errorText = errorText;
    Q_EMIT loadingChanged();
    Q_EMIT contentChanged();
    Q_EMIT groupsChanged();
}

// Fetches, indexes on a worker thread, then installs the result here. The previous index stays in
// place while loading and is replaced only by a success or dropped by a failure.
QCoro::Task<void> VelmoPlaylistScreen::_loadPlaylist()
{
    // The screen can be destroyed during any co_await. After each one, self must be checked before
    // a member is touched, since `this` may then dangle.
    QPointer<VelmoPlaylistScreen> self(this);
    setLoading(true, {});
    QString error;
    try {
        const HttpClient http = _services->http();
        VelmoPlaylist playlist =
            co_await VelmoService::fetchPlaylist(http, _services->settings(), _playlistInput, _transfers);
        if (!self)
            co_return;
        // The closure owns the new playlist and a shared reference to the current index, so the
        // worker touches no member of the screen. It is mutable because the playlist is moved
        // onward rather than copied.
        auto indexing = [playlist = std::move(playlist), indexed = _index]() mutable {
            return indexPlaylist(std::move(playlist), indexed);
        };
        QFuture<LoadedPlaylist> future = QtConcurrent::run(std::move(indexing));
        LoadedPlaylist loaded = co_await future;
        if (!self)
            co_return;
        if (!loaded.unchanged) {
            // The order matters: _index takes its shared copy before the pointer is moved into the
            // categorisation. The other way round, _index would end up null.
            _index = loaded.index;
            _groupCounts = std::move(loaded.groupCounts);
            _categorization.setPlaylist(std::move(loaded.index));
        }
    } catch (const std::exception &failure) {
        // The user sees one text whatever went wrong; the reason goes to the log (never the
        // address, which may carry a portal password).
        qCWarning(lcPlaylistScreen).noquote()
            << "Playlist load failed:" << RedactedUrl::inText(QString::fromUtf8(failure.what()));
        error = u"Failed to load playlist"_s;
    }
    // Needed again here, because an exception skips the checks inside the try block and may arrive
    // after the screen is gone.
    if (!self)
        co_return;
    // A failed refresh also drops the playlist shown before. Index, counts and categories are
    // cleared together so that none of them describes entries the others no longer have.
    if (!error.isEmpty()) {
        _index.reset();
        _groupCounts.clear();
        _categorization.clear();
    }
    // The rows are replaced while body() still says Loading, so the view finds the new list when
    // setLoading() ends that state.
    applyDisplayList();
    setLoading(false, error);
}

// Maps channel names to guide ids using the stored portal sign-in. Each early return leaves the
// present map untouched.
QCoro::Task<void> VelmoPlaylistScreen::_loadEpgChannelMapping()
{
    QPointer<VelmoPlaylistScreen> self(this);
    const std::optional<AppDisplayConfig> signIn = co_await _services->appPreferences().loadDisplayConfig();
    if (!self || !signIn)
        co_return;
    EpgApiService client(_services->settings(), _services->guide().cookielessNetwork());
    co_await client.authenticate(signIn->displayId, signIn->syncToken);
    if (!self)
        co_return;
    const EpgChannelsResult answer = co_await client.getChannels();
    if (!self || answer.hasError())
        co_return;
    QHash<QString, QString> map;
    for (const QJsonValue &value : answer.channels()) {
        const QJsonValue name = value[u"name"_s];
        const QJsonValue guideId = value[u"tvg_id"_s];
        // The key is the lower-cased, trimmed name, so " News One " is stored as "news one".
        // _openItem() and showSchedule() build their keys the same way and must change along with
        // this line. Entries whose id is not a string are skipped, and of two equal names the
        // later one stays.
        if (name.isString() && guideId.isString())
            map.insert(TextWhitespace::trimmed(name.toString().toLower()), guideId.toString());
    }
    _categorization.setGuideChannelMap(std::move(map));
    // The map groups the channels of a live group; elsewhere only the guide lines change (and the
    // list keeps its place).
    if (_categorization._isLiveChannelGroup())
        applyDisplayList();
    else
        _rows.guideChanged();
}

QCoro::Task<void> VelmoPlaylistScreen::_loadPopularChannels()
{
    QPointer<VelmoPlaylistScreen> self(this);
    _popularLoading = true;
    Q_EMIT popularChanged();
    const HttpClient http = _services->http();
    const QString address = _services->settings().portalHttpsBase + u"/popularchannels/api_channels.php"_s;
    const HttpResponse response = co_await http.get(address, {}, _transfers);
    if (!self)
        co_return;
    // An unusable answer keeps the channels already held. A valid but empty list replaces them,
    // and the "Currently Watching" row then disappears from the overview.
    if (std::optional<QVariantList> channels = parsePopularChannels(response))
        _popularChannels = std::move(*channels);
    _popularLoading = false;
    Q_EMIT popularChanged();
    Q_EMIT groupsChanged(); // the overview's "Currently Watching" row
}

// Returns nullopt for an answer that cannot be used, and an empty list for a valid answer without
// channels; the caller treats the two differently.
std::optional<QVariantList> VelmoPlaylistScreen::parsePopularChannels(const HttpResponse &response)
{
    // A body that is not JSON gives an empty object instead of an error, so the tests below reject
    // it without a separate parse check.
    const QJsonObject body = QJsonDocument::fromJson(response.body).object();
    if (!response.transportOk() || response.statusCode != 200 || body.value(u"status"_s) != u"success"_s
        || !body.value(u"data"_s).isArray())
        return std::nullopt;
    QVariantList channels;
    for (const QJsonValue &value : body.value(u"data"_s).toArray()) {
        const QJsonObject channel = value.toObject();
        // Missing fields do not drop a channel. Category "Sports" with resolution 1080 reads
        // "Sports • 1080p"; without a resolution it ends in "0p", and without a viewer count it
        // has 0 viewers.
        channels.append(QVariantMap{
            {u"name"_s, textOf(channel.value(u"channel_name"_s), {})},
            {u"subtitle"_s, textOf(channel.value(u"category"_s), {}) + u" • "_s
                                + textOf(channel.value(u"resolution"_s), u"0"_s) + u'p'},
            {u"viewers"_s, viewersOf(channel.value(u"active_viewers"_s))},
        });
    }
    return channels;
}

// The one place where the categorisation's result enters the rows model; call it after a change to
// group, search or playlist. Live rows are built only for a live group, and the model gets an
// empty vector otherwise.
void VelmoPlaylistScreen::applyDisplayList()
{
    std::vector<PlaylistCategorization::LiveRow> liveRows;
    if (_categorization._isLiveChannelGroup())
        liveRows = _categorization.liveRows();
    _rows.replace(_categorization.displayList(), std::move(liveRows), selectedGroup());
    Q_EMIT contentChanged();
}

// An empty string stands for no selected group. The rows are released while the categorisation is
// still unchanged, and the new list is applied afterwards.
void VelmoPlaylistScreen::_onGroupSelected(const QString &group)
{
    _rows.releaseRows();
    _categorization._onGroupSelected(group.isEmpty() ? std::nullopt : std::optional<QString>(group));
    applyDisplayList();
    Q_EMIT groupsChanged();
}

void VelmoPlaylistScreen::_onSearchChanged(const QString &text)
{
    // Text that is already set returns early, so a field writing back its own value does not
    // release and rebuild the rows.
    if (text == searchText())
        return;
    _rows.releaseRows();
    _categorization._onSearchChanged(text);
    applyDisplayList();
}

// The order of the tests decides. Loading hides an earlier error, and an error hides everything
// else. The overview and the popular channels come before the Empty test because neither is drawn
// from the display list.
VelmoPlaylistScreen::Body VelmoPlaylistScreen::body() const
{
    if (_loading)
        return Loading;
    if (!_errorText.isEmpty())
        return Error;
    // A search on the overview shows what it found, in every group, as cards.
    if (_categorization.showsOverview())
        return Overview;
    if (_categorization.selectedGroup() == currentlyWatching)
        return CurrentlyWatching;
    if (_categorization.displayList()->size() == 0)
        return Empty;
    return _categorization._isLiveChannelGroup() ? LiveGroup : Cards;
}

bool VelmoPlaylistScreen::filterBarVisible() const
{
    // With no group selected, the bar appears only if the playlist has no live groups, since the
    // overview then has none to list. The last comparison also holds for an unset optional, which
    // differs from every string.
    const std::optional<QString> &group = _categorization.selectedGroup();
    return !_categorization.availableGroups().isEmpty() && (group || !_categorization._hasLiveChannelGroups())
        && !_categorization._isLiveChannelGroup() && group != currentlyWatching;
}

QVariantList VelmoPlaylistScreen::groupPills() const
{
    QVariantList pills;
    for (const QString &group : _categorization.availableGroups())
        pills.append(QVariantMap{{u"group"_s, group}, {u"label"_s, groupLabel(group)},
                                 {u"selected"_s, _categorization.selectedGroup() == group}});
    return pills;
}

// A flat list for the view: popular channels first, then on-demand groups, then live groups.
// Heading rows carry no group key. A group that is neither on demand nor in the live list gets no
// row here, though groupPills() still has it.
QVariantList VelmoPlaylistScreen::categories() const
{
    QVariantList rows;
    const auto row = [](const QString &key, const QString &title, int count, const QString &icon) {
        return QVariantMap{{u"heading"_s, false}, {u"group"_s, key}, {u"title"_s, title},
                           {u"count"_s, u"%1 items"_s.arg(count)}, {u"icon"_s, icon}};
    };
    const auto heading = [](const QString &title) { return QVariantMap{{u"heading"_s, true}, {u"title"_s, title}}; };
    if (!_popularChannels.isEmpty())
        rows.append(row(currentlyWatching, u"Currently Watching (%1)"_s.arg(_popularChannels.size()),
                        int(_popularChannels.size()), u"visibility"_s));
    bool contentHeading = false;
    for (const QString &group : _categorization.availableGroups()) {
        if (!GroupOrder::isOnDemandGroupName(group))
            continue;
        // std::exchange returns the old value, so the heading is added just before the first
        // on-demand group and not at all when there is none.
        if (!std::exchange(contentHeading, true))
            rows.append(heading(u"Content"_s));
        rows.append(row(group, groupLabel(group), _groupCounts.value(group), u"movie"_s));
    }
    const QStringList live = _categorization._getLiveChannelGroups();
    if (!live.isEmpty())
        rows.append(heading(u"Live Channels"_s));
    for (const QString &group : live)
        rows.append(row(group, group, _groupCounts.value(group), u"tv"_s));
    return rows;
}

// Finds the playlist entry for a name that comes from the portal, not from this playlist, so it
// compares loosely and ignores case. The first match in playlist order is played.
void VelmoPlaylistScreen::_playPopularChannel(const QString &channelName)
{
    if (!_index)
        return;
    const QString key = channelName.trimmed().toLower();
    const VelmoPlaylist &playlist = _index->playlist();
    const auto firstWhere = [&](const auto &matches) -> std::optional<VelmoPlaylistItem> {
        for (qint32 i = 0; i < qint32(playlist.size()); ++i) {
            if (matches(playlist.at(i).name().toLower()))
                return playlist.at(i);
        }
        return std::nullopt;
    };
    // A name without a base (empty, or only a bracketed part such as "(FHD)") names no channel:
    // every entry would contain it.
    const QString base = key.section(u" - "_s, 0, 0).section(u'(', 0, 0).trimmed();
    std::optional<VelmoPlaylistItem> match;
    if (!base.isEmpty()) {
        // The full name is tried over the whole playlist before the base, so a closer match
        // further down beats a looser one near the top. "Sport One - Live (FHD)" first looks for
        // entries containing "sport one - live (fhd)", then for those containing "sport one".
        match = firstWhere([&](const QString &name) { return name.trimmed().contains(key); });
        if (!match)
            match = firstWhere([&](const QString &name) { return name.contains(base); });
    }
    if (match)
        _openItem(*match);
    else
        _notice.show(u"Channel \"%1\" not found in playlist"_s.arg(channelName));
}

// Playback from rows, versions and popular channels goes through here. A channel missing from the
// guide map is sent with an empty guide id.
void VelmoPlaylistScreen::_openItem(const VelmoPlaylistItem &item)
{
    Q_EMIT playRequested(item.name(), item.logo(), item.url(),
                         _categorization.guideChannelMap().value(TextWhitespace::trimmed(item.name().toLower())));
}

// _versionItems and _versions run in parallel: the view shows the descriptions and returns a
// position, which playVersion() and downloadVersion() use in _versionItems. Both are filled before
// the picker is asked for.
void VelmoPlaylistScreen::_showQualityOptions(const VelmoPlaylistItem &item)
{
    _versionItems = _categorization._getDuplicatesForItem(item);
    _versions.clear();
    for (const VelmoPlaylistItem &version : std::as_const(_versionItems))
        _versions.append(VersionDescription::of(version.url()).toVariantMap());
    Q_EMIT versionsChanged();
    Q_EMIT versionPickerRequested();
}

void VelmoPlaylistScreen::activateRow(int row)
{
    const VelmoPlaylistItem item = _rows.itemAt(row);
    // A row without an entry of its own can only be unfolded or folded. A grouped channel card
    // does have an entry but is toggled as well, in the switch below.
    if (item.isNull()) {
        toggleRow(row);
        return;
    }
    switch (_rows.kindAt(row)) {
    case Kind::GroupedChannelCard:
        toggleRow(row);
        return;
    case Kind::ItemCard:
        // Two or more versions open the picker; with a single one, the entry plays directly.
        if (_categorization._getDuplicatesForItem(item).size() > 1) {
            _showQualityOptions(item);
            return;
        }
        break;
    default:
        break;
    }
    _openItem(item);
}

// Open cards are remembered by key, not by row number, because unfolding a card shifts the rows
// below it. Catch-up and grouped channel cards share one set.
void VelmoPlaylistScreen::toggleRow(int row)
{
    const QString key = _rows.cardKey(row);
    if (key.isEmpty())
        return;
    QSet<QString> *set = nullptr;
    switch (_rows.kindAt(row)) {
    case Kind::SpecialEventCard: set = &_expanded.specialEvents; break;
    case Kind::CatchupChannelCard:
    case Kind::GroupedChannelCard: set = &_expanded.channels; break;
    case Kind::CatchupShowCard: set = &_expanded.catchupShows; break;
    case Kind::SeasonCard: set = &_expanded.seasons; break;
    default: return;
    }
    // remove() returns false when the key was not in the set, meaning the card was closed, and
    // only then is it inserted.
    if (!set->remove(key))
        set->insert(key);
    _rows.expansionChanged();
}

void VelmoPlaylistScreen::playVersion(int version)
{
    // A position outside the current list, such as -1, is ignored.
    if (version >= 0 && version < _versionItems.size())
        _openItem(_versionItems.at(version));
}

void VelmoPlaylistScreen::downloadRow(int row)
{
    const VelmoPlaylistItem item = _rows.itemAt(row);
    if (!item.isNull())
        _downloadItem(item);
}

void VelmoPlaylistScreen::downloadVersion(int version)
{
    if (version >= 0 && version < _versionItems.size())
        _downloadItem(_versionItems.at(version));
}

void VelmoPlaylistScreen::_downloadItem(const VelmoPlaylistItem &item)
{
    _services->downloads().addToQueue(DownloadItem::fromPlaylistItem(item));
    // The "View" action comes back through the connection made in the constructor, which calls
    // showDownloadQueue().
    _notice.showWithAction(u"Added \"%1\" to download queue"_s.arg(item.name()), u"View"_s);
}

void VelmoPlaylistScreen::downloadSeasonRow(int row)
{
    const std::optional<SeasonGroup> season = _rows.seasonAt(row);
    if (!season)
        return;
    // The episodes are kept while the question is open, so confirming adds exactly those that were
    // counted in it, even if the rows have changed meanwhile. Asking about another season replaces
    // them.
    _seasonToDownload = season->episodes;
    Q_EMIT seasonDownloadRequested(
        u"Add all %1 episodes of %2 to download queue?"_s.arg(season->episodes.size()).arg(season->season));
}

void VelmoPlaylistScreen::confirmSeasonDownload()
{
    // The list is emptied as it is taken, so a second confirmation adds nothing.
    const QList<VelmoPlaylistItem> episodes = std::exchange(_seasonToDownload, {});
    if (episodes.isEmpty())
        return;
    QList<DownloadItem> items;
    for (const VelmoPlaylistItem &episode : episodes)
        items.append(DownloadItem::fromPlaylistItem(episode));
    _services->downloads().addMultipleToQueue(items);
    _notice.showWithAction(u"Added %1 episodes to download queue"_s.arg(items.size()), u"View"_s);
}

void VelmoPlaylistScreen::showDownloadQueue()
{
    Q_EMIT downloadQueueRequested();
}

void VelmoPlaylistScreen::_onDownloadUpdate()
{
    const VelmoDownloadManager &manager = _services->downloads();
    // The third count adds running downloads to waiting ones: 3 waiting and 2 running read "5 in
    // queue". Unchanged counts emit nothing, which spares the view an update for signals that
    // alter none of them.
    const DownloadCounts counts{!manager.queue().isEmpty(), manager.activeDownloads(),
                                manager.queuedCount() + manager.activeDownloads()};
    if (counts == _downloads)
        return;
    _downloads = counts;
    Q_EMIT downloadsChanged();
}

QString VelmoPlaylistScreen::downloadQueueLabel() const
{
    return u"%1 in queue"_s.arg(_downloads.inQueue);
}

// Returns true only if a schedule is shown. A row of another kind is refused silently; a channel
// without guide data gets a message.
bool VelmoPlaylistScreen::showSchedule(int row)
{
    // The range is checked before the model is asked. A row outside it counts as a divider, which
    // the next test refuses.
    const PlaylistRows::Kind kind = row >= 0 && row < _rows.rowCount() ? _rows.kindAt(row) : PlaylistRows::Kind::Divider;
    if (kind != PlaylistRows::Kind::ChannelRow && kind != PlaylistRows::Kind::GroupedChannelCard
        && kind != PlaylistRows::Kind::SourceRow)
        return false;
    const VelmoPlaylistItem item = _rows.itemAt(row);
    const EpgCacheService &guide = _services->guide().guideCache();
    const QString channelId = _categorization.guideChannelMap().value(TextWhitespace::trimmed(item.name().toLower()));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QVariantList schedule = channelId.isEmpty()
        ? QVariantList()
        : channelSchedule(guide.guide()->programs(channelId), guide.getNowPlaying(channelId), now);
    if (schedule.isEmpty()) {
        _notice.show(u"No programme guide for %1"_s.arg(item.name()));
        return false;
    }
    // Title and schedule are stored and announced before the request to show them, so the view
    // does not open with the previous channel's programmes.
    _scheduleTitle = item.name();
    _schedule = schedule;
    Q_EMIT scheduleChanged();
    Q_EMIT scheduleRequested();
    return true;
}

void VelmoPlaylistScreen::_loadFavorites()
{
    FavoriteChannelsStore &store = _services->favorites().favorites();
    _favoriteNames.clear();
    for (const FavoriteChannel &favorite : store.loadFavorites())
        _favoriteNames.insert(favorite.name);
    // Asked after loadFavorites(), as that is the read it reports on. The names that were read are
    // used even when there is a problem to show.
    if (const std::optional<QString> problem = store.takeReadProblem())
        _notice.show(*problem);
    _rows.favoritesChanged();
}

void VelmoPlaylistScreen::favoriteRow(int row)
{
    const VelmoPlaylistItem item = _rows.itemAt(row);
    if (!item.isNull())
        _toggleFavorite(item);
}

// Favourites are matched by name alone, so playlist entries with the same name are marked and
// unmarked together.
void VelmoPlaylistScreen::_toggleFavorite(const VelmoPlaylistItem &item)
{
    FavoriteChannelsStore &store = _services->favorites().favorites();
    const QString name = item.name();
    // In both branches the store is changed before _favoriteNames. If the store throws, the set
    // keeps its old state, the row shows what is really stored, and the store's message replaces
    // the confirmation.
    try {
        if (_favoriteNames.contains(name)) {
            store.removeFavoriteByName(name);
            _favoriteNames.remove(name);
            _notice.show(u"%1 removed from favorites"_s.arg(name));
        } else {
            // The versions are saved with the favourite. The message mentions them from two
            // upwards: three give "(3 versions)", a single one gives the plain text.
            const QList<VelmoPlaylistItem> versions = _categorization._getDuplicatesForItem(item);
            store.addFavorite(FavoriteChannel::ofPlaylistEntry(item, versions, QDateTime::currentDateTime()));
            _favoriteNames.insert(name);
            _notice.show(versions.size() >= 2 ? u"%1 (%2 versions) added to favorites"_s.arg(name).arg(versions.size())
                                              : u"%1 added to favorites"_s.arg(name));
        }
    } catch (const StoreError &error) {
        _notice.show(error.message());
    }
    _rows.favoritesChanged();
}
