#pragma once

#include "file_transfer.h"
#include "transfer_types.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

class DownloadTransfers;

// Aborts every transfer of one download attempt that it was given, and every later one.
class TransferCancel
{
public:
    void cancel();
    [[nodiscard]] bool isCancelled() const { return _cancelled; }

private:
    friend class DownloadTransfers;
    bool _cancelled = false;
    QList<FileTransfer *> _running; // alive until their result has come back
};

// The downloads' own thread: HTTP transfers stream to their files there, and joining part files
// copies there, so the UI thread never waits on either. Transfers are spread over separate
// connection pools, one per part of a ranged download, so that parallel parts get parallel
// connections however many downloads share a host. Used from the UI thread.
class DownloadTransfers : public QObject
{
    Q_OBJECT

public:
    explicit DownloadTransfers(FileTransfer::Timeouts timeouts = {}, int connectionPools = 4,
                               QObject *parent = nullptr);
    // Aborts what is still running; its waiters get a cancelled result.
    ~DownloadTransfers() override;

    using Progress = std::function<void(qint64 written, qint64 announced)>;
    QCoro::Task<TransferResult> run(TransferRequest request, std::shared_ptr<TransferCancel> cancel,
                                    Progress onProgress = {});

    // Runs the requests side by side until every one has ended; the first failure (other than a
    // cancel) cancels the rest. Results in the order of the requests.
    using BatchProgress = std::function<void(int request, qint64 written, qint64 announced)>;
    QCoro::Task<QList<TransferResult>> runTogether(QList<TransferRequest> requests,
                                                   std::shared_ptr<TransferCancel> cancel, BatchProgress onProgress);

    // Appends parts[1..] to parts[0] in order, deleting each once appended, and renames the whole to
    // `target`. The error text, or nothing when it worked. A process killed on the way leaves a
    // first part longer than its range, which a later attempt discards.
    QCoro::Task<QString> joinParts(QStringList parts, QString target);

private:
    struct Batch;

    FileTransfer::Timeouts _timeouts;
    QThread _thread;
    QObject *_threadContext = nullptr;
    std::vector<QNetworkAccessManager *> _pools; // live on the thread
    QList<Batch *> _batches; // waiting for their transfers
};
