#pragma once

#include "browse_services.h"
#include "catalog_api_service.h"
#include "catalog_feed_query.h"
#include "catalog_items_model.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// A full grid of one catalog feed that loads further pages as the user scrolls: the page of a
// "Show More" and a tab of the series screen. The view calls scrolledNearEnd() while the scroll
// position is within 240 pixels of the end. Every load carries a generation: an answer of a load
// that a newer first page (a refresh, another query) has replaced is dropped, so a further page
// in flight never lands in the new list. A further page that failed is asked for again by a
// scroll near the end only once a short back-off has passed, not by every scroll event.
class CatalogGridBody : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    // The feed: "series" or "movies", and the optional filters, 0 or empty meaning none.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY queryChanged FINAL)
    Q_PROPERTY(int category READ category WRITE setCategory NOTIFY queryChanged FINAL)
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY queryChanged FINAL)
    Q_PROPERTY(int language READ language WRITE setLanguage NOTIFY queryChanged FINAL)
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY queryChanged FINAL)
    Q_PROPERTY(int perPage READ perPage WRITE setPerPage NOTIFY queryChanged FINAL)
    // What a tap opens the titles as: "movie" or "series".
    Q_PROPERTY(QString contentType READ contentType WRITE setContentType NOTIFY contentTypeChanged FINAL)
    Q_PROPERTY(CatalogItemsModel *items READ items CONSTANT FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged FINAL)
    Q_PROPERTY(int page READ page NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString loginMessage READ loginMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged FINAL)

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // How long after a failed further page a scroll near the end asks for it again.
    static constexpr std::chrono::milliseconds retryBackoff{2000};

    explicit CatalogGridBody(QObject *parent = nullptr);
    ~CatalogGridBody() override;

    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once.
    void setServices(BrowseServices *services);

    [[nodiscard]] const CatalogFeedQuery &query() const { return _query; }
    // An equal query keeps what is loaded; another one loads its first page, once the grid has
    // loaded at all.
    void setQuery(const CatalogFeedQuery &query);
    [[nodiscard]] QString kind() const { return _query.kind; }
    void setKind(const QString &kind);
    [[nodiscard]] int category() const { return _query.category.value_or(0); }
    void setCategory(int category);
    [[nodiscard]] int year() const { return _query.year.value_or(0); }
    void setYear(int year);
    [[nodiscard]] int language() const { return _query.language.value_or(0); }
    void setLanguage(int language);
    [[nodiscard]] QString sort() const { return _query.sort.value_or(QString()); }
    void setSort(const QString &sort);
    [[nodiscard]] int perPage() const { return _query.perPage; }
    void setPerPage(int perPage);

    [[nodiscard]] QString contentType() const { return _contentType; }
    void setContentType(const QString &contentType);

    [[nodiscard]] CatalogItemsModel *items() { return &_items; }
    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] bool loadingMore() const { return _loadingMore; }
    [[nodiscard]] bool hasMore() const { return _hasMore; }
    [[nodiscard]] int page() const { return _page; }
    [[nodiscard]] QString loginMessage() const { return _loginMessage; }
    [[nodiscard]] QString error() const { return _error; }

    // Tests drive the back-off with a clock of their own.
    void setClock(Clock clock) { _now = std::move(clock); }

    // The first page, anew: when the grid is first shown, on a refresh and on "Retry".
    Q_INVOKABLE void loadInitial();
    // The next page, unless one is loading or the last page was short.
    Q_INVOKABLE void loadMore();
    // The view scrolled to within 240 pixels of the end.
    Q_INVOKABLE void scrolledNearEnd();

Q_SIGNALS:
    void servicesChanged();
    void queryChanged();
    void contentTypeChanged();
    void stateChanged();

private:
    QCoro::Task<void> _loadInitial(int generation);
    QCoro::Task<void> _loadMore(int generation);
    void changeQuery(const std::function<void(CatalogFeedQuery &)> &change);
    void failLoad(int generation, const QString &message);

    BrowseServices *_services = nullptr;
    std::unique_ptr<CatalogApiService> _api;
    CatalogFeedQuery _query;
    QString _contentType;
    CatalogItemsModel _items;
    Clock _now = [] { return std::chrono::steady_clock::now(); };

    bool _started = false;
    int _generation = 0;
    std::optional<QString> _user;
    bool _loading = true;
    bool _loadingMore = false;
    bool _hasMore = true;
    int _page = 1;
    QString _loginMessage;
    QString _error;
    std::optional<std::chrono::steady_clock::time_point> _moreFailedAt;
};
