#pragma once

#include "catalog_items_model.h"
#include "catalog_stars_model.h"
#include "movies_filter_bar.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class BrowseServices;
class CatalogApiService;
class CatalogBannerService;
class CatalogStarsService;

// The catalog's movie home: rows of the newest banner movies, the recently added, this year's,
// last year's and true-4K movies, and popular actors, under the filter bar. Without a portal
// sign-in it only says how to get one. Each load asks for the six rows at once and shows them
// together when all have answered; a load started later makes the answers of an earlier one void.
class MoviesScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(MoviesFilterBar *filterBar READ filterBar CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *justIn READ justIn CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *recentlyAdded READ recentlyAdded CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *currentYear READ currentYear CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *previousYear READ previousYear CONSTANT FINAL)
    Q_PROPERTY(CatalogItemsModel *true4k READ true4k CONSTANT FINAL)
    Q_PROPERTY(CatalogStarsModel *actors READ actors CONSTANT FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(QString loginMessage READ loginMessage NOTIFY messagesChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY messagesChanged FINAL)

public:
    // The rows that have a "Show More" grid, in the order shown.
    enum Row { RecentlyAddedRow, CurrentYearRow, PreviousYearRow, True4kRow };
    Q_ENUM(Row)

    explicit MoviesScreen(QObject *parent = nullptr);
    MoviesScreen(MoviesFilterBar::Today today, QObject *parent = nullptr);
    ~MoviesScreen() override;

    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once; the first load starts.
    void setServices(BrowseServices *services);

    [[nodiscard]] MoviesFilterBar *filterBar() { return &_filterBar; }
    [[nodiscard]] CatalogItemsModel *justIn() { return &_justIn; }
    [[nodiscard]] CatalogItemsModel *recentlyAdded() { return &_recentlyAdded; }
    [[nodiscard]] CatalogItemsModel *currentYear() { return &_currentYear; }
    [[nodiscard]] CatalogItemsModel *previousYear() { return &_previousYear; }
    [[nodiscard]] CatalogItemsModel *true4k() { return &_true4k; }
    [[nodiscard]] CatalogStarsModel *actors() { return &_actors; }
    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] QString loginMessage() const { return _loginMessage; }
    [[nodiscard]] QString errorMessage() const { return _errorMessage; }

    // Loads every row again (pull to refresh).
    Q_INVOKABLE void refresh();
    // Opens the grid of a row's "Show More" (gridRequested).
    Q_INVOKABLE void showMore(int row);
    // Opens the movies of the actor of a row of `actors` (actorRequested).
    Q_INVOKABLE void openActor(int row);

    QCoro::Task<void> load();

Q_SIGNALS:
    void servicesChanged();
    void loadingChanged();
    void messagesChanged();
    // `query` as catalogQueryMap gives it.
    void gridRequested(const QString &title, const QVariantMap &query);
    void starsRequested(const QString &gender);
    void actorRequested(const QString &name);

private:
    void setLoading(bool loading);
    void setMessages(const QString &login, const QString &error);

    MoviesFilterBar::Today _today;
    BrowseServices *_services = nullptr;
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
    bool _loading = true;
    QString _loginMessage;
    QString _errorMessage;
    quint64 _generation = 0;
};
