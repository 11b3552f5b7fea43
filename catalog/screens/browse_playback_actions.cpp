/*
 * Decides what opens when a catalog title is tapped, creates the sheet and hands it to the view by
 * signal. openTitle converts the view's loose values and starts openTitleLikeBrowse, which reads
 * the saved login and playlists and then takes one of three ways: the playlist sheet,
 * openAvailability or a notice. setServices has to come first, as it also creates the watchlist
 * client. After a wait the coroutine makes sure that this object and the asking screen still exist
 * before it goes on to use members.
 */
#include "browse_playback_actions.h"

#include "detached_task.h"
#include "watchlist_api_service.h"
#include "watchlist_services.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// A title id from the view: a number (or its text); null, undefined and anything else is none.
std::optional<qint64> idOf(const QVariant &value)
{
    // A null of a number type could otherwise convert to 0 and pass as an id.
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

} // namespace

BrowsePlaybackActions::BrowsePlaybackActions(QObject *parent)
    : QObject(parent)
{
}

// The watchlist client's requests in flight end, cancelled, with it.
BrowsePlaybackActions::~BrowsePlaybackActions() = default;

void BrowsePlaybackActions::setServices(BrowseServices *services)
{
    // This also covers null before the first set: both sides are null then, and the dereference
    // below is not reached.
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "BrowsePlaybackActions", "the services are set once");
    _services = services;
    const WatchlistServices &watchlist = services->watchlist();
    // Created before the signal goes out, so a handler of servicesChanged may open a title at
    // once.
    _watchlistApi = std::make_unique<WatchlistApiService>(watchlist.settings(), watchlist.network());
    Q_EMIT servicesChanged();
}

void BrowsePlaybackActions::openTitle(const QString &title, const QVariant &localId, const QVariant &tmdbId,
                                      const QString &type, QObject *asker)
{
    const std::optional<qint64> id = idOf(localId);
    // Null and undefined both become the empty text, which the coroutine takes as no TMDB id.
    const QString tmdb = tmdbId.isNull() ? QString() : tmdbId.toString();
    startDetached(this, openTitleLikeBrowse(title, id, tmdb, type, asker),
                  [this](const QString &message) { _notice.show(message); });
}

QCoro::Task<void> BrowsePlaybackActions::openTitleLikeBrowse(QString title, std::optional<qint64> localId,
                                                             QString tmdbId, QString type, QObject *asker)
{
    if (!_services)
        co_return;
    QPointer<BrowsePlaybackActions> self(this);
    // A QPointer is null both when no asker was given and when the asker has been destroyed; this
    // flag tells the two apart.
    const bool askerGiven = asker != nullptr;
    const QPointer<QObject> askerAlive(asker);
    // It uses only locals of the coroutine's frame and not `this`, so it can still be called after
    // the object is deleted.
    const auto askerGone = [&] { return !self || (askerGiven && !askerAlive); };
    // The services outlive the root and every screen.
    BrowseServices &services = *_services;

    const std::optional<AppDisplayConfig> login = co_await services.appPreferences().loadDisplayConfig();
    // This runs before the check below, so it has to go through the local `services`: `_services`
    // would be read from an object that may be gone.
    const bool hasPlaylist = !services.playlists().loadPlaylists().isEmpty();
    if (askerGone())
        co_return;
    // The playlist sheet needs all of these. A login with an id but an empty sync token goes on to
    // the TMDB branch even when a playlist is saved.
    if (login && !login->displayId.isEmpty() && !login->syncToken.isEmpty() && hasPlaylist) {
        if (localId) {
            // Whatever the portal answers, the sheet opens.
            const QString user = login->displayId;
            co_await _watchlistApi->addToWatchlist(*localId, user);
            // The request is a second wait that the object or the screen may not outlast, and the
            // code below uses `this`.
            if (askerGone())
                co_return;
        }
        const QString playlistUrl = services.portalUsers().personalPlaylist(login->displayId, login->syncToken);
        auto *sheet = new PlayFromPlaylistSheet(services.settings(), services.http(), title, playlistUrl, this);
        // Connected before open(), so a close during opening is not missed; deleteLater lets the
        // sheet finish emitting before it is deleted.
        connect(sheet, &PlayFromPlaylistSheet::closed, sheet, &QObject::deleteLater);
        sheet->open();
        Q_EMIT sheetRequested(sheet);
        co_return;
    }
    if (tmdbId.isEmpty()) {
        _notice.show(u"Add a playlist login on Home to play, or open a title with TMDB data."_s, 4000);
        co_return;
    }
    openAvailability(title, tmdbId, type);
}

void BrowsePlaybackActions::openAvailability(const QString &title, const QString &tmdbId, const QString &type,
                                             bool forWatchlistItem)
{
    // The view can call this directly, without the check in openTitleLikeBrowse.
    if (!_services)
        return;
    using Sheet = StreamingAvailabilitySheet;
    auto *sheet = new Sheet(_services->settings(), _services->network(), Sheet::Title{title, tmdbId, type},
                            forWatchlistItem ? Sheet::Variant::Watchlist : Sheet::Variant::Browse, this);
    connect(sheet, &Sheet::closed, sheet, &QObject::deleteLater);
    sheet->open();
    Q_EMIT availabilityRequested(sheet);
}
