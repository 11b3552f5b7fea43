#pragma once

#include "offline_items_model.h"
#include "timed_notice.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DownloadServices;

// The offline library, the main screen of the drawer entry "Offline content": the finished
// downloads newest first, played by a tap and deleted after the view's confirmation. The list
// follows the download manager while the screen is shown: a download that finishes appears.
class VelmoOfflineScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(OfflineItemsModel *items READ items CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(TimedNotice *notice READ notice CONSTANT FINAL)

public:
    explicit VelmoOfflineScreen(QObject *parent = nullptr);

    [[nodiscard]] DownloadServices *services() const { return _services; }
    // Set once: the items load, and the screen follows the download manager from then on.
    void setServices(DownloadServices *services);

    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] OfflineItemsModel *items() { return &_items; }
    [[nodiscard]] int count() const { return _items.rowCount(); }
    [[nodiscard]] TimedNotice *notice() { return &_notice; }

    // Pull to refresh.
    Q_INVOKABLE void refresh();
    // A tap on the card of that row.
    Q_INVOKABLE void play(int row);
    // The user confirmed the deletion of the item with this file path. The path, not the row: the
    // list may have been re-read (a download finished) while the dialog was open.
    Q_INVOKABLE void deleteItem(const QString &filePath);

Q_SIGNALS:
    void servicesChanged();
    void loadingChanged();
    void countChanged();
    // `logoUrl` is empty when the item has no logo; `url` is the file's path.
    void playRequested(const QString &title, const QString &logoUrl, const QString &url);

private:
    void _load();
    void _onDownloadsChanged();

    DownloadServices *_services = nullptr;
    OfflineItemsModel _items;
    TimedNotice _notice;
    bool _loading = true;
    int _completedDownloads = 0;
    bool _unreadableTold = false;
};
