#pragma once

#include "catalog_banner_model.h"
#include "catalog_items_model.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class BrowseServices;
class CatalogApiService;
class CatalogBannerService;

// The "TV Series" tab of the series screen: a carousel of the latest series, the series with an
// episode airing soon and seven category rows. Without a portal sign-in it only says how to get
// one. Each load asks for the nine lists at once and shows them together when all have answered;
// a load started later makes the answers of an earlier one void.
class TvSeriesHubTab : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(CatalogBannerModel *hero READ hero CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *airing READ airing CONSTANT FINAL)
    // The category rows in the order shown: {title, items (a CatalogItemsModel)}.
    Q_PROPERTY(QVariantList categoryRows READ categoryRows CONSTANT FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(QString loginMessage READ loginMessage NOTIFY messagesChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY messagesChanged FINAL)

public:
    explicit TvSeriesHubTab(QObject *parent = nullptr);
    ~TvSeriesHubTab() override;

    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once; the first load starts.
    void setServices(BrowseServices *services);

    [[nodiscard]] CatalogBannerModel *hero() { return &_hero; }
    [[nodiscard]] CatalogItemsModel *airing() { return &_airing; }
    [[nodiscard]] QVariantList categoryRows() const;
    [[nodiscard]] CatalogItemsModel *categoryRow(int index) { return _rows.at(index).get(); }
    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] QString loginMessage() const { return _loginMessage; }
    [[nodiscard]] QString errorMessage() const { return _errorMessage; }

    // Loads every list again (pull to refresh).
    Q_INVOKABLE void refresh();
    // Opens the grid of a category row's "Show More" (gridRequested).
    Q_INVOKABLE void showMore(int row);

    QCoro::Task<void> load();

Q_SIGNALS:
    void servicesChanged();
    void loadingChanged();
    void messagesChanged();
    // `query` as catalogQueryMap gives it.
    void gridRequested(const QString &title, const QVariantMap &query);

private:
    void setLoading(bool loading);
    void setMessages(const QString &login, const QString &error);

    BrowseServices *_services = nullptr;
    std::unique_ptr<CatalogApiService> _api;
    std::unique_ptr<CatalogBannerService> _banners;
    CatalogBannerModel _hero;
    CatalogItemsModel _airing;
    std::vector<std::unique_ptr<CatalogItemsModel>> _rows;
    bool _loading = true;
    QString _loginMessage;
    QString _errorMessage;
    quint64 _generation = 0;
};
