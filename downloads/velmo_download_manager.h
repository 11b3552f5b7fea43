#pragma once

#include "download_task.h"
#include "transfer_types.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DownloadQueueStore;
class DownloadTransfers;
class VelmoBackgroundService;
class VelmoOfflineStore;
class WakeLock;
class TransferCancel;

// Downloads playlist entries into the documents folder: one queue for the whole run, at most three
// tasks at once, each split into four ranged parts when the server states the size and honours
// ranges, one plain download otherwise, continued from the bytes already received after a
// connection failure, retried automatically three times, 2 s apart. A finished file is recorded
// in the offline library. The queue is stored (when a store is given) so that unfinished
// downloads go on after a restart, from what is already on disk.
//
// Runs on the UI thread; the transfers and every file write run on the transfers' own thread.
// changed() follows every change of a task's status and of the list at once; progress, speed and
// byte counts reach it at most every `progressInterval` per task.
class VelmoDownloadManager : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString documentsDir;
        int maxConcurrent = 3;
        int partCount = 4;
        int maxRetries = 3;
        std::chrono::milliseconds retryDelay{2000};
        // How often the background notification is brought up to date while downloads run.
        std::chrono::milliseconds pollInterval{1000};
        std::chrono::milliseconds progressInterval{100};
    };

    // Everything given must outlive the manager; `queueStore`, `background` and `wakeLock` may be
    // null (the command-line tool has none).
    VelmoDownloadManager(Options options, DownloadTransfers &transfers, VelmoOfflineStore &offline,
                         DownloadQueueStore *queueStore, VelmoBackgroundService *background, WakeLock *wakeLock,
                         QObject *parent = nullptr);
    ~VelmoDownloadManager() override;

    // Takes up the stored queue: unfinished tasks are queued again and start.
    void restore();

    // Queues the item unless a task of any status has its URL.
    void addToQueue(const DownloadItem &item);
    void addMultipleToQueue(const QList<DownloadItem> &items);
    void cancelDownload(const QString &id);
    void retryDownload(const QString &id);
    // Removes every completed, failed and cancelled task.
    void clearCompleted();

    [[nodiscard]] const QList<DownloadTask> &queue() const { return _tasks; }
    [[nodiscard]] int queuedCount() const;
    [[nodiscard]] int completedCount() const;
    [[nodiscard]] int failedCount() const;
    // Tasks counted as running, including one waiting for its automatic retry.
    [[nodiscard]] int activeDownloads() const { return _activeDownloads; }
    [[nodiscard]] bool isProcessing() const { return _isProcessing; }

    using Listener = std::function<void()>;
    QMetaObject::Connection addListener(Listener listener);
    void removeListener(const QMetaObject::Connection &connection);

Q_SIGNALS:
    void changed();

private:
    struct Attempt;
    struct Outcome;
    // One byte range of a ranged download.
    struct PartState
    {
        QString path;
        qint64 first = 0;
        qint64 last = 0;
        qint64 onDisk = 0;   // already in the part file when the attempt started
        qint64 received = 0; // by this attempt
    };

    void _processQueue();
    void _finishProcessing();
    void _startTask(const QString &id);
    QCoro::Task<void> _downloadTask(QString id, std::shared_ptr<Attempt> attempt);
    // Settles an attempt: completed, cancelled, failed, or failed with an automatic retry to come.
    void _endAttempt(const QString &id, const Outcome &outcome, const Attempt *attempt);
    void _retryLater(const QString &id, quint64 generation);
    // The task no longer counts as running (exactly once per start); the queue moves on.
    void _stopRunning(const QString &id);
    QCoro::Task<Outcome> _downloadWithRetry(QString id, std::shared_ptr<Attempt> attempt);
    QCoro::Task<Outcome> _downloadChunked(QString id, std::shared_ptr<Attempt> attempt);
    void onPartProgress(const QString &id, const Attempt &attempt, std::vector<PartState> &parts, int c,
                        qint64 written);
    QCoro::Task<Outcome> _downloadStandard(QString id, std::shared_ptr<Attempt> attempt, bool continued);
    void _updateDownloadSpeed(DownloadTask &task, qint64 bytes);
    void _updateBackgroundNotification();
    void _reserveFinalPath(DownloadTask &task);

    DownloadTask *taskById(const QString &id);
    // A new generation for the task: every earlier attempt and pending retry becomes stale.
    std::shared_ptr<Attempt> nextAttempt(const QString &id);
    [[nodiscard]] bool isCurrent(const QString &id, const Attempt &attempt) const;
    [[nodiscard]] QString uniqueId() const;
    [[nodiscard]] int countWithStatus(DownloadStatus status) const;
    void removePartialFiles(const DownloadTask &task, bool withTemp);
    [[nodiscard]] static QString partPath(const DownloadTask &task, int part);
    void reportProgress(DownloadTask &task);
    void notifyChanged();
    void saveQueue();

    Options _options;
    DownloadTransfers &_transfers;
    VelmoOfflineStore &_offline;
    DownloadQueueStore *_queueStore;
    VelmoBackgroundService *_background;
    WakeLock *_wakeLock;

    QList<DownloadTask> _tasks;
    // Per task: the generation of its current attempt and that attempt's cancel handle. A manual
    // retry or a cancel starts a new generation, so an older attempt (or its pending automatic
    // retry) that comes back finds itself stale and changes nothing.
    QHash<QString, std::shared_ptr<Attempt>> _attempts;
    QHash<QString, qint64> _lastProgressReport; // msecs since epoch, per task
    // Tasks whose attempt has not ended yet (a pending automatic retry included).
    QSet<QString> _running;
    // Tasks cleared from the list while their attempt was still ending: their files go after it.
    QHash<QString, DownloadTask> _clearedWhileRunning;
    bool _isProcessing = false;
    int _activeDownloads = 0;
    QTimer _pollTimer;
};
