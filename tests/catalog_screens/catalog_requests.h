#pragma once

// The catalog pages a test's network was asked for, as they end (answered or failed), and those
// still on their way.

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QUrlQuery>

class CatalogRequests
{
public:
    explicit CatalogRequests(QNetworkAccessManager &network)
        : _network(network)
    {
        QObject::connect(&network, &QNetworkAccessManager::finished, &network,
                         [this](QNetworkReply *reply) { _endedPages << pageOf(reply); });
    }

    // The page numbers of the requests that have ended, in the order they ended.
    [[nodiscard]] const QList<int> &endedPages() const { return _endedPages; }

    [[nodiscard]] QList<int> pagesInFlight() const
    {
        QList<int> pages;
        for (const QNetworkReply *reply : _network.findChildren<QNetworkReply *>()) {
            if (!reply->isFinished())
                pages << pageOf(reply);
        }
        return pages;
    }

private:
    static int pageOf(const QNetworkReply *reply)
    {
        return QUrlQuery(reply->url()).queryItemValue(QStringLiteral("page")).toInt();
    }

    QNetworkAccessManager &_network;
    QList<int> _endedPages;
};
