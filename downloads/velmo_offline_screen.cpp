#include "velmo_offline_screen.h"

#include "download_services.h"
#include "offline_file_deletion.h"
#include "store_error.h"

#include <algorithm>

using namespace Qt::StringLiterals;

VelmoOfflineScreen::VelmoOfflineScreen(QObject *parent)
    : QObject(parent)
{
}

void VelmoOfflineScreen::setServices(DownloadServices *services)
{
    if (_services == services)
        return;
    Q_ASSERT_X(!_services, "VelmoOfflineScreen", "the services are set once");
    _services = services;
    Q_EMIT servicesChanged();
    VelmoDownloadManager &manager = _services->manager();
    _completedDownloads = manager.completedCount();
    connect(&manager, &VelmoDownloadManager::changed, this, &VelmoOfflineScreen::_onDownloadsChanged);
    _load();
}

void VelmoOfflineScreen::_load()
{
    const VelmoOfflineStore &store = _services->offline();
    QList<OfflineContentItem> items = store.loadItems();
    std::stable_sort(items.begin(), items.end(), [](const OfflineContentItem &a, const OfflineContentItem &b) {
        return a.downloadedAt > b.downloadedAt;
    });
    const int before = count();
    _items.setItems(std::move(items));
    if (count() != before)
        Q_EMIT countChanged();
    if (_loading) {
        _loading = false;
        Q_EMIT loadingChanged();
    }
    // Records this version cannot read stay stored as they are; the user hears of them once.
    if (!_unreadableTold && store.unreadableCount() > 0) {
        _unreadableTold = true;
        _notice.show(u"Some offline items could not be read and were kept aside"_s);
    }
}

void VelmoOfflineScreen::_onDownloadsChanged()
{
    // The manager records a finished download before it counts it as completed.
    const int completed = _services->manager().completedCount();
    if (completed == _completedDownloads)
        return;
    _completedDownloads = completed;
    _load();
}

void VelmoOfflineScreen::refresh()
{
    _load();
}

void VelmoOfflineScreen::play(int row)
{
    const QList<OfflineContentItem> &items = _items.items();
    if (row < 0 || row >= items.size())
        return;
    const OfflineContentItem &item = items.at(row);
    Q_EMIT playRequested(item.name, item.logoUrl, item.filePath);
}

void VelmoOfflineScreen::deleteItem(const QString &filePath)
{
    VelmoOfflineStore &store = _services->offline();
    // The record goes first: a file that cannot be deleted stays on disk without a record, never
    // a record without its file.
    try {
        store.removeItem(filePath);
    } catch (const StoreError &error) {
        _notice.show(error.message());
        return;
    }
    OfflineFileDeletion::deleteIfUnheld(filePath, _services->documentsDir(), store.loadItems());
    _load();
    _notice.show(u"Deleted offline item"_s); // for the notice's usual 4 s
}
