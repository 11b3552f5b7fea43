#pragma once

#include "http_client.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

class CookielessNetwork;
class Settings;

// The outcome of a sign-in to the guide search.
struct EpgAuthResult
{
    bool success = false;
    QString displayId; // on success: the user name signed in with
    QString error;     // on failure: what to tell the user
};

// An answer of the guide search: the portal's JSON object as it came, or on failure an object
// with an empty list, "total" 0 and the "error" text.
struct EpgPortalAnswer
{
    QJsonObject object;
    bool sessionExpired = false; // the portal answered 401: the sign-in is gone

    // Whether the object has an "error" (the portal's own, or the client's on failure).
    [[nodiscard]] bool hasError() const;
    [[nodiscard]] QString error() const;
};

// getChannels(): the channel objects ("name", "tvg_id", "categories").
struct EpgChannelsResult : EpgPortalAnswer
{
    [[nodiscard]] QJsonArray channels() const;
};

// searchPrograms(): the programme objects found.
struct EpgSearchAnswer : EpgPortalAnswer
{
    [[nodiscard]] QJsonArray results() const;
};

// The client of the portal's programme-guide search under "{portalHttpsBase}/epgsearch2". It signs
// in with the portal user name and password and keeps the sign-in cookie the portal hands out (one
// name=value, sent as "Cookie" on every later request of this instance; instances share nothing).
// Every operation turns every outcome into a result and never throws. Requests may overlap; one
// sent before a sign-in completes goes without a cookie. The password goes into the sign-in form
// only: never into a log or an error text.
//
// The requests in flight end, cancelled, with the instance (what they need is held by the
// operations themselves).
class EpgApiService
{
public:
    // `network` must outlive the requests.
    EpgApiService(const Settings &settings, CookielessNetwork &network);
    ~EpgApiService();
    EpgApiService(const EpgApiService &) = delete;
    EpgApiService &operator=(const EpgApiService &) = delete;

    QCoro::Task<EpgAuthResult> authenticate(QString username, QString password);
    QCoro::Task<EpgChannelsResult> getChannels();
    // The categories of all channels, trimmed, each once, with "All Categories", sorted by code
    // units; just "All Categories" when the channels cannot be listed.
    QCoro::Task<QStringList> getCategories();
    // The first page (50) of the programmes found. Empty texts, "All Channels" and
    // "All Categories" leave their filter out; dates read "YYYY-MM-DD".
    QCoro::Task<EpgSearchAnswer> searchPrograms(QString category, QString channel, QString endDate, QString query,
                                                QString startDate);

private:
    struct Session
    {
        QString cookie; // name=value; empty before a sign-in
    };

    // A client for the next request, with the cookie as it is now.
    [[nodiscard]] HttpClient _client() const;

    HttpClient::Options _options;
    CookielessNetwork *_network;
    std::shared_ptr<Session> _session;
    std::shared_ptr<HttpCancelHandle> _cancel = std::make_shared<HttpCancelHandle>();
};
