/*
 * Searches the user's playlist once for one title and ends in a failure message, a "not available"
 * message, playback of the only match, or a list to choose from. open() starts _loadAndMatch(),
 * which downloads the playlist, has a worker thread search it and then updates the sheet.
 * showMatches() fills the row model with sources, or through showSelectedSeason() with the
 * episodes of one season. The sheet and the running download share _transfer, so close() and the
 * destructor can cancel it; a closed sheet shows no result.
 */
#include "play_from_playlist_sheet.h"

#include "redacted_url.h"
#include "settings.h"
#include "text_whitespace.h"
#include "velmo_service.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent>

#include <optional>

Q_LOGGING_CATEGORY(lcPlayFromPlaylist, "velmo.catalog.play")

using namespace Qt::StringLiterals;
using namespace PlayFromPlaylistMatches;

namespace {

// What the sheet lists of a title, worked out away from the interface thread: a playlist of
// 100,000 entries is searched name by name.
struct Found
{
    QList<VelmoPlaylistItem> matches;
    bool seasonView = false;
    // The entries of `matches` again, grouped; empty unless seasonView is set.
    QList<Season> seasons;
};

Found findInPlaylist(const VelmoPlaylist &playlist, const QString &title)
{
    Found found;
    found.matches = findMatches(playlist, title);
    found.seasonView = usesSeasonView(found.matches);
    if (found.seasonView)
        found.seasons = groupBySeason(found.matches);
    return found;
}

} // namespace

PlayFromPlaylistSheet::PlayFromPlaylistSheet(const Settings &settings, HttpClient http, QString title,
                                             QString playlistUrl, QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _http(std::move(http))
    , _title(std::move(title))
    , _playlistUrl(std::move(playlistUrl))
{
}

PlayFromPlaylistSheet::~PlayFromPlaylistSheet()
{
    _transfer->cancel();
}

QString PlayFromPlaylistSheet::countText() const
{
    // The count is set only when a list is shown, so the text is also empty while loading, after a
    // failure and when a single match is played at once.
    if (_matchCount == 0)
        return {};
    return (_seasonView ? u"%1 episodes"_s : u"%1 sources"_s).arg(_matchCount);
}

QStringList PlayFromPlaylistSheet::seasons() const
{
    QStringList keys;
    for (const Season &season : _seasons)
        keys << season.key;
    return keys;
}

QString PlayFromPlaylistSheet::seasonLine() const
{
    for (const Season &season : _seasons) {
        if (season.key == _selectedSeason)
            return u"%1 • %2 episodes"_s.arg(season.key, QString::number(season.episodes.size()));
    }
    return {};
}

void PlayFromPlaylistSheet::open()
{
    // The search runs at most once, and a sheet closed before it was opened never starts one.
    if (std::exchange(_opened, true) || _closed)
        return;
    // Nothing escapes _loadAndMatch: every failure becomes the sheet's message.
    _loadAndMatch();
}

void PlayFromPlaylistSheet::close()
{
    // The flag is set before the cancellation, so that when _loadAndMatch() resumes it finds the
    // sheet closed and reports nothing. A repeated close emits no second signal.
    if (std::exchange(_closed, true))
        return;
    _transfer->cancel();
    Q_EMIT closed();
}

QCoro::Task<void> PlayFromPlaylistSheet::_loadAndMatch()
{
    QPointer<PlayFromPlaylistSheet> self(this);
    // Copies: the sheet may be gone after any co_await.
    const HttpClient http = _http;
    const QString playlistUrl = _playlistUrl;
    const QString title = _title;
    // A share of its own keeps the handle alive for the download even after the sheet is
    // destroyed.
    std::shared_ptr<HttpCancelHandle> transfer = _transfer;
    Found found;
    std::optional<QString> failure;
    try {
        VelmoPlaylist playlist = co_await VelmoService::fetchPlaylist(http, _settings, playlistUrl, transfer);
        // `self` is tested first because reading _closed needs a living sheet. A sheet that is
        // gone or closed spares the search.
        if (self && !_closed) {
            // The playlist is moved and the title copied into the task, so the worker thread never
            // reads the sheet.
            auto search = [playlist = std::move(playlist), title] { return findInPlaylist(playlist, title); };
            QFuture<Found> searching = QtConcurrent::run(std::move(search));
            found = co_await searching;
        }
    } catch (const std::exception &error) {
        // The transport's words may hold the address, and the address the user's password.
        failure = RedactedUrl::inText(QString::fromUtf8(error.what()));
    }
    // Must come before any use of a member: the coroutine can outlive the sheet, and `this` would
    // then dangle.
    if (!self)
        co_return;
    setLoading(false);
    if (_closed)
        co_return;
    // Tested first because `found` is empty after a failure too, and would otherwise be reported
    // as a title missing from the playlist.
    if (failure) {
        showFailure(*failure);
    } else if (found.matches.size() == 1) {
        _playEntry(found.matches.constFirst());
    } else if (found.matches.isEmpty()) {
        _message = u"Stream not available in your playlist for \"%1\""_s.arg(TextWhitespace::trimmed(_title));
        Q_EMIT resultChanged();
    } else {
        showMatches(std::move(found.matches), found.seasonView, std::move(found.seasons));
    }
}

void PlayFromPlaylistSheet::setLoading(bool loading)
{
    if (_loading == loading)
        return;
    _loading = loading;
    Q_EMIT loadingChanged();
}

void PlayFromPlaylistSheet::showFailure(const QString &error)
{
    qCWarning(lcPlayFromPlaylist).noquote() << "The playlist could not be searched:" << error;
    // The log keeps the full text; the message on the sheet loses every "Exception: " in it.
    QString reason = error;
    reason.remove(u"Exception: "_s);
    _message = u"Failed to load: "_s + reason;
    Q_EMIT resultChanged();
}

void PlayFromPlaylistSheet::showMatches(QList<VelmoPlaylistItem> matches, bool seasonView, QList<Season> seasons)
{
    _matchCount = matches.size();
    _seasonView = seasonView;
    _seasons = std::move(seasons);
    // Needs _seasons set first, since seasons() reads its keys from there. `this->` is required
    // because the parameter hides the method. With nothing selected yet, the season with the
    // highest number is chosen.
    if (_seasonView)
        _selectedSeason = chosenSeason(this->seasons(), _selectedSeason);
    // The view picks its kind of row before the rows come.
    Q_EMIT resultChanged();
    if (_seasonView)
        showSelectedSeason();
    else
        _rows.showSources(matches);
}

void PlayFromPlaylistSheet::selectSeason(const QString &season)
{
    // Choosing the season already shown does not reset the rows, and an unknown key leaves the
    // selection alone.
    if (season == _selectedSeason || !seasons().contains(season))
        return;
    _selectedSeason = season;
    showSelectedSeason();
}

void PlayFromPlaylistSheet::showSelectedSeason()
{
    // The rows are replaced before the signal, so a handler that reads them finds the new season's
    // episodes. as_const keeps the loop from detaching the list.
    for (const Season &season : std::as_const(_seasons)) {
        if (season.key == _selectedSeason)
            _rows.showEpisodes(season.episodes);
    }
    Q_EMIT selectedSeasonChanged();
}

void PlayFromPlaylistSheet::play(int row)
{
    const VelmoPlaylistItem entry = _rows.entryAt(row);
    // A row outside the model gives a null entry, and nothing is played.
    if (!entry.isNull())
        _playEntry(entry);
}

void PlayFromPlaylistSheet::_playEntry(const VelmoPlaylistItem &entry)
{
    // Only asks for playback; the sheet does not close itself here.
    Q_EMIT playRequested(entry.name(), entry.logo(), entry.url());
}
