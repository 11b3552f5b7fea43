#pragma once

#include "http_client.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class Settings;

// The outcome of one request of the watchlist API. `titles` is there on success of the four
// reading operations (and, empty, on failure of all but getUserWatchlist); `page` on success of
// listTitles and searchTitles; `message` (and for a removal `deleted`) on success of add and
// remove; `error` whenever `success` is false.
struct WatchlistResult
{
    bool success = false;
    std::optional<QJsonArray> titles;
    std::optional<int> page;
    QString message;
    QJsonValue deleted;
    QString error;
};

// How long the watchlist API may take to connect, and to send the next bytes once connected.
struct WatchlistApiTimeouts
{
    std::chrono::milliseconds connect{30'000};
    std::chrono::milliseconds receive{30'000};
};

// The client of the portal's watchlist API ("{portalHttpsBase}/kodi/watchlistapi/api.php"): the
// catalogue of titles, its search, the latest releases and the user's watchlist on the portal
// (the portal's "library"). The portal names a user by user name alone; nothing else is sent.
// Every outcome becomes a WatchlistResult; nothing is thrown. Requests may overlap; those in
// flight end, cancelled, with the instance.
class WatchlistApiService
{
public:
    using Timeouts = WatchlistApiTimeouts;

    // `network` must outlive the requests.
    WatchlistApiService(const Settings &settings, QNetworkAccessManager &network, Timeouts timeouts = {});
    ~WatchlistApiService();
    WatchlistApiService(const WatchlistApiService &) = delete;
    WatchlistApiService &operator=(const WatchlistApiService &) = delete;

    // Empty (or absent) texts and an absent year add no filter; the language is sent lower-cased
    // and trimmed.
    QCoro::Task<WatchlistResult> listTitles(QString language, int page, QString type, std::optional<int> year);
    QCoro::Task<WatchlistResult> searchTitles(QString language, int page, QString query, QString type,
                                              std::optional<int> year);
    QCoro::Task<WatchlistResult> getLatestReleases();
    // Always the first page; an empty type asks for every type.
    QCoro::Task<WatchlistResult> getUserWatchlist(QString username, QString type = {});
    QCoro::Task<WatchlistResult> addToWatchlist(qint64 titleId, QString username);
    QCoro::Task<WatchlistResult> removeFromWatchlist(qint64 titleId, QString username);

private:
    HttpClient _client;
    std::shared_ptr<HttpCancelHandle> _cancel = std::make_shared<HttpCancelHandle>();
};
