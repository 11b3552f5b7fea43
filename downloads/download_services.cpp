/*
 * Wires the download manager to the transfers, stores and background service it works with.
 */
#include "download_services.h"

namespace {

VelmoDownloadManager::Options managerOptions(const QString &documentsDir)
{
    VelmoDownloadManager::Options options;
    options.documentsDir = documentsDir;
    return options;
}

} // namespace

// Members are built in the order the header declares them, so the manager must stay last: it is
// handed the others, and is destroyed before them.
DownloadServices::DownloadServices(Options options, PreferenceStore &preferences, WakeLock &wakeLock,
                                   DesktopNotifications *notifications, QObject *parent)
    : QObject(parent)
    , _documentsDir(options.documentsDir)
    , _transfers(options.timeouts)
    , _offline(preferences)
    , _queueStore(preferences)
    , _background(notifications)
    , _manager(managerOptions(options.documentsDir), _transfers, _offline, &_queueStore, &_background, &wakeLock)
{
}

DownloadServices::~DownloadServices() = default;
