#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

class QNetworkAccessManager;

#include <chrono>
#include <memory>

// Cancels the requests in flight that were given it, and every later one; a handle may be made
// before the requests start. A screen holds one for all its transfers and cancels it when it
// closes.
class HttpCancelHandle
{
public:
    void cancel();
    [[nodiscard]] bool isCancelled() const { return _cancelled; }

private:
    friend class HttpClient;
    bool _cancelled = false;
    QList<QPointer<QNetworkReply>> _replies;
};

struct HttpResponse
{
    enum class Failure { None, Network, ConnectTimeout, ReceiveTimeout, Cancelled };

    Failure failure = Failure::None;
    QString errorString; // the transport's message when failure != None
    int statusCode = 0;  // 0 when no response arrived
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray body;
    // Set by HttpClient::getLarge when `body` is a view of the transfer's own buffer, which is the
    // response's alone (its holder may rewrite it): whoever keeps the body beyond the response
    // keeps this too.
    std::shared_ptr<char> bodyBuffer;

    [[nodiscard]] bool transportOk() const { return failure == Failure::None; }
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
    // What went wrong with a request that got no usable answer, for the end of an error text: the
    // transport's own words with any address in them redacted, or "the server answered {status}".
    [[nodiscard]] QString failureDescription() const;
};

// One remote party: a base URL, default headers, time-outs and a redirect policy. Every later
// client (portal, catalog, guide, downloads) is built on it.
class HttpClient
{
public:
    struct Options
    {
        QUrl baseUrl; // relative paths are resolved against it; empty: every path is absolute
        QList<QPair<QByteArray, QByteArray>> headers;
        std::chrono::milliseconds connectTimeout{0}; // until the request is on the wire; 0: none
        std::chrono::milliseconds receiveTimeout{0}; // longest silence of the server after that; 0: none
        bool followRedirects = true;
    };

    // Requests go through `network`, which must outlive the client.
    explicit HttpClient(QNetworkAccessManager &network);
    HttpClient(QNetworkAccessManager &network, Options options);

    [[nodiscard]] QUrl resolve(const QString &pathOrUrl, const QUrlQuery &query = {}) const;

    QCoro::Task<HttpResponse> get(QString pathOrUrl, QUrlQuery query = {},
                                  std::shared_ptr<HttpCancelHandle> cancel = {}) const;
    // A GET for a large body (a playlist): a body of announced length is received into one buffer
    // of that length and handed over as it is, without a copy into a second one (see bodyBuffer).
    QCoro::Task<HttpResponse> getLarge(QString pathOrUrl, std::shared_ptr<HttpCancelHandle> cancel = {}) const;
    QCoro::Task<HttpResponse> head(QString pathOrUrl, QUrlQuery query = {},
                                   std::shared_ptr<HttpCancelHandle> cancel = {}) const;
    QCoro::Task<HttpResponse> post(QString pathOrUrl, QByteArray body, QByteArray contentType,
                                   QUrlQuery query = {}, std::shared_ptr<HttpCancelHandle> cancel = {}) const;

private:
    enum class Verb { Get, GetLarge, Head, Post };
    QCoro::Task<HttpResponse> send(Verb verb, QUrl url, QByteArray body, QByteArray contentType,
                                   std::shared_ptr<HttpCancelHandle> cancel) const;

    QNetworkAccessManager *_network;
    Options _options;
};
