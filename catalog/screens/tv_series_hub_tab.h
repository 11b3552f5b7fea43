#pragma once

#include "catalog_banner_model.h"
#include "catalog_home.h"
#include "catalog_items_model.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CatalogApiService;
class CatalogBannerService;

// The "TV Series" tab of the series screen: a carousel of the latest series, the series with an
// episode airing soon and seven category rows. Each load asks for the nine lists at once.
class TvSeriesHubTab : public CatalogHome
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CatalogBannerModel *hero READ hero CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *airing READ airing CONSTANT FINAL)
    // The category rows in the order shown: {title, items (a CatalogItemsModel)}.
    Q_PROPERTY(QVariantList categoryRows READ categoryRows CONSTANT FINAL)

public:
    explicit TvSeriesHubTab(QObject *parent = nullptr);
    ~TvSeriesHubTab() override;

    [[nodiscard]] CatalogBannerModel *hero() { return &_hero; }
    [[nodiscard]] CatalogItemsModel *airing() { return &_airing; }
    [[nodiscard]] QVariantList categoryRows() const;
    [[nodiscard]] CatalogItemsModel *categoryRow(int index) { return _rows.at(index).get(); }
    // Opens the grid of a category row's "Show More" (gridRequested).
    Q_INVOKABLE void showMore(int row);

    QCoro::Task<void> load() override;

Q_SIGNALS:
    // `query` as catalogQueryMap gives it.
    void gridRequested(const QString &title, const QVariantMap &query);

protected:
    void makeClients(BrowseServices &services) override;

private:
    std::unique_ptr<CatalogApiService> _api;
    std::unique_ptr<CatalogBannerService> _banners;
    CatalogBannerModel _hero;
    CatalogItemsModel _airing;
    std::vector<std::unique_ptr<CatalogItemsModel>> _rows;
};
