#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

#include <atomic>

// What the user interface loads over the network (posters, backdrops, logos, pictures of people)
// goes through one disk cache, shared by every screen and kept between runs. A picture's address
// names that picture for good, so once loaded it is taken from the cache without asking the
// server again; the cache drops the least recently used files beyond its size.
class NetworkImageCache : public QQmlNetworkAccessManagerFactory
{
public:
    static constexpr qint64 defaultMaximumBytes = 256LL * 1024 * 1024;

    // The cache lives in `directory` (made on demand).
    explicit NetworkImageCache(QString directory, qint64 maximumBytes = defaultMaximumBytes);

    // Called by the QML engine, possibly on its loader threads. The manager made first gets the
    // disk cache while it lives; any made meanwhile load without it.
    QNetworkAccessManager *create(QObject *parent) override;

    [[nodiscard]] const QString &directory() const { return _directory; }

private:
    const QString _directory;
    const qint64 _maximumBytes;
    std::atomic_flag _claimed;
};
