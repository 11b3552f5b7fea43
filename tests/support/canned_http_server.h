#pragma once

// A loopback HTTP server that answers every request with the one response it is given and keeps
// the requests it was sent: for the answers the demo portal never gives (a 503, a redirect to some
// other page) and for the exact bytes of a request.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

class CannedHttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray head; // request line and header lines
        QByteArray body;

        // The value of a header line (name in any letter case); empty when there is none.
        [[nodiscard]] QByteArray header(const QByteArray &name) const
        {
            for (const QByteArray &line : head.split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                    return line.sliced(colon + 1).trimmed();
            }
            return {};
        }
        [[nodiscard]] bool hasHeader(const QByteArray &name) const { return !header(name).isEmpty(); }
        [[nodiscard]] QByteArray target() const { return head.split(' ').value(1); }
    };

    CannedHttpServer()
    {
        _server.listen(QHostAddress::LocalHost);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = _server.nextPendingConnection())
                serve(socket);
        });
    }

    // "http://127.0.0.1:PORT"
    [[nodiscard]] QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()); }

    void answerWith(int status, const QList<QPair<QByteArray, QByteArray>> &headers = {}, const QByteArray &body = {})
    {
        _response = responseOf(status, headers, body);
    }
    // Requests whose target starts with `targetPrefix` get this answer instead (the first such
    // prefix given wins).
    void answerTarget(const QByteArray &targetPrefix, int status, const QList<QPair<QByteArray, QByteArray>> &headers = {},
                      const QByteArray &body = {})
    {
        _byTarget.append({targetPrefix, responseOf(status, headers, body)});
    }

    QList<Request> requests;

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
            socket->setProperty("received", received);
            const qsizetype headEnd = received.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            Request request{received.first(headEnd), received.sliced(headEnd + 4)};
            if (request.body.size() < request.header("content-length").toLongLong())
                return;
            requests.append(request);
            QByteArray response = _response;
            for (const auto &[prefix, answer] : _byTarget) {
                if (request.target().startsWith(prefix)) {
                    response = answer;
                    break;
                }
            }
            socket->write(response);
            socket->disconnectFromHost();
        });
    }

    static QByteArray responseOf(int status, const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body)
    {
        QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " Canned\r\n";
        for (const auto &[name, value] : headers)
            response += name + ": " + value + "\r\n";
        return response + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    QTcpServer _server;
    QList<QPair<QByteArray, QByteArray>> _byTarget;
    QByteArray _response = "HTTP/1.1 500 Unset\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
};
