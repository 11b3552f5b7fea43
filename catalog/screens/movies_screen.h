#pragma once

#include "catalog_home.h"
#include "catalog_items_model.h"
#include "catalog_stars_model.h"
#include "movies_filter_bar.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

class CatalogApiService;
class CatalogBannerService;
class CatalogStarsService;

// The catalog's movie home: rows of the newest banner movies, the recently added, this year's,
// last year's and true-4K movies, and popular actors, under the filter bar. Each load asks for the
// six rows at once.
class MoviesScreen : public CatalogHome
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoviesFilterBar *filterBar READ filterBar CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *justIn READ justIn CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *recentlyAdded READ recentlyAdded CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *currentYear READ currentYear CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *previousYear READ previousYear CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *true4k READ true4k CONSTANT FINAL)
    Q_PROPERTY(CatalogStarsModel *actors READ actors CONSTANT FINAL)

public:
    // The rows that have a "Show More" grid, in the order shown.
    enum Row { RecentlyAddedRow, CurrentYearRow, PreviousYearRow, True4kRow };
    Q_ENUM(Row)

    explicit MoviesScreen(QObject *parent = nullptr);
    MoviesScreen(MoviesFilterBar::Today today, QObject *parent = nullptr);
    ~MoviesScreen() override;

    [[nodiscard]] MoviesFilterBar *filterBar() { return &_filterBar; }
    [[nodiscard]] CatalogItemsModel *justIn() { return &_justIn; }
    [[nodiscard]] CatalogItemsModel *recentlyAdded() { return &_recentlyAdded; }
    [[nodiscard]] CatalogItemsModel *currentYear() { return &_currentYear; }
    [[nodiscard]] CatalogItemsModel *previousYear() { return &_previousYear; }
    [[nodiscard]] CatalogItemsModel *true4k() { return &_true4k; }
    [[nodiscard]] CatalogStarsModel *actors() { return &_actors; }
    // Opens the grid of a row's "Show More" (gridRequested).
    Q_INVOKABLE void showMore(int row);
    // Opens the movies of the actor of a row of `actors` (actorRequested).
    Q_INVOKABLE void openActor(int row);

    QCoro::Task<void> load() override;

Q_SIGNALS:
    // `query` as catalogQueryMap gives it.
    void gridRequested(const QString &title, const QVariantMap &query);
    void starsRequested(const QString &gender);
    void actorRequested(const QString &name);

protected:
    void makeClients(BrowseServices &services) override;

private:
    MoviesFilterBar::Today _today;
    std::unique_ptr<CatalogApiService> _api;
    std::unique_ptr<CatalogBannerService> _banners;
    std::unique_ptr<CatalogStarsService> _stars;
    MoviesFilterBar _filterBar;
    CatalogItemsModel _justIn;
    CatalogItemsModel _recentlyAdded;
    CatalogItemsModel _currentYear;
    CatalogItemsModel _previousYear;
    CatalogItemsModel _true4k;
    CatalogStarsModel _actors;
};
