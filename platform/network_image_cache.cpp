#include "network_image_cache.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>

namespace {

// How long a picture is taken from the cache when its server said nothing about it.
constexpr qint64 pictureKeptSeconds = 7 * 24 * 60 * 60;

// Asks the cache first: an address loaded before is answered from disk while it is kept.
class CacheFirstAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &original,
                                 QIODevice *outgoingData) override
    {
        QNetworkRequest request(original);
        if (operation == GetOperation)
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    }
};

bool isPicture(const QNetworkCacheMetaData &metaData)
{
    for (const auto &[name, value] : metaData.rawHeaders()) {
        if (name.compare("content-type", Qt::CaseInsensitive) == 0)
            return value.trimmed().toLower().startsWith("image/");
    }
    return false;
}

bool forbidsStoring(const QNetworkCacheMetaData &metaData)
{
    for (const auto &[name, value] : metaData.rawHeaders()) {
        if (name.compare("cache-control", Qt::CaseInsensitive) == 0 && value.toLower().contains("no-store"))
            return true;
    }
    return false;
}

// Many servers of pictures say nothing about caching (no expiry, no date of change), and such an
// answer would not be kept: a picture is kept for a week then, unless its server forbids storing it.
class PictureDiskCache : public QNetworkDiskCache
{
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice *prepare(const QNetworkCacheMetaData &original) override
    {
        QNetworkCacheMetaData metaData(original);
        if (isPicture(metaData) && !forbidsStoring(metaData)) {
            metaData.setSaveToDisk(true);
            if (!metaData.expirationDate().isValid())
                metaData.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(pictureKeptSeconds));
        }
        return QNetworkDiskCache::prepare(metaData);
    }
};

} // namespace

NetworkImageCache::NetworkImageCache(QString directory, qint64 maximumBytes)
    : _directory(std::move(directory))
    , _maximumBytes(maximumBytes)
{
}

QNetworkAccessManager *NetworkImageCache::create(QObject *parent)
{
    auto *manager = new CacheFirstAccessManager(parent);
    // One disk cache object per folder at a time: its files are not written with others in mind.
    // The engine loads pictures on one loader thread, whose manager is the one that asks first.
    if (_claimed.test_and_set())
        return manager;
    QObject::connect(manager, &QObject::destroyed, [this] { _claimed.clear(); });
    auto *cache = new PictureDiskCache(manager);
    cache->setCacheDirectory(_directory);
    cache->setMaximumCacheSize(_maximumBytes);
    manager->setCache(cache);
    return manager;
}
