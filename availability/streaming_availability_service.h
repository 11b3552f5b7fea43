#pragma once

#include "http_client.h"
#include "show_streaming_info.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class Settings;

// How long each remote party may take to connect, and to send the next bytes once connected.
struct StreamingAvailabilityTimeouts
{
    std::chrono::milliseconds connect{15'000};
    std::chrono::milliseconds receive{15'000};
};

// Where a title can be watched: its title from TMDB by its TMDB id, the Streaming Availability
// search by that title (the offers of every country come with the answer), and a trailer from
// TMDB when the answer has none. The API key and the access token go into request headers only,
// never into a log line or a result. Requests in flight end, cancelled, with the instance.
class StreamingAvailabilityService
{
public:
    using Timeouts = StreamingAvailabilityTimeouts;

    // `network` must outlive the requests.
    StreamingAvailabilityService(const Settings &settings, QNetworkAccessManager &network, Timeouts timeouts = {});
    ~StreamingAvailabilityService();
    StreamingAvailabilityService(const StreamingAvailabilityService &) = delete;
    StreamingAvailabilityService &operator=(const StreamingAvailabilityService &) = delete;

    // `type` "series" (any case) asks for a series, anything else for a film. Nothing, never an
    // error, when the title or the show cannot be found; nothing without a request when the TMDB
    // id is not a number (it goes into the path of a request that carries the access token).
    QCoro::Task<std::optional<ShowStreamingInfo>> getShowByTmdbId(QString tmdbId, QString type);

private:
    QCoro::Task<std::optional<QString>> _getTitleFromTmdb(QString path);
    QCoro::Task<std::optional<QString>> _fetchTrailerFromTmdb(QString tmdbId, QString type);

    HttpClient _availability;
    HttpClient _tmdb;
    std::shared_ptr<HttpCancelHandle> _cancel = std::make_shared<HttpCancelHandle>();
};
