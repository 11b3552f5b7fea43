#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrlQuery>

#include <optional>

namespace DemoPortalDetail {

// One parsed HTTP/1.x request head.
class HttpRequest
{
public:
    // Parses the request line and header lines; head ends before the blank line. On a malformed
    // head returns nothing and sets *errorStatus (400, or 505 for an unknown HTTP version).
    static std::optional<HttpRequest> parseHead(QByteArrayView head, int *errorStatus);

    [[nodiscard]] const QByteArray &method() const { return _method; }
    [[nodiscard]] const QByteArray &target() const { return _target; }
    // The path split at '/' before percent-decoding, each piece decoded; empty pieces dropped.
    // "/u/a%2Fb/x" gives {"u", "a/b", "x"}, "/media/%2e%2e/x" gives {"media", "..", "x"}.
    [[nodiscard]] const QStringList &pathSegments() const { return _pathSegments; }
    // The query of the target; its values are read with QUrl::FullyDecoded.
    [[nodiscard]] QUrlQuery query() const;
    // Value of a header (name compared case-insensitively); repeated headers joined with ", ".
    [[nodiscard]] QByteArray header(QByteArrayView name) const;
    [[nodiscard]] bool hasHeader(QByteArrayView name) const;
    // HTTP/1.1 keeps the connection unless "Connection: close"; HTTP/1.0 only on "keep-alive".
    [[nodiscard]] bool wantsKeepAlive() const;
    [[nodiscard]] bool isHead() const { return _method == "HEAD"; }
    // The body of a POST (a sign-in form); empty for every other request, whose body is skipped.
    [[nodiscard]] const QByteArray &body() const { return _body; }
    void setBody(QByteArray body) { _body = std::move(body); }

private:
    bool parseTarget();

    QByteArray _method;
    QByteArray _target;
    QStringList _pathSegments;
    int _minorVersion = 1;
    QList<QPair<QByteArray, QByteArray>> _headers; // names lower-cased
    QByteArray _body;
};

} // namespace DemoPortalDetail
