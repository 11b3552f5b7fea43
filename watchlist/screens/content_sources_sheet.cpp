/*
 * Finds a title in the user's playlist and either plays it or offers the matches as rows. open()
 * starts one run of _loadSources(), which waits for the download and then for a search on a worker
 * thread, and ends in an error text, a playRequested signal or a filled rows model. close() and
 * the destructor set _closed and cancel the shared transfer handle; the coroutine looks at both
 * its QPointer and _closed before it shows a result. The playlist address is masked or redacted on
 * its way to the log or an error text.
 */
#include "content_sources_sheet.h"

#include "content_source_matching.h"
#include "redacted_url.h"
#include "velmo_service.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcContentSources, "velmo.watchlist.sources")

using namespace Qt::StringLiterals;

namespace {

constexpr int missingUrlNoticeMs = 4000;

} // namespace

QString maskedPlaylistAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    QStringList segments = parsed.path(QUrl::FullyEncoded).split(u'/');
    // "/u/{user}/{password}", maybe under a path of the portal's base address.
    const qsizetype user = segments.indexOf(u"u"_s) + 1;
    // Without a "u" segment indexOf gives -1 and user is 0; with nothing after the user name there
    // is no password segment to replace. Both cases go to the general redaction.
    if (!parsed.isValid() || parsed.host().isEmpty() || user <= 0 || user + 1 >= segments.size())
        return RedactedUrl::of(url);
    segments.resize(user + 1);
    segments << u"****"_s;
    // Put together from its parts, so user info, query and fragment are left out.
    QString masked = parsed.scheme() + u"://"_s + parsed.host(QUrl::FullyEncoded);
    if (parsed.port() != -1)
        masked += u':' + QString::number(parsed.port());
    return masked + segments.join(u'/');
}

ContentSourcesSheet::ContentSourcesSheet(const Settings &settings, HttpClient http, LocalWatchlistItem item,
                                         std::optional<QString> playlistUrl, QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _http(std::move(http))
    , _item(std::move(item))
    , _playlistUrl(std::move(playlistUrl))
{
}

// The download in flight ends, cancelled, and finds the sheet closed.
ContentSourcesSheet::~ContentSourcesSheet()
{
    // Set before cancel(): a QPointer to the sheet is cleared only in ~QObject, so until then
    // _closed alone tells the coroutine to stop.
    _closed = true;
    _transfer->cancel();
}

void ContentSourcesSheet::open()
{
    if (std::exchange(_opened, true) || _closed)
        return;
    // Nothing escapes _loadSources: every failure becomes the sheet's error.
    _loadSources();
}

void ContentSourcesSheet::close()
{
    if (std::exchange(_closed, true))
        return;
    _transfer->cancel();
    Q_EMIT closed();
}

QCoro::Task<void> ContentSourcesSheet::_loadSources()
{
    if (!_playlistUrl) {
        setLoading(false);
        setError(u"Content access not configured"_s);
        co_return;
    }
    QPointer<ContentSourcesSheet> self(this);
    // Copies: the sheet may be gone after any co_await.
    const HttpClient http = _http;
    const QString playlistUrl = *_playlistUrl;
    const QString title = _item.title;
    const QString type = _item.type;
    // Keeps the handle alive for the coroutine, whatever becomes of the sheet.
    std::shared_ptr<HttpCancelHandle> transfer = _transfer;
    qCDebug(lcContentSources).noquote().nospace()
        << "Loading sources for title: " << title << ", playlistInput: " << maskedPlaylistAddress(playlistUrl);
    ContentSourceMatching::Search search;
    std::optional<QString> failure;
    try {
        VelmoPlaylist playlist = co_await VelmoService::fetchPlaylist(http, _settings, playlistUrl, transfer);
        if (self && !_closed) {
            qCDebug(lcContentSources).nospace() << "Loaded " << playlist.size() << " items from playlist";
            // A playlist of 100,000 entries is searched name by name, away from the interface.
            auto find = [playlist = std::move(playlist), title, type] {
                return ContentSourceMatching::findSources(playlist, title, type);
            };
            // The lambda owns the playlist and copies of title and type, so the worker thread
            // touches no member of the sheet.
            search = co_await QtConcurrent::run(std::move(find));
        }
    } catch (const std::exception &error) {
        // The transport's words may hold the address, and the address the user's password.
        failure = RedactedUrl::inText(QString::fromUtf8(error.what()));
    }
    // Checked first, since _closed is itself a member and cannot be read once the sheet is gone.
    if (!self)
        co_return;
    setLoading(false);
    if (_closed)
        co_return;
    if (failure) {
        qCDebug(lcContentSources).noquote() << "Exception loading sources:" << *failure;
        QString reason = *failure;
        reason.remove(u"Exception: "_s);
        setError(u"Failed to load streams: "_s + reason);
        co_return;
    }
    qCDebug(lcContentSources).noquote().nospace()
        << "Searching for: \"" << title << "\" or \"" << search.cleanTitle << '"';
    qCDebug(lcContentSources).noquote() << "Sample playlist item names:" << search.sampleNames.join(u", "_s);
    qCDebug(lcContentSources).noquote().nospace()
        << "After group filter (" << type << "): " << search.inTypeGroups << " items";
    if (search.searchedEverything)
        qCDebug(lcContentSources) << "No exact matches in group. Trying without group filter...";
    qCDebug(lcContentSources).nospace() << "Found " << search.matches.size() << " matching streams";
    if (search.matches.size() == 1) {
        // A receiver of the signal may close the sheet: the entry lives in this coroutine, and no
        // member is used after the call.
        _playEntry(search.matches.constFirst());
    } else if (search.matches.isEmpty()) {
        setError(u"No streams found for \"%1\""_s.arg(title));
    } else {
        _rows.showSources(search.matches);
    }
}

void ContentSourcesSheet::setLoading(bool loading)
{
    if (_loading == loading)
        return;
    _loading = loading;
    Q_EMIT loadingChanged();
}

void ContentSourcesSheet::setError(const QString &message)
{
    if (_errorMessage == message)
        return;
    _errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void ContentSourcesSheet::openSource(int row)
{
    const VelmoPlaylistItem entry = _rows.entryAt(row);
    if (entry.isNull() || entry.url().isEmpty()) {
        _notice.show(u"Source URL not available"_s, missingUrlNoticeMs);
        return;
    }
    _playEntry(entry);
}

void ContentSourcesSheet::_playEntry(const VelmoPlaylistItem &entry)
{
    Q_EMIT playRequested(entry.name(), entry.logo(), entry.url());
}
