#pragma once

#include <QByteArray>
#include <QtGlobal>

// Plain-socket HTTP for the checks a QNetworkAccessManager hides: the exact bytes on the wire,
// requests it would normalise, pipelining. Runs the event loop while waiting, so it works
// against a server on the same thread.
namespace RawHttp {

struct Response
{
    int status = 0; // 0: no complete head
    QByteArray head;
    QByteArray body;

    [[nodiscard]] QByteArray header(const QByteArray &name) const;
};

// Connects to 127.0.0.1:port, sends the bytes as they are and returns everything received until
// the server closes the connection.
QByteArray exchange(quint16 port, const QByteArray &request);
// exchange() of a GET of the target that asks for the connection to close after the answer.
QByteArray get(quint16 port, const QByteArray &target);

// Takes the first response off the front of received bytes; the body's length comes from its
// Content-Length unless the response has none by rule (bodiless: a HEAD answer, 204, 304).
Response takeResponse(QByteArray *received, bool bodiless = false);

} // namespace RawHttp
