/*
 * Keeps the guide file on disk fresh and the guide read from it in memory. initialize() and the
 * hourly timer, through refreshIfExpired(), both lead to _run(), which downloads if needed, reads
 * the file and restarts the timer. Inflating and parsing happen on worker threads with copied
 * values, and members are changed after the wait. The service may be destroyed during any
 * co_await, so each is followed by a check of a QPointer before a member is used.
 */
#include "epg_cache_service.h"

#include "detached_task.h"
#include "download_transfers.h"
#include "guide_cache_file.h"
#include "guide_reader.h"
#include "preference_store.h"
#include "redacted_url.h"

#include <QCoroFuture>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcGuide, "velmo.guide")

namespace {

constexpr qint64 expiryMs = qint64(48) * 3600 * 1000;
// Checking hourly means that an expired guide can stay in use for up to about an hour longer.
constexpr int expiryCheckMs = 60 * 60 * 1000;

} // namespace

EpgCacheService::EpgCacheService(Options options, PreferenceStore &preferences, DownloadTransfers &transfers,
                                 QObject *parent)
    : QObject(parent)
    , _options(std::move(options))
    , _preferences(preferences)
    , _transfers(transfers)
{
    _expiryCheck.setInterval(expiryCheckMs);
    connect(&_expiryCheck, &QTimer::timeout, this, [this] {
        startDetached(this, refreshIfExpired(), [](const QString &message) {
            qCWarning(lcGuide) << "The programme guide could not be refreshed:" << message;
        });
    });
}

EpgCacheService::~EpgCacheService()
{
    // Null until the first download. Work already on a worker thread is not stopped; it finishes
    // on its own copies.
    if (_cancel)
        _cancel->cancel();
}

QDateTime EpgCacheService::now() const
{
    return _options.clock ? _options.clock() : QDateTime::currentDateTimeUtc();
}

QCoro::Task<void> EpgCacheService::initialize()
{
    // _run() sets the loading flag before its first wait, so a second call made meanwhile ends
    // here.
    if (_isLoaded || _isLoading)
        co_return;
    co_await _run();
}

QCoro::Task<void> EpgCacheService::refreshIfExpired()
{
    if (_isLoading || !_isCacheExpired())
        co_return;
    co_await _run();
}

QCoro::Task<void> EpgCacheService::_run()
{
    QPointer<EpgCacheService> self(this);
    setLoading(true);
    try {
        // An old file is read even when the download failed.
        if (_isCacheExpired() || !QFile::exists(_options.cacheFile)) {
            // The returned bool is not needed: whether a cache file exists decides what happens
            // next.
            co_await _downloadAndCache();
            if (!self)
                co_return;
        }
        if (QFile::exists(_options.cacheFile)) {
            co_await _parseFromFile();
            if (!self)
                co_return;
        }
    } catch (const std::exception &error) {
        // Caught here so that the loading flag is still cleared below; left set, it would block
        // every later run.
        qCWarning(lcGuide) << "The guide could not be loaded:" << error.what();
    }
    if (!self)
        co_return;
    setLoading(false);
    // Started after a failed run too. A failed download leaves an expired timestamp as it was, so
    // the next check tries again.
    _expiryCheck.start();
}

bool EpgCacheService::_isCacheExpired() const
{
    const std::optional<qint64> timestamp = _preferences.getInt(QString::fromLatin1(timestampKey));
    // Without a timestamp the cache counts as expired. The comparison is strict: at exactly 48
    // hours the file is still good, one millisecond later it is not.
    return !timestamp || now().toMSecsSinceEpoch() - *timestamp > expiryMs;
}

QCoro::Task<bool> EpgCacheService::_downloadAndCache()
{
    QPointer<EpgCacheService> self(this);
    // The compressed body gets a file of its own, so a transfer that breaks off does not touch the
    // guide already cached.
    const QString compressed = _options.cacheFile + u".download"_s;
    TransferRequest request;
    request.url = _options.source;
    request.filePath = compressed;
    // A handle of this download's own: a failed transfer cancels the handle it was given.
    _cancel = std::make_shared<TransferCancel>();
    const TransferResult result = co_await _transfers.run(request, _cancel);
    if (!self) // the transfer was cancelled with the service
        co_return false;
    // A redirect page, an error page or an empty body can arrive over a working transfer, so
    // status and size are tested as well.
    if (!result.ok() || result.statusCode != 200 || result.bytesWritten == 0) {
        const QString reason = result.ok() ? u"HTTP %1"_s.arg(result.statusCode) : result.errorString;
        const QString source = RedactedUrl::of(_options.source.toString());
        qCInfo(lcGuide).noquote() << "The guide was not downloaded from" << source << "-" << reason;
        QFile::remove(compressed);
        co_return false;
    }
    // Copied for the worker: the lambda must not reach through `this`, which may be gone while it
    // runs.
    const QString cacheFile = _options.cacheFile;
    const auto inflate = [compressed, cacheFile] {
        const QString error = GuideCacheFile::inflateInto(compressed, cacheFile);
        QFile::remove(compressed);
        return error;
    };
    const QString error = co_await QtConcurrent::run(inflate);
    if (!self)
        co_return false;
    if (!error.isEmpty()) {
        qCInfo(lcGuide) << "The downloaded guide was not kept:" << error;
        co_return false;
    }
    // Written after the inflated file is in place. Set any earlier, a failed download would make
    // the old file pass as fresh for two days.
    _preferences.setInt(QString::fromLatin1(timestampKey), now().toMSecsSinceEpoch());
    co_return true;
}

QCoro::Task<bool> EpgCacheService::_parseFromFile()
{
    QPointer<EpgCacheService> self(this);
    const QString path = _options.cacheFile;
    // The clock is read here and its value handed over, so the worker does not call it.
    const QDateTime at = now();
    const auto read = [path, at] { return GuideReader::readFile(path, at); };
    const GuideReader::Result result = co_await QtConcurrent::run(read);
    if (!self)
        co_return false;
    // A file that cannot be read leaves the guide in memory and isLoaded as they were.
    if (!result.guide) {
        qCInfo(lcGuide) << result.error;
        co_return false;
    }
    // The guide it replaces is freed on a worker: its many small texts are not freed between two
    // frames of the interface.
    std::shared_ptr<const EpgGuide> previous = std::exchange(_guide, result.guide);
    // Anyone still holding guide() keeps the old guide alive; this gives up just the service's
    // share.
    QThreadPool::globalInstance()->start([previous = std::move(previous)]() mutable { previous.reset(); });
    Q_EMIT guideChanged();
    // The new guide is in place before either signal, so a handler already sees it. loadedChanged
    // comes with the first guide alone, guideChanged with each.
    if (!_isLoaded) {
        _isLoaded = true;
        Q_EMIT loadedChanged();
    }
    co_return true;
}

const EpgProgram *EpgCacheService::getNowPlaying(const QString &channelId) const
{
    // _guide needs no null check: it starts as an empty guide and is replaced by a non-null one.
    return _guide->nowPlaying(channelId, now());
}

const EpgProgram *EpgCacheService::getNext(const QString &channelId) const
{
    return _guide->nextAfter(channelId, now());
}

void EpgCacheService::setLoading(bool loading)
{
    if (_isLoading == loading)
        return;
    _isLoading = loading;
    Q_EMIT loadingChanged();
}
