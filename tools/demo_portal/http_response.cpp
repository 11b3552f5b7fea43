/*
 * Builds the description of an answer and renders its head; the body bytes are left for the
 * connection to send. A static factory picks one of three kinds: a body in memory, a streamed
 * range, or a held request with nothing to send yet. The modifiers then adjust length, delivery
 * and closing, and must be called before head(), which renders the state it finds.
 */
#include "http_response.h"

#include <QDateTime>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace DemoPortalDetail {

HttpResponse HttpResponse::content(int status, QByteArray contentType, QByteArray body)
{
    HttpResponse response;
    response._status = status;
    response._contentType = std::move(contentType);
    // A body passed with a status such as 204 is dropped, because head() announces no length for
    // it and the client would take the bytes for the start of the next response.
    if (statusAllowsBody(status))
        response._body = std::move(body);
    return response;
}

HttpResponse HttpResponse::text(int status, QByteArray body)
{
    // For 404 this gives "404 Not Found\n".
    if (body.isEmpty())
        body = QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n';
    return content(status, "text/plain; charset=utf-8", std::move(body));
}

HttpResponse HttpResponse::redirect(int status, QByteArray location)
{
    // The location is copied into the text before it is moved into the header; the reverse order
    // would leave the text without it.
    HttpResponse response = text(status, "Moved to " + location + '\n');
    response.addHeader("Location", std::move(location));
    return response;
}

// Only records the range; the file is not opened or measured here, so offset and length must
// already fit it. The path must not be empty, since isStreamed() recognises a file response by it.
HttpResponse HttpResponse::file(int status, QByteArray contentType, QString path, qint64 offset, qint64 length)
{
    HttpResponse response;
    response._status = status;
    response._contentType = std::move(contentType);
    response._filePath = std::move(path);
    response._streamOffset = offset;
    response._streamLength = length;
    return response;
}

// The generator must be callable: isStreamed() tests it, and an empty one would make this an
// in-memory response with no body.
HttpResponse HttpResponse::generated(int status, QByteArray contentType, Generator generator, qint64 offset,
                                     qint64 length)
{
    HttpResponse response;
    response._status = status;
    response._contentType = std::move(contentType);
    response._generator = std::move(generator);
    response._streamOffset = offset;
    response._streamLength = length;
    return response;
}

// Keeps only the pointer and does not own the switch. A null switch gives the same result as
// neverAnswered().
HttpResponse HttpResponse::held(const StallSwitch *stall)
{
    HttpResponse response = neverAnswered();
    response._heldBy = stall;
    return response;
}

HttpResponse HttpResponse::neverAnswered()
{
    HttpResponse response;
    response._held = true;
    return response;
}

bool HttpResponse::statusAllowsBody(int status)
{
    return status >= 200 && status != 204 && status != 304;
}

QByteArray HttpResponse::reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 410: return "Gone";
    case 413: return "Content Too Large";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    // Keeps the phrase non-empty for unlisted codes: 418 becomes "Status 418".
    default: return "Status " + QByteArray::number(status);
    }
}

void HttpResponse::addHeader(QByteArray name, QByteArray value)
{
    _headers.append({std::move(name), std::move(value)});
}

void HttpResponse::endBodyEarly(Delivery delivery, qint64 sentLength)
{
    // Measures what would be sent now, which an earlier call may already have shortened. An empty
    // body always returns below and stays Complete.
    const qint64 length = bodyLength();
    if (sentLength >= length)
        return;
    // The first call fixes the announced length. A body of 1000 bytes ended at 400 and then at 100
    // sends 100 bytes but still announces 1000.
    if (_announcedLength < 0) // not ended early before
        _announcedLength = length;
    _delivery = delivery;
    if (isStreamed())
        _streamLength = sentLength;
    else
        _body.truncate(sentLength);
}

void HttpResponse::omitContentLength()
{
    // Without a length only the end of the connection marks the end of the body, so the two flags
    // belong together and setCloseAfter(false) must not follow.
    _lengthOmitted = true;
    _closeAfter = true;
}

qint64 HttpResponse::bodyLength() const
{
    return isStreamed() ? _streamLength : _body.size();
}

QByteArray HttpResponse::header(QByteArrayView name) const
{
    for (const auto &[key, value] : _headers)
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Does not look at _closeAfter; the caller has to include it in keepAlive, or the Connection
// header will contradict what happens to the socket.
QByteArray HttpResponse::head(bool keepAlive) const
{
    // HTTP dates need English day and month names and GMT, hence the C locale and UTC instead of
    // the system's settings.
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s);

    QByteArray head = "HTTP/1.1 " + QByteArray::number(_status) + ' ' + reasonPhrase(_status) + "\r\n";
    head += "Date: " + date.toLatin1() + "\r\n";
    head += "Server: velmo-demo-portal\r\n";
    if (statusAllowsBody(_status)) {
        if (!_contentType.isEmpty())
            head += "Content-Type: " + _contentType + "\r\n";
        // An empty body still announces a length of 0, so that the client of a kept-alive
        // connection does not wait for more.
        if (!_lengthOmitted) {
            const qint64 length = _announcedLength >= 0 ? _announcedLength : bodyLength();
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
    }
    for (const auto &[name, value] : _headers)
        head += name + ": " + value + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    return head;
}

} // namespace DemoPortalDetail
