/*
 * Runs a queue of downloads as coroutines on top of a transfer layer. _processQueue starts queued
 * tasks while slots are free, and _startTask launches _downloadTask, which tries ranged parts
 * first and falls back to a single stream. The result comes back to _endAttempt, which settles the
 * task or schedules a retry, and _stopRunning then frees the slot and calls _processQueue again.
 * Because the list can change during any co_await, code looks its task up again by id afterwards
 * and uses the attempt object to tell whether it is still wanted.
 */
#include "velmo_download_manager.h"

#include "detached_task.h"
#include "download_file_name.h"
#include "download_part_ranges.h"
#include "download_queue_store.h"
#include "download_transfers.h"
#include "store_error.h"
#include "velmo_background_service.h"
#include "velmo_offline_store.h"
#include "wake_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDownloads, "velmo.downloads")

using namespace Qt::StringLiterals;

namespace {

TransferRequest headRequest(const QString &url)
{
    TransferRequest request;
    request.url = QUrl(url);
    request.headOnly = true;
    return request;
}

} // namespace

// One attempt at a task: its generation and the cancel handles of its transfers.
struct VelmoDownloadManager::Attempt
{
    // Rises by one with each new attempt for the same id. A delayed retry remembers this number
    // and gives up when it no longer matches.
    quint64 generation = 0;
    bool cancelled = false;
    // One attempt can run several transfers in turn, such as a HEAD, then the parts, then a single
    // stream, so cancel() has to reach the handle of whichever stage is under way.
    std::vector<std::shared_ptr<TransferCancel>> handles;

    // A handle for the next stage's transfers; cancelled already when the attempt is.
    std::shared_ptr<TransferCancel> newHandle()
    {
        auto handle = std::make_shared<TransferCancel>();
        if (cancelled)
            handle->cancel();
        handles.push_back(handle);
        return handle;
    }
    void cancel()
    {
        // Set before the handles are told, so a stage that asks for a handle afterwards gets one
        // that is cancelled from the start.
        cancelled = true;
        for (const auto &handle : handles)
            handle->cancel();
    }
};

// How an attempt ended.
struct VelmoDownloadManager::Outcome
{
    enum class Kind { Done, Cancelled, Failed } kind = Kind::Done;
    QString error;
    // Read only by _downloadWithRetry, to decide on an immediate continuation within the same
    // attempt. The delayed retry in _endAttempt applies to any failure, whatever this says.
    bool resumable = false;

    static Outcome cancelled() { return {Kind::Cancelled, {}, false}; }
    static Outcome failedWith(const QString &error) { return {Kind::Failed, error, false}; }
    static Outcome failed(const TransferResult &result)
    {
        // A cancelled transfer must not end as Failed, or _endAttempt would count it as a failure
        // and schedule an automatic retry.
        if (result.failure == TransferResult::Failure::Cancelled)
            return {Kind::Cancelled, result.errorString, false};
        return {Kind::Failed, result.errorString, result.isResumable()};
    }
};

VelmoDownloadManager::VelmoDownloadManager(Options options, DownloadTransfers &transfers, VelmoOfflineStore &offline,
                                           DownloadQueueStore *queueStore, VelmoBackgroundService *background,
                                           WakeLock *wakeLock, QObject *parent)
    : QObject(parent)
    , _options(std::move(options))
    , _transfers(transfers)
    , _offline(offline)
    , _queueStore(queueStore)
    , _background(background)
    , _wakeLock(wakeLock)
{
    // Reads the member and not the parameter, which has been moved from by now. The timer is only
    // configured here; _processQueue starts it and _finishProcessing stops it.
    _pollTimer.setInterval(_options.pollInterval);
    connect(&_pollTimer, &QTimer::timeout, this, &VelmoDownloadManager::_updateBackgroundNotification);
}

VelmoDownloadManager::~VelmoDownloadManager()
{
    // Transfers still running end with the transfers' thread; their files stay for the next run.
    if (_wakeLock)
        _wakeLock->release(this);
}

void VelmoDownloadManager::restore()
{
    if (!_queueStore)
        return;
    for (DownloadTask task : _queueStore->load()) {
        if (taskById(task.id))
            continue;
        // No attempt of this manager exists yet for a loaded task, so "downloading" can only mean
        // that an earlier run was interrupted. Queued, it is picked up by _processQueue below.
        if (task.status == DownloadStatus::downloading)
            task.status = DownloadStatus::queued;
        if (task.status == DownloadStatus::queued)
            task.error.reset();
        _tasks.append(std::move(task));
    }
    notifyChanged();
    _processQueue();
}

// The first attempt of an id has generation 0, the next 1, and so on. Replacing the entry is what
// makes the older attempt stale; it does not stop that attempt's transfers, so a caller that wants
// them stopped must call cancel() on the old one first.
std::shared_ptr<VelmoDownloadManager::Attempt> VelmoDownloadManager::nextAttempt(const QString &id)
{
    auto attempt = std::make_shared<Attempt>();
    if (const auto previous = _attempts.value(id))
        attempt->generation = previous->generation + 1;
    _attempts.insert(id, attempt);
    return attempt;
}

// The pointer leads into _tasks and is valid only until the list changes. Do not keep it across a
// co_await; look the task up again.
DownloadTask *VelmoDownloadManager::taskById(const QString &id)
{
    for (DownloadTask &task : _tasks)
        if (task.id == id)
            return &task;
    return nullptr;
}

QString VelmoDownloadManager::uniqueId() const
{
    qint64 id = QDateTime::currentMSecsSinceEpoch();
    const auto taken = [this](const QString &candidate) {
        return std::any_of(_tasks.cbegin(), _tasks.cend(), [&](const DownloadTask &task) { return task.id == candidate; });
    };
    // Several tasks can be added within one millisecond, so a taken number is counted up: if 1000
    // and 1001 are in the list, a third task created at 1000 gets 1002.
    while (taken(QString::number(id)))
        ++id;
    return QString::number(id);
}

void VelmoDownloadManager::addToQueue(const DownloadItem &item)
{
    if (std::any_of(_tasks.cbegin(), _tasks.cend(), [&](const DownloadTask &task) { return task.item.url == item.url; }))
        return;
    DownloadTask task;
    task.id = uniqueId();
    task.item = item;
    _tasks.append(std::move(task));
    notifyChanged();
    saveQueue();
    _processQueue();
}

void VelmoDownloadManager::addMultipleToQueue(const QList<DownloadItem> &items)
{
    // Each item goes through the duplicate check on its own, so a URL that appears twice in the
    // list is queued once. The first items may already be started before the last is added.
    for (const DownloadItem &item : items)
        addToQueue(item);
}

void VelmoDownloadManager::cancelDownload(const QString &id)
{
    DownloadTask *task = taskById(id);
    if (!task)
        return;
    // A failed task that is still in _running is waiting for its automatic retry. It can be
    // cancelled like an active one, whereas a finally failed task is left as it is.
    const bool retryPending = task->status == DownloadStatus::failed && _running.contains(id);
    if (task->status != DownloadStatus::downloading && task->status != DownloadStatus::queued && !retryPending)
        return;
    if (auto attempt = _attempts.value(id))
        attempt->cancel();
    // Makes the ending attempt stale, so that its late result cannot overwrite the cancelled
    // status. The slot is not freed here: _endAttempt, or _retryLater for a waiting retry, does
    // that when it runs.
    nextAttempt(id);
    task->status = DownloadStatus::cancelled;
    if (retryPending)
        task->error.reset();
    notifyChanged();
    saveQueue();
}

void VelmoDownloadManager::retryDownload(const QString &id)
{
    DownloadTask *task = taskById(id);
    if (!task || (task->status != DownloadStatus::failed && task->status != DownloadStatus::cancelled))
        return;
    // A pending automatic retry of the failed attempt is now stale.
    nextAttempt(id);
    // If the old attempt is still ending, the id is still in _running and _processQueue passes
    // over the task for now; the call from _stopRunning starts it later.
    task->status = DownloadStatus::queued;
    task->progress = 0;
    task->error.reset();
    notifyChanged();
    saveQueue();
    _processQueue();
}

void VelmoDownloadManager::clearCompleted()
{
    const auto settled = [](const DownloadTask &task) {
        return task.status == DownloadStatus::completed || task.status == DownloadStatus::failed
            || task.status == DownloadStatus::cancelled;
    };
    for (const DownloadTask &task : std::as_const(_tasks)) {
        if (!settled(task) || task.status == DownloadStatus::completed)
            continue;
        // Nobody will continue these: their part and temp files go too, once an attempt still
        // ending (or a retry still waiting) has let go of them.
        if (_running.contains(task.id)) {
            if (const auto attempt = _attempts.value(task.id))
                attempt->cancel();
            // The task is about to leave the list, but its id stays in _running until the attempt
            // ends. The copy kept below carries the paths that _stopRunning needs to delete the
            // files then.
            nextAttempt(task.id);
            _clearedWhileRunning.insert(task.id, task);
        } else {
            removePartialFiles(task, true);
        }
    }
    _tasks.removeIf(settled);
    notifyChanged();
    saveQueue();
}

int VelmoDownloadManager::countWithStatus(DownloadStatus status) const
{
    return int(std::count_if(_tasks.cbegin(), _tasks.cend(), [status](const DownloadTask &task) { return task.status == status; }));
}

int VelmoDownloadManager::queuedCount() const
{
    return countWithStatus(DownloadStatus::queued);
}

int VelmoDownloadManager::completedCount() const
{
    return countWithStatus(DownloadStatus::completed);
}

int VelmoDownloadManager::failedCount() const
{
    return countWithStatus(DownloadStatus::failed);
}

QMetaObject::Connection VelmoDownloadManager::addListener(Listener listener)
{
    // The manager itself is the context object, so listeners are dropped with it. A listener that
    // captures something shorter-lived must be removed through the returned connection.
    return connect(this, &VelmoDownloadManager::changed, this, std::move(listener));
}

void VelmoDownloadManager::removeListener(const QMetaObject::Connection &connection)
{
    disconnect(connection);
}

void VelmoDownloadManager::notifyChanged()
{
    Q_EMIT changed();
}

void VelmoDownloadManager::reportProgress(DownloadTask &task)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A task without an entry starts at 0, so its first report goes out at once. With an interval
    // of 100 ms and a report at 1000, one at 1050 is dropped and one at 1100 passes. A dropped
    // report loses nothing, since the caller has already written the values into the task.
    qint64 &last = _lastProgressReport[task.id];
    if (now - last < _options.progressInterval.count())
        return;
    last = now;
    notifyChanged();
}

void VelmoDownloadManager::saveQueue()
{
    if (!_queueStore)
        return;
    // A failed save is only logged: the list in memory stays in force and downloads go on. The
    // next change of the queue tries to save again.
    try {
        _queueStore->save(_tasks);
    } catch (const StoreError &error) {
        qCWarning(lcDownloads) << "The download queue could not be stored:" << error.message();
    }
}

// Called whenever a task is queued or a slot is freed. Each round searches afresh, because
// _startTask changes the statuses and may alter the list through listeners of changed().
void VelmoDownloadManager::_processQueue()
{
    for (;;) {
        const auto next = std::find_if(_tasks.begin(), _tasks.end(), [this](const DownloadTask &task) {
            return task.status == DownloadStatus::queued && !_running.contains(task.id);
        });
        // Also counts queued tasks whose previous attempt is still ending, which the search above
        // leaves out. Without them in the count, the wake lock and the service could be given up
        // while work is still waiting.
        const bool anyQueued = std::any_of(_tasks.cbegin(), _tasks.cend(), [](const DownloadTask &task) {
            return task.status == DownloadStatus::queued;
        });
        if (!anyQueued && _activeDownloads == 0) {
            _finishProcessing();
            return;
        }
        if (!_isProcessing) {
            _isProcessing = true;
            if (_background)
                _background->startService();
            if (_wakeLock)
                _wakeLock->hold(this);
            _pollTimer.start();
        }
        // With nothing startable or every slot taken, the loop can simply stop, because
        // _stopRunning calls this method again as soon as an attempt lets go.
        if (next == _tasks.end() || _activeDownloads >= _options.maxConcurrent)
            return;
        _startTask(next->id);
    }
}

void VelmoDownloadManager::_finishProcessing()
{
    // _processQueue comes here each time it finds nothing to do, for example after restoring an
    // empty queue. The flag ensures that one busy period gives at most one stop and one
    // announcement.
    if (!_isProcessing)
        return;
    _isProcessing = false;
    _pollTimer.stop();
    if (_wakeLock)
        _wakeLock->release(this);
    if (_background) {
        _background->stopService();
        if (completedCount() > 0)
            _background->announceCompletion(completedCount());
    }
    notifyChanged();
}

void VelmoDownloadManager::_updateBackgroundNotification()
{
    if (!_background)
        return;
    // Names the first downloading task in list order. The name is empty when the only active tasks
    // are waiting for a retry, since their status is failed.
    const auto current = std::find_if(_tasks.cbegin(), _tasks.cend(), [](const DownloadTask &task) {
        return task.status == DownloadStatus::downloading;
    });
    _background->updateNotification(_activeDownloads, completedCount(),
                                    current == _tasks.cend() ? QString() : current->item.name, queuedCount());
}

void VelmoDownloadManager::_startTask(const QString &id)
{
    DownloadTask &task = *taskById(id);
    // The counter and the set change together here and are undone together in _stopRunning. Both
    // must be in place before the coroutine starts, which may end and release them.
    ++_activeDownloads;
    _running.insert(id);
    const std::shared_ptr<Attempt> attempt = nextAttempt(id);
    task.status = DownloadStatus::downloading;
    task.startTime = QDateTime::currentDateTime();
    task.speed = 0;
    _reserveFinalPath(task);
    notifyChanged();
    saveQueue();
    startDetached(this, _downloadTask(id, attempt), [this, id](const QString &message) {
        // Not reached by transfer or file failures, which are outcomes; only by a fault of ours.
        _endAttempt(id, Outcome::failedWith(message), nullptr);
    });
}

// Picks a path once per task and keeps it over all retries, so that a later attempt finds the part
// and temp files of an earlier one, whose names are derived from it.
void VelmoDownloadManager::_reserveFinalPath(DownloadTask &task)
{
    if (!task.finalPath.isEmpty())
        return;
    const QString name = DownloadFileName::fromUrl(task.item.url, task.id);
    // A record of the offline library holds its path even when its file has gone.
    QSet<QString> held;
    for (const OfflineContentItem &item : _offline.loadItems())
        held.insert(QFileInfo(item.filePath).absoluteFilePath());
    // Other tasks have claimed their names before any file exists on disk, so two downloads with
    // the same file name must be kept apart through this list.
    for (const DownloadTask &other : std::as_const(_tasks))
        held.insert(QFileInfo(other.finalPath).absoluteFilePath());
    QDir().mkpath(_options.documentsDir);
    task.finalPath = DownloadFileName::uniquePath(_options.documentsDir, name, [&held](const QString &path) {
        return held.contains(QFileInfo(path).absoluteFilePath());
    });
    task.tempFilePath = task.finalPath + u".temp"_s;
}

// The coroutine parameters are passed by value because the frame outlives the call that started
// it; a reference to the caller's id could dangle after the first suspension.
QCoro::Task<void> VelmoDownloadManager::_downloadTask(QString id, std::shared_ptr<Attempt> attempt)
{
    QPointer<VelmoDownloadManager> self(this);
    Outcome outcome = co_await _downloadWithRetry(id, attempt);
    // The manager may have been destroyed during the wait. Then no member may be touched, and the
    // attempt ends silently.
    if (!self)
        co_return;
    if (outcome.kind == Outcome::Kind::Done && taskById(id)) {
        DownloadTask &task = *taskById(id);
        try {
            // Recorded before the task is marked completed. If the store throws, the outcome
            // becomes a failure, so a task never shows as completed without a library record.
            _offline.addItem({task.item.name, task.item.logo, task.finalPath, task.item.url, QDateTime::currentDateTime()});
        } catch (const StoreError &error) {
            outcome = {Outcome::Kind::Failed, u"The offline library could not be written: %1"_s.arg(error.message()), false};
        }
    }
    _endAttempt(id, outcome, attempt.get());
}

void VelmoDownloadManager::_endAttempt(const QString &id, const Outcome &outcome, const Attempt *attempt)
{
    DownloadTask *task = taskById(id);
    // Comparing addresses is enough, because the calling coroutine still holds its attempt and the
    // address cannot be reused for a newer one. A null attempt comes from the error handler in
    // _startTask and counts as current.
    const bool current = task && (!attempt || _attempts.value(id).get() == attempt);
    if (!current) {
        // Cancelled (or retried) meanwhile: whatever this attempt left is not wanted.
        if (task && task->status == DownloadStatus::cancelled)
            removePartialFiles(*task, false);
        _stopRunning(id);
        return;
    }
    switch (outcome.kind) {
    case Outcome::Kind::Done:
        task->status = DownloadStatus::completed;
        task->progress = 1;
        task->error.reset();
        QFile::remove(task->tempFilePath);
        break;
    case Outcome::Kind::Cancelled:
        task->status = DownloadStatus::cancelled;
        removePartialFiles(*task, false);
        break;
    case Outcome::Kind::Failed:
        task->status = DownloadStatus::failed;
        task->error = outcome.error;
        qCInfo(lcDownloads) << "Download" << id << "failed:" << outcome.error;
        // With maxRetries at 3, the first failure shows "Retrying... (1/3)" and the third "(3/3)";
        // a fourth finds the count used up and leaves the task failed with the real error. The
        // early return skips _stopRunning, so the waiting task keeps its slot.
        if (task->retryCount < _options.maxRetries) {
            ++task->retryCount;
            task->error = u"Retrying... (%1/%2)"_s.arg(task->retryCount).arg(_options.maxRetries);
            notifyChanged();
            saveQueue();
            // Still counted as running while it waits.
            const quint64 generation = _attempts.value(id)->generation;
            QTimer::singleShot(_options.retryDelay, this, [this, id, generation] { _retryLater(id, generation); });
            return;
        }
        break;
    }
    notifyChanged();
    saveQueue();
    _stopRunning(id);
}

void VelmoDownloadManager::_retryLater(const QString &id, quint64 generation)
{
    DownloadTask *task = taskById(id);
    // Cancelling, retrying by hand or clearing in the meantime has either removed the task or
    // started a new generation. The status is then left alone and only the slot is freed.
    if (task && task->status == DownloadStatus::failed && _attempts.value(id)->generation == generation) {
        // Must be set before _stopRunning, whose call to _processQueue then finds the task and
        // starts it again.
        task->status = DownloadStatus::queued;
        nextAttempt(id);
        notifyChanged();
        saveQueue();
    }
    _stopRunning(id);
}

void VelmoDownloadManager::_stopRunning(const QString &id)
{
    // An id that was already released returns here, so _activeDownloads cannot be lowered twice
    // for one start.
    if (!_running.remove(id))
        return;
    if (_clearedWhileRunning.contains(id))
        removePartialFiles(_clearedWhileRunning.take(id), true);
    --_activeDownloads;
    notifyChanged();
    _processQueue();
}

void VelmoDownloadManager::removePartialFiles(const DownloadTask &task, bool withTemp)
{
    // A task that never started has no path yet. Without this check the names would be just
    // ".part0" and so on, relative to the working directory.
    if (task.finalPath.isEmpty())
        return;
    for (int part = 0; part < _options.partCount; ++part)
        QFile::remove(partPath(task, part));
    if (withTemp)
        QFile::remove(task.tempFilePath);
}

QString VelmoDownloadManager::partPath(const DownloadTask &task, int part)
{
    return task.finalPath + u".part"_s + QString::number(part);
}

// Gives the average since the task was started, not the momentary rate: 5,000,000 bytes after 2 s
// make 2,500,000 bytes per second. Callers pass only bytes received by this attempt, because bytes
// already on disk would inflate the figure.
void VelmoDownloadManager::_updateDownloadSpeed(DownloadTask &task, qint64 bytes)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (!task.startTime) {
        task.startTime = now;
        return;
    }
    const double elapsed = double(task.startTime->msecsTo(now)) / 1000;
    // Guards the division against a zero interval and keeps the old speed when the system clock
    // was set back.
    if (elapsed > 0 && bytes > 0)
        task.speed = double(bytes) / elapsed;
}

QCoro::Task<VelmoDownloadManager::Outcome> VelmoDownloadManager::_downloadWithRetry(QString id,
                                                                                     std::shared_ptr<Attempt> attempt)
{
    QPointer<VelmoDownloadManager> self(this);
    const Outcome chunked = co_await _downloadChunked(id, attempt);
    if (!self || attempt->cancelled || chunked.kind != Outcome::Kind::Failed || !chunked.resumable)
        co_return chunked;
    const DownloadTask &task = *taskById(id);
    // Goes on at once as a single stream only when the byte counts show a download broken off
    // midway, such as 400 of 1000. With 0 of 1000 received, the failure is returned and
    // _endAttempt arranges the delayed retry.
    if (task.downloadedBytes <= 0 || task.downloadedBytes >= task.totalBytes)
        co_return chunked;
    co_return co_await _downloadStandard(id, attempt, true);
}

bool VelmoDownloadManager::isCurrent(const QString &id, const Attempt &attempt) const
{
    return _attempts.value(id).get() == &attempt && !attempt.cancelled;
}

QCoro::Task<VelmoDownloadManager::Outcome> VelmoDownloadManager::_downloadChunked(QString id,
                                                                                   std::shared_ptr<Attempt> attempt)
{
    QPointer<VelmoDownloadManager> self(this);
    DownloadTask *task = taskById(id);
    // What an earlier single-stream download left goes on as one.
    if (QFileInfo(task->tempFilePath).size() > 0)
        co_return co_await _downloadStandard(id, attempt, true);

    const QString url = task->item.url;
    const TransferResult head = co_await _transfers.run(headRequest(url), attempt->newHandle());
    if (!self || attempt->cancelled)
        co_return Outcome::cancelled();
    // A server that refuses HEAD (or answers it wrongly) may still serve the file.
    if (head.failure == TransferResult::Failure::HttpStatus)
        co_return co_await _downloadStandard(id, attempt, false);
    if (!head.ok())
        co_return Outcome::failed(head);
    // The length of a compressed answer counts encoded bytes, not those of the file, so it cannot
    // be split into ranges. It is treated as unknown, and like a file with fewer bytes than parts
    // it goes to the single stream.
    const qint64 total = head.compressed ? 0 : std::max<qint64>(0, head.contentLength);
    if (total < _options.partCount)
        co_return co_await _downloadStandard(id, attempt, false);

    task = taskById(id);
    // The lookup cannot give null here: a task leaves the list only once it is settled, and
    // cancelling it would have marked this attempt, which was checked above.
    task->totalBytes = total;
    auto parts = std::make_shared<std::vector<PartState>>();
    const QList<DownloadPartRange> ranges = downloadPartRanges(total, _options.partCount);
    for (qsizetype c = 0; c < ranges.size(); ++c) {
        PartState part;
        part.path = partPath(*task, int(c));
        part.first = ranges[c].first;
        part.last = ranges[c].last;
        // Bytes a part file holds beyond its range were not written by us for this range: never trusted.
        const qint64 onDisk = QFileInfo(part.path).size();
        if (onDisk > part.last - part.first + 1)
            QFile::remove(part.path);
        else
            part.onDisk = onDisk;
        parts->push_back(part);
    }

    QList<TransferRequest> requests;
    // Maps a request's index back to its part, as finished parts get no request. If part 1 of four
    // is complete, requests 0, 1 and 2 carry parts 0, 2 and 3.
    QList<int> partOfRequest;
    for (int c = 0; c < int(parts->size()); ++c) {
        const PartState &part = parts->at(std::size_t(c));
        if (part.onDisk == part.last - part.first + 1)
            continue;
        TransferRequest request;
        request.url = QUrl(url);
        // Continues after the bytes already there: a part for 250..499 with 100 bytes on disk asks
        // for 350..499 and appends.
        request.rangeFirst = part.first + part.onDisk;
        request.rangeLast = part.last;
        request.filePath = part.path;
        request.append = part.onDisk > 0;
        request.connectionPool = c;
        requests.append(request);
        partOfRequest.append(c);
    }
    // The parts are shared with the callback through a shared_ptr, so they stay alive for a call
    // that comes after the coroutine has ended. The self check comes first because such a call may
    // also outlive the manager.
    const auto progress = [this, self, id, attempt, parts, partOfRequest](int request, qint64 written, qint64) {
        if (self)
            onPartProgress(id, *attempt, *parts, partOfRequest.at(request), written);
    };
    const QList<TransferResult> results = co_await _transfers.runTogether(requests, attempt->newHandle(), progress);
    if (!self || attempt->cancelled)
        co_return Outcome::cancelled();

    std::optional<TransferResult> firstFailure;
    for (qsizetype r = 0; r < results.size(); ++r) {
        const PartState &part = parts->at(std::size_t(partOfRequest[r]));
        TransferResult result = results[r];
        // A transfer can succeed and still be short. If 100 of 250 bytes were on disk and 120
        // arrived, 220 is not 250; it is counted as a network failure and therefore as resumable.
        if (result.ok() && part.onDisk + result.bytesWritten != part.last - part.first + 1)
            result = {TransferResult::Failure::Network, u"A part ended early"_s};
        if (!firstFailure && !result.ok() && result.failure != TransferResult::Failure::Cancelled)
            firstFailure = result;
    }
    task = taskById(id);
    if (firstFailure) {
        // Every part has stopped; none of their files is continued by a retry.
        removePartialFiles(*task, false);
        // The server does not honour ranges, so the whole file is fetched as one stream within the
        // same attempt, without using up a retry.
        if (firstFailure->failure == TransferResult::Failure::RangeRefused)
            co_return co_await _downloadStandard(id, attempt, false);
        co_return Outcome::failed(*firstFailure);
    }

    QStringList paths;
    for (const PartState &part : *parts)
        paths.append(part.path);
    const QString finalPath = task->finalPath;
    const QString joinError = co_await _transfers.joinParts(paths, finalPath);
    if (!self)
        co_return Outcome::cancelled();
    if (attempt->cancelled) {
        QFile::remove(finalPath); // cancelled while its parts were joined: no record will hold it
        co_return Outcome::cancelled();
    }
    task = taskById(id);
    if (!joinError.isEmpty()) {
        removePartialFiles(*task, false);
        co_return Outcome::failedWith(joinError);
    }
    // Last check before the file counts as done: its size on disk must equal the length from the
    // HEAD answer. A file that differs is deleted, so it does not stay under the final name.
    if (const qint64 written = QFileInfo(task->finalPath).size(); written != total) {
        QFile::remove(task->finalPath);
        co_return Outcome::failedWith(u"The file has %1 bytes, the server announced %2"_s.arg(written).arg(total));
    }
    co_return Outcome{};
}

void VelmoDownloadManager::onPartProgress(const QString &id, const Attempt &attempt, std::vector<PartState> &parts,
                                          int c, qint64 written)
{
    if (!isCurrent(id, attempt))
        return;
    parts.at(std::size_t(c)).received = written;
    DownloadTask &task = *taskById(id);
    qint64 done = 0;
    qint64 received = 0;
    for (const PartState &part : parts) {
        // Progress covers everything on disk, speed only what this attempt fetched. With 400 bytes
        // found on disk and 100 received out of 1000, progress is 0.5 while the speed is worked
        // out from 100.
        done += part.onDisk + part.received;
        received += part.received;
    }
    task.downloadedBytes = done;
    task.progress = task.totalBytes > 0 ? std::min(1.0, double(done) / double(task.totalBytes)) : 0;
    _updateDownloadSpeed(task, received);
    reportProgress(task);
}

QCoro::Task<VelmoDownloadManager::Outcome> VelmoDownloadManager::_downloadStandard(QString id,
                                                                                    std::shared_ptr<Attempt> attempt,
                                                                                    bool continued)
{
    QPointer<VelmoDownloadManager> self(this);
    DownloadTask *task = taskById(id);
    const QString url = task->item.url;
    const QString temp = task->tempFilePath;
    // When not continued, the count is 0 whatever the temp file holds, so the request below
    // replaces that file instead of appending to it.
    qint64 onDisk = continued ? QFileInfo(temp).size() : 0;
    task->downloadedBytes = onDisk;

    if (continued && task->totalBytes == 0) {
        const TransferResult head = co_await _transfers.run(headRequest(url), attempt->newHandle());
        if (!self || attempt->cancelled)
            co_return Outcome::cancelled();
        task = taskById(id);
        // The total serves progress and the size check further down. If this HEAD fails, the total
        // stays 0 and the download goes on without it.
        task->totalBytes = head.ok() && !head.compressed ? std::max<qint64>(0, head.contentLength) : 0;
    }

    TransferResult result;
    // Runs at most twice: a refused continuation sets onDisk to 0, and the second request then has
    // no range and always leaves the loop.
    for (;;) {
        TransferRequest request;
        request.url = QUrl(url);
        request.filePath = temp;
        request.append = onDisk > 0;
        if (onDisk > 0)
            request.rangeFirst = onDisk;
        const auto progress = [this, self, id, attempt, onDisk](qint64 written, qint64 announced) {
            if (!self || !isCurrent(id, *attempt))
                return;
            DownloadTask &current = *taskById(id);
            // The announced length covers only this answer, so the bytes already on disk are
            // added: 400 on disk and 600 announced give 1000. Without an announced length, the
            // known total is used.
            const qint64 full = announced >= 0 ? onDisk + announced : current.totalBytes;
            current.downloadedBytes = onDisk + written;
            if (full > 0) {
                current.totalBytes = full;
                current.progress = std::min(1.0, double(current.downloadedBytes) / double(full));
            }
            _updateDownloadSpeed(current, written);
            reportProgress(current);
        };
        result = co_await _transfers.run(request, attempt->newHandle(), progress);
        if (!self || attempt->cancelled)
            co_return Outcome::cancelled();
        // A server that sends the whole file instead of the rest: start again from the beginning.
        if (result.failure != TransferResult::Failure::RangeRefused || onDisk == 0)
            break;
        onDisk = 0;
    }
    if (!result.ok())
        co_return Outcome::failed(result);

    task = taskById(id);
    const qint64 written = QFileInfo(temp).size();
    const qint64 announced = result.compressed || result.contentLength < 0 ? -1 : onDisk + result.contentLength;
    // An answer without a Content-Length is checked against the total known to the task. For a
    // compressed answer, or when no total is known, expected is not positive and the size check is
    // skipped.
    const qint64 expected = announced >= 0 ? announced : result.compressed ? -1 : task->totalBytes;
    if (expected > 0 && written != expected) {
        QFile::remove(temp); // not what was announced: nothing to continue from
        co_return Outcome::failedWith(u"The file has %1 bytes, the server announced %2"_s.arg(written).arg(expected));
    }
    if (QFileInfo::exists(task->finalPath)) {
        // Someone put a file under the chosen name meanwhile: it stays, this one gets another name.
        task->finalPath.clear();
        _reserveFinalPath(*task);
        task->tempFilePath = temp;
    }
    // QFile::rename does not overwrite an existing file but returns false, so a file that appears
    // at the last moment makes this attempt fail instead of being lost.
    if (!QFile::rename(temp, task->finalPath))
        co_return Outcome::failedWith(u"Cannot rename %1 to %2"_s.arg(temp, task->finalPath));
    task->downloadedBytes = written;
    co_return Outcome{};
}
