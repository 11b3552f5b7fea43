#include "http_connection.h"

#include "stall_switch.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <utility>

namespace DemoPortalDetail {

namespace {

constexpr qsizetype maxHeadSize = 64 * 1024;
constexpr qint64 bodyChunkSize = 64 * 1024;
constexpr qint64 maxFormSize = 64 * 1024; // of a POST body, which is held in memory
constexpr qint64 writeHighWaterMark = 512 * 1024; // stop queueing body data above this
constexpr int idleTimeoutMs = 30'000;
constexpr int stallTimeoutMs = 60'000;
constexpr int throttleTickMs = 100; // short enough that a rate-limited body still flows evenly

// Where the head of the buffered request ends: the index just past its blank line, or -1.
// Accepts bare LF line ends as well as CR LF.
qsizetype headEnd(const QByteArray &buffer)
{
    const qsizetype crlf = buffer.indexOf("\r\n\r\n");
    const qsizetype lf = buffer.indexOf("\n\n");
    if (crlf < 0 && lf < 0)
        return -1;
    if (lf < 0 || (crlf >= 0 && crlf < lf))
        return crlf + 4;
    return lf + 2;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, Handler handler, QObject *parent)
    : QObject(parent)
    , _socket(socket)
    , _handler(std::move(handler))
{
    _socket->setParent(this);
    _idleTimer.setSingleShot(true);
    _idleTimer.setInterval(idleTimeoutMs);
    _stallTimer.setSingleShot(true);
    _stallTimer.setInterval(stallTimeoutMs);
    _throttleTimer.setInterval(throttleTickMs);
    _throttleTimer.setTimerType(Qt::PreciseTimer);

    connect(_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::onBytesWritten);
    if (auto *tls = qobject_cast<QSslSocket *>(_socket)) {
        _tlsSocket = tls;
        connect(tls, &QSslSocket::encryptedBytesWritten, this, &HttpConnection::onBytesWritten);
    }
    connect(_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(&_idleTimer, &QTimer::timeout, this, &HttpConnection::closeWhenWritten);
    connect(&_stallTimer, &QTimer::timeout, this, &HttpConnection::closeWhenWritten);
    connect(&_throttleTimer, &QTimer::timeout, this, &HttpConnection::continueStreamedBody);

    _idleTimer.start();
    // Data may have arrived before the socket was handed over (a TLS socket after its handshake).
    if (_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::onReadyRead, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::onReadyRead()
{
    if (_state == State::Closing) {
        _socket->readAll(); // nothing more will be answered
        return;
    }
    _buffer += _socket->readAll();
    if (_state == State::ReadingRequest)
        handleBufferedRequests();
}

void HttpConnection::onBytesWritten()
{
    continueStreamedBody();
}

void HttpConnection::continueStreamedBody()
{
    if (_state != State::SendingBody)
        return;
    writeBodyChunks();
    if (_state == State::ReadingRequest)
        handleBufferedRequests();
}

void HttpConnection::handleBufferedRequests()
{
    _idleTimer.start();
    while (_state == State::ReadingRequest && handleOneRequest()) {
    }
}

bool HttpConnection::handleOneRequest()
{
    if (_requestBodyToSkip > 0) {
        const qint64 skipped = std::min<qint64>(_requestBodyToSkip, _buffer.size());
        _buffer.remove(0, skipped);
        _requestBodyToSkip -= skipped;
        if (_requestBodyToSkip > 0)
            return false;
    }
    // Empty lines before a request line are to be ignored.
    qsizetype leading = 0;
    while (leading < _buffer.size() && (_buffer[leading] == '\r' || _buffer[leading] == '\n'))
        ++leading;
    _buffer.remove(0, leading);

    const qsizetype end = headEnd(_buffer);
    if (end < 0) {
        if (_buffer.size() > maxHeadSize)
            sendError(431);
        return false;
    }
    const QByteArray head = _buffer.first(end).trimmed();

    int errorStatus = 400;
    std::optional<HttpRequest> request = HttpRequest::parseHead(head, &errorStatus);
    if (!request) {
        sendError(errorStatus);
        return false;
    }
    if (request->hasHeader("transfer-encoding")) {
        sendError(501); // request bodies are never needed here; chunked ones are not read
        return false;
    }
    qint64 bodyLength = 0;
    if (request->hasHeader("content-length")) {
        bool ok = false;
        bodyLength = request->header("content-length").toLongLong(&ok);
        if (!ok || bodyLength < 0) {
            sendError(400);
            return false;
        }
    }
    if (request->method() == "POST") {
        // A small form (a sign-in) is read whole before it is answered; other bodies are skipped.
        if (bodyLength > maxFormSize) {
            sendError(413);
            return false;
        }
        if (_buffer.size() < end + bodyLength)
            return false; // the head is read again with the rest of the form
        request->setBody(_buffer.sliced(end, bodyLength));
        _buffer.remove(0, end + bodyLength);
    } else {
        _buffer.remove(0, end);
        _requestBodyToSkip = bodyLength;
    }

    answer(*request);
    return true;
}

void HttpConnection::answer(const HttpRequest &request)
{
    // The router answers a POST where it takes a form, and 405 elsewhere.
    const bool known = request.method() == "GET" || request.isHead() || request.method() == "POST";
    HttpResponse response = known ? _handler(request) : HttpResponse::text(405);
    if (!known)
        response.addHeader("Allow", "GET, HEAD");
    if (response.isHeld()) {
        hold(request, response.heldBy());
        return;
    }
    send(response, request.isHead(), request.wantsKeepAlive());
}

void HttpConnection::hold(const HttpRequest &request, const StallSwitch *stall)
{
    // No idle or stall timeout: the request waits as long as the switch is on or the client stays.
    _state = State::Held;
    _idleTimer.stop();
    if (!stall)
        return; // never answered
    _heldRequest = request;
    // Queued: the switch turns off while the router answers another connection's request.
    connect(stall, &StallSwitch::turnedOff, this, &HttpConnection::answerHeldRequest,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void HttpConnection::answerHeldRequest()
{
    _state = State::ReadingRequest;
    const HttpRequest request = *std::exchange(_heldRequest, std::nullopt);
    answer(request); // held again should the switch be back on already
    if (_state == State::ReadingRequest)
        handleBufferedRequests();
}

void HttpConnection::sendError(int status)
{
    HttpResponse response = HttpResponse::text(status);
    response.setCloseAfter(true);
    send(response, false, false);
}

void HttpConnection::send(const HttpResponse &response, bool isHead, bool keepAlive)
{
    const int status = response.status();
    _keepAlive = keepAlive && !response.closeAfter() && response.delivery() == HttpResponse::Delivery::Complete
        && status >= 200;
    _socket->write(response.head(_keepAlive));

    if (status < 200) {
        // An interim status as the only answer: the client waits for more, so end the connection.
        closeWhenWritten();
        return;
    }
    if (isHead || !HttpResponse::statusAllowsBody(status)) {
        finishResponse();
        return;
    }

    _delivery = response.delivery();
    if (!response.isStreamed()) {
        _socket->write(response.body());
        endBody();
        return;
    }

    if (!_streamedBody.open(response)) {
        // The head is out already; all that is left is to end the connection.
        abortConnection();
        return;
    }
    _state = State::SendingBody;
    _idleTimer.stop();
    if (response.rateLimit() > 0) {
        _rateLimit = response.rateLimit();
        _throttleSlice = std::max<qint64>(1, _rateLimit * throttleTickMs / 1000);
        _throttleSent = 0;
        _throttleClock.start();
        _throttleTimer.start();
    }
    writeBodyChunks();
}

void HttpConnection::writeBodyChunks()
{
    // The body goes out as the socket drains, no more than writeHighWaterMark queued at a time.
    // Rate-limited, no more than the rate allows since the body began either (the timer's ticks
    // add to that allowance, and a late tick catches up, so the rate holds however busy the portal
    // is) and no more than a tick's worth queued: a client that does not read holds the body up
    // rather than letting it pile up, and gets no burst afterwards.
    const bool throttled = _throttleTimer.isActive();
    const qint64 queueLimit = throttled ? std::min(_throttleSlice, writeHighWaterMark) : writeHighWaterMark;
    qint64 budget = throttled ? throttleBudget(queueLimit) : _streamedBody.remaining();
    while (_streamedBody.remaining() > 0 && budget > 0 && queuedBytes() < queueLimit) {
        const QByteArray chunk = _streamedBody.read(std::min(bodyChunkSize, budget));
        if (chunk.isEmpty()) { // the file shrank underneath us
            abortConnection();
            return;
        }
        budget -= chunk.size();
        _throttleSent += chunk.size();
        _socket->write(chunk);
    }
    if (_streamedBody.remaining() == 0) {
        _throttleTimer.stop();
        _streamedBody.close();
        endBody();
    }
}

qint64 HttpConnection::throttleBudget(qint64 queueLimit)
{
    const qint64 allowed = _throttleSlice + _rateLimit * _throttleClock.elapsed() / 1000; // the first slice at once
    if (queuedBytes() >= queueLimit)
        _throttleSent = std::max(_throttleSent, allowed - _throttleSlice); // held up: no catching up
    return allowed - _throttleSent;
}

void HttpConnection::endBody()
{
    switch (_delivery) {
    case HttpResponse::Delivery::Complete:
        finishResponse();
        return;
    case HttpResponse::Delivery::CutShort:
        closeWhenWritten();
        return;
    case HttpResponse::Delivery::Stall:
        _state = State::Stalled;
        _idleTimer.stop();
        _stallTimer.start();
        return;
    }
}

qint64 HttpConnection::queuedBytes() const
{
    // A TLS socket encrypts what it is given right away and keeps the result in its own buffer.
    return _socket->bytesToWrite() + (_tlsSocket ? _tlsSocket->encryptedBytesToWrite() : 0);
}

void HttpConnection::finishResponse()
{
    if (!_keepAlive) {
        closeWhenWritten();
        return;
    }
    _state = State::ReadingRequest;
    _idleTimer.start();
}

void HttpConnection::closeWhenWritten()
{
    _state = State::Closing;
    _idleTimer.stop();
    _stallTimer.stop();
    _throttleTimer.stop();
    _socket->disconnectFromHost(); // flushes what is queued first, then emits disconnected
}

void HttpConnection::abortConnection()
{
    _state = State::Closing;
    _streamedBody.close();
    _idleTimer.stop();
    _stallTimer.stop();
    _throttleTimer.stop();
    _socket->abort();
}

} // namespace DemoPortalDetail
