/*
 * Turns each change notice of the download manager into a fresh task list for the model and a
 * cached set of counts that the page's properties read. Everything starts with setServices, which
 * must run before cancel, retry or clearCompleted. Those three only pass the request on; the page
 * itself changes when the manager next announces a change.
 */
#include "velmo_download_queue_screen.h"

#include "download_services.h"
#include "download_status_look.h"

using namespace Qt::StringLiterals;

VelmoDownloadQueueScreen::VelmoDownloadQueueScreen(QObject *parent)
    : QObject(parent)
{
}

void VelmoDownloadQueueScreen::setServices(DownloadServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "VelmoDownloadQueueScreen", "the services are set once");
    _services = services;
    // Ends with this screen: a closed page no longer listens.
    connect(&_services->manager(), &VelmoDownloadManager::changed, this, &VelmoDownloadQueueScreen::_onDownloadUpdate);
    // The signal reports later changes only, so what is already in the queue is read here.
    _onDownloadUpdate();
    Q_EMIT servicesChanged();
}

void VelmoDownloadQueueScreen::_onDownloadUpdate()
{
    const VelmoDownloadManager &manager = _services->manager();
    // Handed over before the comparison below, because the tasks can progress while the counts
    // stay the same.
    _tasks.setTasks(manager.queue());
    // Emptiness comes from the queue, not from the counts: a queue holding only tasks outside
    // these four states counts 0, 0, 0, 0 and is still not empty.
    const Counts counts{manager.queuedCount(), manager.activeDownloads(), manager.completedCount(),
                        manager.failedCount(), manager.queue().isEmpty()};
    if (counts == _counts)
        return;
    _counts = counts;
    Q_EMIT countsChanged();
}

QVariantList VelmoDownloadQueueScreen::summary() const
{
    const auto column = [](const QString &label, int count, DownloadStatus status) {
        const DownloadStatusLook look = downloadStatusLook(status);
        return QVariantMap{{u"label"_s, label}, {u"count"_s, count}, {u"icon"_s, look.icon}, {u"color"_s, look.color}};
    };
    return {
        column(u"Queued"_s, _counts.queued, DownloadStatus::queued),
        column(u"Downloading"_s, _counts.active, DownloadStatus::downloading),
        column(u"Completed"_s, _counts.completed, DownloadStatus::completed),
        column(u"Failed"_s, _counts.failed, DownloadStatus::failed),
    };
}

void VelmoDownloadQueueScreen::cancel(const QString &id)
{
    _services->manager().cancelDownload(id);
}

void VelmoDownloadQueueScreen::retry(const QString &id)
{
    _services->manager().retryDownload(id);
}

void VelmoDownloadQueueScreen::clearCompleted()
{
    _services->manager().clearCompleted();
}
