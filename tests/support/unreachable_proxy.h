#pragma once

// A proxy on a port nobody listens on: set on a test's network, every new request fails, as on a
// network that has gone.

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpServer>

inline QNetworkProxy unreachableProxy()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port);
}
