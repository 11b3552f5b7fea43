/*
 * Sends prepared bytes over one local TCP connection and cuts what comes back into responses.
 * exchange() collects until the server disconnects or 15 seconds pass, so the last request should
 * ask for the connection to close. takeResponse() then consumes the buffer from the front, one
 * call for each expected answer in request order; the caller has to say which answers carry no
 * body.
 */
#include "raw_http.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>

namespace RawHttp {

namespace {

constexpr int closeWaitMs = 15'000;

} // namespace

QByteArray Response::header(const QByteArray &name) const
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.sliced(colon + 1).trimmed();
    }
    return {};
}

QByteArray exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (closed.isEmpty())
        closed.wait(closeWaitMs);
    received += socket.readAll();
    return received;
}

QByteArray get(quint16 port, const QByteArray &target)
{
    return exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

Response takeResponse(QByteArray *received, bool bodiless)
{
    Response response;
    const qsizetype headEnd = received->indexOf("\r\n\r\n");
    if (headEnd < 0)
        return response;
    // Two of the four bytes are kept, so the last header line still ends in CRLF and a head of
    // just a status line still has the '\r' searched for below.
    response.head = received->first(headEnd + 2);
    received->remove(0, headEnd + 4);
    const QList<QByteArray> statusLine = response.head.first(response.head.indexOf('\r')).split(' ');
    response.status = statusLine.value(1).toInt();
    if (!bodiless) {
        const qsizetype length = response.header("Content-Length").toLongLong();
        // A body cut short gives what arrived, as first() must not go past the end. Without a
        // Content-Length the length is 0 and the body empty.
        response.body = received->first(std::min(length, received->size()));
        received->remove(0, response.body.size());
    }
    return response;
}

} // namespace RawHttp
