/*
 * Turns the raw bytes of a request head into an HttpRequest and answers questions about it
 * afterwards. parseHead() splits the lines, checks the request line and the headers, and then has
 * parseTarget() derive the path segments from the stored target; a failure at any step discards
 * the whole request. Header names are stored lower-cased and once each, so wantsKeepAlive() can
 * read a repeated header as one comma-separated list.
 */
#include "http_request.h"

#include <QUrl>

namespace DemoPortalDetail {

namespace {

// Accepts the characters HTTP allows in methods and header names; an empty text is no token.
bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!allowed)
            return false;
    }
    return true;
}

// Compares whole list elements, so "closed" does not count as "close".
bool hasToken(const QByteArray &commaSeparated, QByteArrayView token)
{
    for (const QByteArray &part : commaSeparated.split(','))
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::optional<HttpRequest> HttpRequest::parseHead(QByteArrayView head, int *errorStatus)
{
    *errorStatus = 400;
    // Lines may end in CRLF or a bare LF. The loop also runs at start == head.size(), so even an
    // empty head yields one empty line and lines.first() is valid.
    QList<QByteArrayView> lines;
    for (qsizetype start = 0; start <= head.size();) {
        qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            end = head.size();
        QByteArrayView line = head.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }

    // Splitting at single spaces means a doubled space produces a fourth, empty piece, which is
    // refused.
    const QList<QByteArray> requestLine = lines.first().toByteArray().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || requestLine[1].isEmpty())
        return std::nullopt;

    HttpRequest request;
    request._method = requestLine[0];
    request._target = requestLine[1];
    const QByteArray &version = requestLine[2];
    // "FOO/1.1" is malformed and keeps the preset 400, while "HTTP/2.0" is well formed but
    // unsupported and gives 505.
    if (!version.startsWith("HTTP/"))
        return std::nullopt;
    if (version == "HTTP/1.1") {
        request._minorVersion = 1;
    } else if (version == "HTTP/1.0") {
        request._minorVersion = 0;
    } else {
        *errorStatus = 505;
        return std::nullopt;
    }

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // Refuses an empty name, a space before the colon and a folded continuation line, whose
        // leading space is no token character.
        if (colon <= 0 || !isToken(line.first(colon)))
            return std::nullopt;
        const QByteArray name = line.first(colon).toByteArray().toLower();
        const QByteArray value = line.sliced(colon + 1).toByteArray().trimmed();
        bool merged = false;
        for (auto &[existingName, existingValue] : request._headers) {
            if (existingName == name) {
                existingValue += ", " + value;
                merged = true;
            }
        }
        if (!merged)
            request._headers.append({name, value});
    }

    if (!request.parseTarget())
        return std::nullopt;
    return request;
}

bool HttpRequest::parseTarget()
{
    QByteArray encodedPath;
    if (_target.startsWith('/')) {
        // Only the path is kept here; query() reads the rest from _target again.
        encodedPath = _target.first(_target.indexOf('?') < 0 ? _target.size() : _target.indexOf('?'));
    } else if (_target.startsWith("http://") || _target.startsWith("https://")) {
        const QUrl url = QUrl::fromEncoded(_target, QUrl::StrictMode);
        if (!url.isValid())
            return false;
        encodedPath = url.path(QUrl::FullyEncoded).toLatin1();
    } else {
        // Other target forms, such as "*" or the host:port of CONNECT, are refused.
        return false;
    }
    for (const QByteArray &piece : encodedPath.split('/'))
        if (!piece.isEmpty())
            _pathSegments.append(QUrl::fromPercentEncoding(piece));
    return true;
}

QUrlQuery HttpRequest::query() const
{
    // The query stays encoded while it is split, so a value containing %26 is not cut at that "&".
    return QUrlQuery(QUrl::fromEncoded(_target).query(QUrl::FullyEncoded));
}

// An absent header and one with an empty value both give an empty result; hasHeader() tells them
// apart.
QByteArray HttpRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : _headers)
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool HttpRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &header : _headers)
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HttpRequest::wantsKeepAlive() const
{
    // "close" is tested first and wins when both tokens are present.
    const QByteArray connection = header("connection");
    if (hasToken(connection, "close"))
        return false;
    return _minorVersion >= 1 || hasToken(connection, "keep-alive");
}

} // namespace DemoPortalDetail
