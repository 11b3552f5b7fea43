#pragma once

#include "download_queue_store.h"
#include "download_transfers.h"
#include "velmo_background_service.h"
#include "velmo_download_manager.h"
#include "velmo_offline_store.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class DesktopNotifications;
class PreferenceStore;
class WakeLock;

// The downloads of the application: the one download manager with its transfers' thread and
// stored queue, and the offline library's records. Made once by the application (or by a test)
// and handed to the screens that queue, show or play downloads.
class DownloadServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application at start-up")

public:
    struct Options
    {
        QString documentsDir;
        FileTransfer::Timeouts timeouts;
    };

    DownloadServices(Options options, PreferenceStore &preferences, WakeLock &wakeLock,
                     DesktopNotifications *notifications, QObject *parent = nullptr);
    ~DownloadServices() override;

    [[nodiscard]] VelmoDownloadManager &manager() { return _manager; }
    [[nodiscard]] VelmoOfflineStore &offline() { return _offline; }
    // The downloads' thread, for other files that stream to disk (the programme guide).
    [[nodiscard]] DownloadTransfers &transfers() { return _transfers; }
    [[nodiscard]] QString documentsDir() const { return _documentsDir; }

private:
    QString _documentsDir;
    DownloadTransfers _transfers;
    VelmoOfflineStore _offline;
    DownloadQueueStore _queueStore;
    VelmoBackgroundService _background;
    VelmoDownloadManager _manager;
};
