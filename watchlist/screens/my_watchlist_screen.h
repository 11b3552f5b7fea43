#pragma once

#include "browse_services.h"
#include "content_sources_sheet.h"
#include "local_watchlist_item.h"
#include "my_watchlist_items_model.h"
#include "timed_notice.h"
#include "watchlist_account.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class WatchlistApiService;

// The drawer's "My Watchlist": this device's watchlist, filtered by type, brought up to date with
// the portal's when the screen opens with a sign-in. A tap on a title looks for it in the user's
// own playlist (the content sources sheet) when a sign-in and a saved playlist are there, and
// otherwise shows where it streams; a long press always shows where it streams. Removing a title
// takes it off this device first, then off the portal's watchlist when there is a sign-in.
class MyWatchlistScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    // The items of the type filter, in stored order.
    Q_PROPERTY(MyWatchlistItemsModel *items READ items CONSTANT FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
    // The sync with the portal's watchlist runs.
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged FINAL)
    // The portal user name of the sign-in; empty without one.
    Q_PROPERTY(QString contentSyncId READ contentSyncId NOTIFY accountChanged FINAL)
    // A sign-in and a saved playlist: titles are looked for in the user's playlist.
    Q_PROPERTY(bool isContentSyncEnabled READ isContentSyncEnabled NOTIFY accountChanged FINAL)
    // "all", "movie" or "series".
    Q_PROPERTY(QString typeFilter READ typeFilter NOTIFY typeFilterChanged FINAL)
    // [{ label, value }] of the type chips, in order.
    Q_PROPERTY(QVariantList typeChoices READ typeChoices CONSTANT FINAL)
    Q_PROPERTY(TimedNotice *notice READ notice CONSTANT FINAL)

public:
    explicit MyWatchlistScreen(QObject *parent = nullptr);
    ~MyWatchlistScreen() override;

    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once: the screen opens (the local list, the sign-in, then the sync).
    void setServices(BrowseServices *services);
    [[nodiscard]] MyWatchlistItemsModel *items() { return &_shown; }
    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] bool hasError() const { return _hasError; }
    [[nodiscard]] QString errorMessage() const { return _errorMessage; }
    [[nodiscard]] bool syncing() const { return _syncing; }
    [[nodiscard]] QString contentSyncId() const { return _account.displayId.value_or(QString()); }
    [[nodiscard]] bool isContentSyncEnabled() const { return _account.playlistUser().has_value(); }
    [[nodiscard]] QString typeFilter() const { return _typeFilter; }
    [[nodiscard]] QVariantList typeChoices() const;
    [[nodiscard]] TimedNotice *notice() { return &_notice; }

    // A type chip: only what is shown changes.
    Q_INVOKABLE void changeType(const QString &type);
    // "Retry" after a failed read: the local list is read again.
    Q_INVOKABLE void retry() { _loadLocalWatchlist(); }
    // The bookmark of a card.
    Q_INVOKABLE void removeItem(int row);
    // A tap on a card: the content sources sheet (contentSourcesRequested) or where the title
    // streams (availabilityRequested).
    Q_INVOKABLE void tapItem(int row);
    // A long press on a card: where the title streams.
    Q_INVOKABLE void longPressItem(int row);

    QCoro::Task<void> _loadContentConfig();
    void _loadLocalWatchlist();
    QCoro::Task<void> _syncWithServer();
    QCoro::Task<void> _removeFromWatchlist(qint64 titleId);
    QCoro::Task<void> _showContentSources(LocalWatchlistItem item);
    void _showStreamingAvailability(const LocalWatchlistItem &item);

Q_SIGNALS:
    void servicesChanged();
    void stateChanged();
    void syncingChanged();
    void accountChanged();
    void typeFilterChanged();
    // A content sources sheet to show, loading already; it is deleted once it has closed.
    void contentSourcesRequested(ContentSourcesSheet *sheet);
    // "How to Watch" of a watchlist item is to open (the watchlist's variant); `tmdbId` is empty
    // when the item has none.
    void availabilityRequested(const QString &title, const QString &tmdbId, const QString &type);

private:
    void start(QCoro::Task<void> task);
    void showFiltered();
    void setSyncing(bool syncing);

    BrowseServices *_services = nullptr;
    std::unique_ptr<WatchlistApiService> _api;
    WatchlistAccount _account;
    QList<LocalWatchlistItem> _items;
    MyWatchlistItemsModel _shown;
    bool _loading = false;
    bool _hasError = false;
    QString _errorMessage;
    bool _syncing = false;
    QString _typeFilter = QStringLiteral("all");
    TimedNotice _notice;
};
