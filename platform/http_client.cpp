#include "http_client.h"

#include "page_memory.h"
#include "redacted_url.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Connection, TLS and proxy failures, as opposed to an HTTP status the server answered with.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// The largest body taken whole into a buffer of its announced length: bigger announcements are
// received in pieces, so a server cannot make the player set aside any amount it names.
constexpr qint64 largestSingleBuffer = qint64(1) << 30;

// Qt's zero-copy download buffer of the reply (asked for by MaximumDownloadBufferSizeAttribute),
// if it made one.
QSharedPointer<char> downloadBuffer(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::DownloadBufferAttribute).value<QSharedPointer<char>>();
}

// A buffer of the announced length is set aside as the answer's headers arrive, before its first
// byte is written: it is advised as huge pages, which halves the transfer on a virtual machine.
void adviseDownloadBuffer(QNetworkReply &reply)
{
    const QSharedPointer<char> buffer = downloadBuffer(reply);
    const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (buffer && length > 0)
        PageMemory::adviseHugePages(buffer.data(), std::size_t(length));
}

// The body of a finished reply. Where Qt received it into one buffer of the announced length, the
// body is a view of that buffer, which response.bodyBuffer keeps: on a large body a copy costs as much as
// the transfer did (every page of the copy is touched for the first time).
void takeBody(QNetworkReply &reply, HttpResponse &response)
{
    const QSharedPointer<char> buffer = downloadBuffer(reply);
    if (!buffer) {
        response.body = reply.readAll();
        return;
    }
    response.body = QByteArray::fromRawData(buffer.data(), reply.bytesAvailable());
    response.bodyBuffer = std::shared_ptr<char>(buffer.data(), [buffer](char *) {});
}

} // namespace

void HttpCancelHandle::cancel()
{
    _cancelled = true;
    for (const QPointer<QNetworkReply> &reply : std::exchange(_replies, {})) {
        if (reply)
            reply->abort();
    }
}

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QString HttpResponse::failureDescription() const
{
    if (!transportOk())
        return RedactedUrl::inText(errorString);
    return QStringLiteral("the server answered %1").arg(statusCode);
}

HttpClient::HttpClient(QNetworkAccessManager &network)
    : HttpClient(network, Options())
{
}

HttpClient::HttpClient(QNetworkAccessManager &network, Options options)
    : _network(&network)
    , _options(std::move(options))
{
}

QUrl HttpClient::resolve(const QString &pathOrUrl, const QUrlQuery &query) const
{
    QUrl url = _options.baseUrl.isEmpty() ? QUrl(pathOrUrl) : _options.baseUrl.resolved(QUrl(pathOrUrl));
    if (!query.isEmpty()) {
        // Servers read "+" as a blank; the callers' values never mean one by it.
        url.setQuery(query.query(QUrl::FullyEncoded).replace(u'+', u"%2B"_s), QUrl::StrictMode);
    }
    return url;
}

QCoro::Task<HttpResponse> HttpClient::get(QString pathOrUrl, QUrlQuery query,
                                          std::shared_ptr<HttpCancelHandle> cancel) const
{
    co_return co_await send(Verb::Get, resolve(pathOrUrl, query), {}, {}, std::move(cancel));
}

QCoro::Task<HttpResponse> HttpClient::getLarge(QString pathOrUrl, std::shared_ptr<HttpCancelHandle> cancel) const
{
    co_return co_await send(Verb::GetLarge, resolve(pathOrUrl), {}, {}, std::move(cancel));
}

QCoro::Task<HttpResponse> HttpClient::head(QString pathOrUrl, QUrlQuery query,
                                           std::shared_ptr<HttpCancelHandle> cancel) const
{
    co_return co_await send(Verb::Head, resolve(pathOrUrl, query), {}, {}, std::move(cancel));
}

QCoro::Task<HttpResponse> HttpClient::post(QString pathOrUrl, QByteArray body, QByteArray contentType,
                                           QUrlQuery query, std::shared_ptr<HttpCancelHandle> cancel) const
{
    co_return co_await send(Verb::Post, resolve(pathOrUrl, query), std::move(body), std::move(contentType),
                            std::move(cancel));
}

QCoro::Task<HttpResponse> HttpClient::send(Verb verb, QUrl url, QByteArray body, QByteArray contentType,
                                           std::shared_ptr<HttpCancelHandle> cancel) const
{
    HttpResponse response;
    if (cancel && cancel->isCancelled()) {
        response.failure = HttpResponse::Failure::Cancelled;
        response.errorString = u"Request cancelled"_s;
        co_return response;
    }

    QNetworkRequest request(url);
    for (const auto &[name, value] : _options.headers)
        request.setRawHeader(name, value);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!_options.followRedirects)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (verb == Verb::GetLarge)
        request.setAttribute(QNetworkRequest::MaximumDownloadBufferSizeAttribute, largestSingleBuffer);

    QNetworkReply *reply = verb == Verb::Get || verb == Verb::GetLarge ? _network->get(request)
                         : verb == Verb::Head ? _network->head(request)
                                              : _network->post(request, body);
    if (cancel) {
        cancel->_replies.removeIf([](const QPointer<QNetworkReply> &earlier) { return earlier.isNull(); });
        cancel->_replies.append(reply);
    }

    // Time-outs: the connect timer runs until the request is written; from then on the receive
    // timer is restarted by every sign of life of the server.
    HttpResponse::Failure timedOut = HttpResponse::Failure::None;
    QTimer connectTimer;
    QTimer receiveTimer;
    // The reply outlives this call (it is deleted later) and may still send a signal, or have a
    // call queued, after the answer is returned: every handler that reads this call's state is
    // tied to this object, whose end cuts those connections and drops what is queued for them.
    QObject callState;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    const auto abortWith = [&](HttpResponse::Failure failure) {
        timedOut = failure;
        reply->abort();
    };
    QObject::connect(&connectTimer, &QTimer::timeout, &callState, [&] { abortWith(HttpResponse::Failure::ConnectTimeout); });
    QObject::connect(&receiveTimer, &QTimer::timeout, &callState, [&] { abortWith(HttpResponse::Failure::ReceiveTimeout); });
    const auto startReceiveTimer = [&] {
        connectTimer.stop();
        if (_options.receiveTimeout.count() > 0)
            receiveTimer.start(_options.receiveTimeout);
    };
    QObject::connect(reply, &QNetworkReply::requestSent, &callState, startReceiveTimer);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &callState, startReceiveTimer);
    if (verb == Verb::GetLarge)
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] { adviseDownloadBuffer(*reply); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &callState, startReceiveTimer);
    if (_options.connectTimeout.count() > 0)
        connectTimer.start(_options.connectTimeout);

    co_await reply;
    connectTimer.stop();
    receiveTimer.stop();

    response.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.headers = reply->rawHeaderPairs();
    if (timedOut != HttpResponse::Failure::None) {
        response.failure = timedOut;
        response.errorString = timedOut == HttpResponse::Failure::ConnectTimeout
            ? u"Connection to %1 timed out"_s.arg(url.host())
            : u"No data received from %1 in time"_s.arg(url.host());
    } else if (cancel && cancel->isCancelled()) {
        response.failure = HttpResponse::Failure::Cancelled;
        response.errorString = u"Request cancelled"_s;
    } else if (isTransportError(reply->error()) || (reply->error() != QNetworkReply::NoError && response.statusCode == 0)) {
        // Also when a status line arrived and the transfer broke afterwards (a truncated body).
        response.failure = HttpResponse::Failure::Network;
        response.errorString = reply->errorString();
    }
    // An aborted reply is closed: it has nothing more to read.
    if (reply->isOpen())
        takeBody(*reply, response);
    reply->deleteLater();
    co_return response;
}
