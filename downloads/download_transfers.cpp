#include "download_transfers.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QFile>
#include <QNetworkAccessManager>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 copyChunkBytes = 1 << 20;

QString appendAndRemove(QFile &whole, const QString &partPath)
{
    QFile part(partPath);
    if (!part.open(QIODevice::ReadOnly))
        return u"Cannot read %1: %2"_s.arg(partPath, part.errorString());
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
    if (!whole.flush())
        return u"Cannot write %1: %2"_s.arg(whole.fileName(), whole.errorString());
    part.close();
    QFile::remove(partPath);
    return {};
}

QString joinFiles(const QStringList &parts, const QString &target)
{
    QFile whole(parts.constFirst());
    if (!whole.open(QIODevice::WriteOnly | QIODevice::Append))
        return u"Cannot write %1: %2"_s.arg(whole.fileName(), whole.errorString());
    for (const QString &part : parts.sliced(1))
        if (QString error = appendAndRemove(whole, part); !error.isEmpty())
            return error;
    whole.close();
    QFile::remove(target);
    if (!QFile::rename(parts.constFirst(), target))
        return u"Cannot rename %1 to %2"_s.arg(parts.constFirst(), target);
    return {};
}

} // namespace

// The UI-side end of one transfer: its result arrives here, queued from the transfers' thread.
struct DownloadTransfers::Waiter : QObject
{
    Q_OBJECT
public:
    FileTransfer *transfer = nullptr;
    TransferResult result;
Q_SIGNALS:
    void done();
};

void TransferCancel::cancel()
{
    _cancelled = true;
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
    QMetaObject::invokeMethod(
        _threadContext,
        [this] {
            for (Waiter *waiter : std::as_const(_waiters))
                delete waiter->transfer;
            delete _threadContext;
        },
        Qt::BlockingQueuedConnection);
    _thread.quit();
    _thread.wait();
    // Whoever still waits hears that its transfer was cancelled.
    for (Waiter *waiter : std::exchange(_waiters, {})) {
        waiter->result.failure = TransferResult::Failure::Cancelled;
        waiter->result.errorString = u"Download cancelled"_s;
        Q_EMIT waiter->done();
    }
}

QCoro::Task<TransferResult> DownloadTransfers::run(TransferRequest request, std::shared_ptr<TransferCancel> cancel,
                                                   Progress onProgress)
{
    if (cancel && cancel->isCancelled())
        co_return TransferResult{TransferResult::Failure::Cancelled, u"Download cancelled"_s};

    QNetworkAccessManager *pool = _pools.at(std::size_t(request.connectionPool) % _pools.size());
    auto *transfer = new FileTransfer(std::move(request), _timeouts);
    transfer->moveToThread(&_thread);
    Waiter waiter;
    waiter.transfer = transfer;
    connect(transfer, &FileTransfer::finished, &waiter, [&waiter](const TransferResult &result) {
        waiter.result = result;
        Q_EMIT waiter.done();
    });
    if (onProgress)
        connect(transfer, &FileTransfer::progress, &waiter, onProgress);
    _waiters.append(&waiter);
    if (cancel)
        cancel->_running.append(transfer);
    QMetaObject::invokeMethod(transfer, [transfer, pool] { transfer->start(pool); }, Qt::QueuedConnection);

    co_await qCoro(&waiter, &Waiter::done);

    if (cancel)
        cancel->_running.removeOne(transfer);
    if (_waiters.removeOne(&waiter)) // else the thread is gone, and the transfer with it
        transfer->deleteLater();
    co_return waiter.result;
}

QCoro::Task<QString> DownloadTransfers::joinParts(QStringList parts, QString target)
{
    co_return co_await QtConcurrent::run(joinFiles, parts, target);
}

#include "download_transfers.moc"
