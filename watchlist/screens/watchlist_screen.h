#pragma once

#include "browse_services.h"
#include "timed_notice.h"
#include "watchlist_account.h"
#include "watchlist_titles_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class WatchlistApiService;
struct WatchlistResult;

// The drawer's "Search": the portal's catalogue of titles, searched as the user types (400 ms
// after the last key) and filtered by type, language and year, 15 titles to a page with the next
// page asked for near the end of the list; the latest releases above it; and the watchlist mark of
// each title. Adding and removing change this device's watchlist first, then the portal's (when a
// sign-in and a saved playlist are there). Each load is of one generation: answers of a search or
// filter that has since changed are dropped.
class WatchlistScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowseServices *services READ services WRITE setServices NOTIFY servicesChanged REQUIRED FINAL)
    Q_PROPERTY(WatchlistTitlesModel *titles READ titles CONSTANT FINAL)
    Q_PROPERTY(WatchlistTitlesModel *latestReleases READ latestReleases CONSTANT FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged FINAL)
    Q_PROPERTY(int page READ page NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool latestLoading READ latestLoading NOTIFY latestChanged FINAL)
    Q_PROPERTY(QString latestError READ latestError NOTIFY latestChanged FINAL)
    Q_PROPERTY(bool hasLatestError READ hasLatestError NOTIFY latestChanged FINAL)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY filtersChanged FINAL)
    Q_PROPERTY(QString typeFilter READ typeFilter NOTIFY filtersChanged FINAL)
    // The language value in force; empty: "All Languages".
    Q_PROPERTY(QString language READ language NOTIFY filtersChanged FINAL)
    // The year in force; 0: "All Years".
    Q_PROPERTY(int year READ year NOTIFY filtersChanged FINAL)
    // [{ label, value }] of the type chips and of the language choices; the years offered.
    Q_PROPERTY(QVariantList typeChoices READ typeChoices CONSTANT FINAL)
    Q_PROPERTY(QVariantList languageChoices READ languageChoices CONSTANT FINAL)
    Q_PROPERTY(QVariantList yearChoices READ yearChoices CONSTANT FINAL)
    Q_PROPERTY(TimedNotice *notice READ notice CONSTANT FINAL)

public:
    static constexpr int pageSize = 15;
    static constexpr int searchDelayMs = 400;
    // How near the end of the list (in pixels) the next page is asked for.
    static constexpr double loadMoreThreshold = 200;

    explicit WatchlistScreen(QObject *parent = nullptr);
    ~WatchlistScreen() override;

    [[nodiscard]] BrowseServices *services() const { return _services; }
    // Set once: the screen opens (sign-in, watchlist marks, first page and latest releases).
    void setServices(BrowseServices *services);
    [[nodiscard]] WatchlistTitlesModel *titles() { return &_titles; }
    [[nodiscard]] WatchlistTitlesModel *latestReleases() { return &_latest; }
    [[nodiscard]] bool loading() const { return _loading; }
    [[nodiscard]] bool loadingMore() const { return _loadingMore; }
    [[nodiscard]] bool hasError() const { return _hasError; }
    [[nodiscard]] QString errorMessage() const { return _errorMessage; }
    [[nodiscard]] bool hasMore() const { return _hasMore; }
    [[nodiscard]] int page() const { return _page; }
    [[nodiscard]] bool latestLoading() const { return _latestLoading; }
    [[nodiscard]] QString latestError() const { return _latestError.value_or(QString()); }
    [[nodiscard]] bool hasLatestError() const { return _latestError.has_value(); }
    [[nodiscard]] QString searchQuery() const { return _searchQuery; }
    [[nodiscard]] QString typeFilter() const { return _typeFilter; }
    [[nodiscard]] QString language() const { return _language; }
    [[nodiscard]] int year() const { return _year.value_or(0); }
    [[nodiscard]] QVariantList typeChoices() const;
    [[nodiscard]] QVariantList languageChoices() const;
    [[nodiscard]] QVariantList yearChoices() const;
    [[nodiscard]] TimedNotice *notice() { return &_notice; }
    // The portal user name the screen acts for; none without a sign-in and a saved playlist.
    [[nodiscard]] std::optional<QString> userName() const { return _account.playlistUser(); }

    // The search field changed: the search runs 400 ms after the last change, with that text.
    Q_INVOKABLE void searchTextChanged(const QString &text);
    // The field's clear button: the search runs at once with no text.
    Q_INVOKABLE void clearSearch();
    // "all", "movie" or "series"; a chip acts only when it becomes selected.
    Q_INVOKABLE void changeType(const QString &type);
    // Empty: all languages.
    Q_INVOKABLE void changeLanguage(const QString &language);
    // 0: all years.
    Q_INVOKABLE void changeYear(int year);
    // The first page again, from an empty list ("Retry").
    Q_INVOKABLE void retry();
    Q_INVOKABLE void refreshLatestReleases();
    // The list has scrolled to `offset` of at most `maxExtent`.
    Q_INVOKABLE void scrolled(double offset, double maxExtent);
    // The bookmark (or badge) of a title in the list or in the latest-releases strip.
    Q_INVOKABLE void toggleWatchlist(bool fromLatest, int row);
    // What a tap on a title opens: { opens, title, localId, tmdbId, type }. `opens` is false when
    // nothing happens (no sign-in with a playlist and no TMDB id).
    Q_INVOKABLE QVariantMap titleAction(bool fromLatest, int row) const;

    QCoro::Task<void> open();
    QCoro::Task<void> _loadTitles(bool refresh);
    QCoro::Task<void> _loadMoreTitles();
    QCoro::Task<void> _loadLatestReleases();
    QCoro::Task<void> _addToWatchlist(QJsonObject record);
    QCoro::Task<void> _removeFromWatchlist(QJsonObject record);

Q_SIGNALS:
    void servicesChanged();
    void stateChanged();
    void latestChanged();
    void filtersChanged();

private:
    QCoro::Task<WatchlistResult> requestPage(int page);
    void _performSearch(const QString &text);
    void reloadFromFirstPage();
    void refreshLocalIds();
    void start(QCoro::Task<void> task);

    BrowseServices *_services = nullptr;
    std::unique_ptr<WatchlistApiService> _api;
    WatchlistTitlesModel _titles;
    WatchlistTitlesModel _latest;
    WatchlistAccount _account;
    QSet<qint64> _localIds;
    bool _loading = false;
    bool _loadingMore = false;
    bool _hasError = false;
    QString _errorMessage;
    int _page = 1;
    bool _hasMore = true;
    bool _latestLoading = true;
    std::optional<QString> _latestError;
    QString _searchQuery;
    QString _typeFilter = QStringLiteral("all");
    QString _language;
    std::optional<int> _year;
    QTimer _debounce;
    QString _pendingSearch;
    // Every first-page load starts a generation; answers of an earlier one are dropped.
    quint64 _generation = 0;
    quint64 _latestGeneration = 0;
    TimedNotice _notice;
};
