/*
 * Runs HTTP transfers on a worker thread and hands their results to the calling thread through
 * coroutines. runTogether moves its FileTransfer objects to that thread and waits on a Batch in
 * its own coroutine frame; finished signals arrive there queued, fill the results and lead to
 * done() when the last is in. A TransferCancel holds the running transfers, so that one failure or
 * an outside cancel aborts the others. joinParts works separately, on files only.
 */
#include "download_transfers.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QFile>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QtConcurrent>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 copyChunkBytes = 1 << 20;

enum class KernelCopy { Done, Unsupported, Failed };

// Lets the kernel append `part` to `whole` without passing the bytes through this process.
// Unsupported when the file systems cannot, before anything was copied.
KernelCopy kernelCopy(QFile &part, QFile &whole)
{
#ifdef Q_OS_LINUX
    for (bool copiedAny = false;; copiedAny = true) {
        // With null offsets each file's own position is used and moved on: part from its start,
        // whole from the end that joinFiles sought to. Zero means the end of part.
        const ssize_t copied = ::copy_file_range(part.handle(), nullptr, whole.handle(), nullptr, copyChunkBytes * 64, 0);
        if (copied == 0)
            return KernelCopy::Done;
        if (copied < 0)
            return copiedAny ? KernelCopy::Failed : KernelCopy::Unsupported;
    }
#else
    Q_UNUSED(part);
    Q_UNUSED(whole);
    return KernelCopy::Unsupported;
#endif
}

// Returns an empty string on success. The part is removed only once all of it is appended, so
// after an error it is still there.
QString appendAndRemove(QFile &whole, const QString &partPath)
{
    QFile part(partPath);
    if (!part.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return u"Cannot read %1: %2"_s.arg(partPath, part.errorString());
    switch (kernelCopy(part, whole)) {
    case KernelCopy::Done:
        part.close();
        QFile::remove(partPath);
        return {};
    case KernelCopy::Failed:
        return u"Cannot write %1: %2"_s.arg(whole.fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    case KernelCopy::Unsupported:
        break;
    }
    QByteArray buffer(copyChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = part.read(buffer.data(), buffer.size());
        if (read < 0)
            return u"Cannot read %1: %2"_s.arg(partPath, part.errorString());
        if (read == 0)
            break;
        if (whole.write(buffer.constData(), read) != read)
            return u"Cannot write %1: %2"_s.arg(whole.fileName(), whole.errorString());
    }
    part.close();
    QFile::remove(partPath);
    return {};
}

QString joinFiles(const QStringList &parts, const QString &target)
{
    QFile whole(parts.constFirst());
    // Not opened for appending: the kernel's copy refuses a file opened so.
    if (!whole.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !whole.seek(whole.size()))
        return u"Cannot write %1: %2"_s.arg(whole.fileName(), whole.errorString());
    // With a single part this loop does nothing and only the rename remains. The list must not be
    // empty.
    for (const QString &part : parts.sliced(1))
        if (QString error = appendAndRemove(whole, part); !error.isEmpty())
            return error;
    whole.close();
    // QFile::rename does not overwrite, so an older target has to go first.
    QFile::remove(target);
    if (!QFile::rename(parts.constFirst(), target))
        return u"Cannot rename %1 to %2"_s.arg(parts.constFirst(), target);
    return {};
}

} // namespace

// The UI-side end of transfers run together: their results arrive here, queued from the
// transfers' thread.
struct DownloadTransfers::Batch : QObject
{
    Q_OBJECT
public:
    QList<FileTransfer *> transfers;
    QList<TransferResult> results;
    int running = 0;
    bool failed = false;
Q_SIGNALS:
    void done();
};

void TransferCancel::cancel()
{
    _cancelled = true;
    // The transfers live on another thread, so abort() is posted to it. They stay in _running
    // until their results return.
    for (FileTransfer *transfer : std::as_const(_running))
        QMetaObject::invokeMethod(transfer, &FileTransfer::abort, Qt::QueuedConnection);
}

DownloadTransfers::DownloadTransfers(FileTransfer::Timeouts timeouts, int connectionPools, QObject *parent)
    : QObject(parent)
    , _timeouts(timeouts)
{
    qRegisterMetaType<TransferResult>();
    _thread.setObjectName(u"downloads"_s);
    _thread.start();
    _threadContext = new QObject;
    _threadContext->moveToThread(&_thread);
    // Blocks until the managers exist: they must be created on the thread that uses them, and
    // _pools has to be filled before the first run.
    QMetaObject::invokeMethod(
        _threadContext,
        [this, connectionPools] {
            for (int i = 0; i < std::max(1, connectionPools); ++i)
                _pools.push_back(new QNetworkAccessManager(_threadContext));
        },
        Qt::BlockingQueuedConnection);
}

DownloadTransfers::~DownloadTransfers()
{
    // Transfers go first, while the managers owning their replies still exist; deleting
    // _threadContext then deletes the managers, its children. This has to happen on their own
    // thread, before it quits.
    QMetaObject::invokeMethod(
        _threadContext,
        [this] {
            for (Batch *batch : std::as_const(_batches))
                qDeleteAll(batch->transfers);
            delete _threadContext;
        },
        Qt::BlockingQueuedConnection);
    _thread.quit();
    _thread.wait();
    // Whoever still waits hears that its transfers were cancelled.
    for (Batch *batch : std::exchange(_batches, {})) {
        // An entry whose transfer never reported would otherwise pass as ok. Entries that did
        // finish ok are overwritten too, while failures stay.
        for (TransferResult &result : batch->results)
            if (result.ok())
                result = {TransferResult::Failure::Cancelled, u"Download cancelled"_s};
        Q_EMIT batch->done();
    }
}

QCoro::Task<TransferResult> DownloadTransfers::run(TransferRequest request, std::shared_ptr<TransferCancel> cancel,
                                                   Progress onProgress)
{
    BatchProgress progress;
    if (onProgress)
        progress = [onProgress](int, qint64 written, qint64 announced) { onProgress(written, announced); };
    if (!cancel)
        cancel = std::make_shared<TransferCancel>();
    QList<TransferRequest> requests;
    requests.append(std::move(request));
    const QList<TransferResult> results = co_await runTogether(std::move(requests), std::move(cancel), progress);
    co_return results.constFirst();
}

QCoro::Task<QList<TransferResult>> DownloadTransfers::runTogether(QList<TransferRequest> requests,
                                                                  std::shared_ptr<TransferCancel> cancel,
                                                                  BatchProgress onProgress)
{
    Batch batch;
    batch.results.resize(requests.size());
    if (cancel->isCancelled() || requests.isEmpty()) {
        for (TransferResult &result : batch.results)
            result = {TransferResult::Failure::Cancelled, u"Download cancelled"_s};
        co_return batch.results;
    }
    for (qsizetype index = 0; index < requests.size(); ++index) {
        // Pool number 5 with four pools gives index 1. The constructor makes at least one pool, so
        // the divisor is not zero.
        QNetworkAccessManager *pool = _pools.at(std::size_t(requests[index].connectionPool) % _pools.size());
        auto *transfer = new FileTransfer(requests[index], _timeouts);
        transfer->moveToThread(&_thread);
        // Runs on the batch's thread, since batch is the receiver, so the results, the counter and
        // the cancel list need no lock.
        connect(transfer, &FileTransfer::finished, &batch, [&batch, cancel, index, transfer](const TransferResult &result) {
            batch.results[index] = result;
            cancel->_running.removeOne(transfer);
            if (!result.ok() && result.failure != TransferResult::Failure::Cancelled && !batch.failed) {
                batch.failed = true;
                cancel->cancel(); // the others stop at the first failure
            }
            if (--batch.running == 0)
                Q_EMIT batch.done();
        });
        if (onProgress)
            connect(transfer, &FileTransfer::progress, &batch,
                    [onProgress, index](qint64 written, qint64 announced) { onProgress(int(index), written, announced); });
        batch.transfers.append(transfer);
        cancel->_running.append(transfer);
        ++batch.running;
        // start() has to run on the transfers' thread, where pool lives. Results are handled only
        // once this coroutine suspends, so running is complete before it is first decremented.
        QMetaObject::invokeMethod(transfer, [transfer, pool] { transfer->start(pool); }, Qt::QueuedConnection);
    }
    _batches.append(&batch);

    // The destructor empties _batches before it emits done(), so removeOne below then fails and
    // the transfers it has deleted are not touched.
    QPointer<DownloadTransfers> self(this);
    co_await qCoro(&batch, &Batch::done);

    // Else the transfers' thread is gone, and the transfers with it (this may be gone too).
    if (self && self->_batches.removeOne(&batch))
        for (FileTransfer *transfer : std::as_const(batch.transfers))
            transfer->deleteLater();
    co_return batch.results;
}

QCoro::Task<QString> DownloadTransfers::joinParts(QStringList parts, QString target)
{
    // Runs in QtConcurrent's global thread pool, not on _thread, so a long copy does not hold up
    // the transfers.
    co_return co_await QtConcurrent::run(joinFiles, parts, target);
}

#include "download_transfers.moc"
