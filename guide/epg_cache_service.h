#pragma once

#include "epg_guide.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class DownloadTransfers;
class PreferenceStore;
class TransferCancel;

// The programme guide in memory: what the playlist screen shows under live channels. The portal's
// gzip XMLTV guide is downloaded at most once every 48 hours ("epg_cache_timestamp") into the
// cache file, which is read in the background; until that has finished the guide is simply not
// there. While the program runs, a guide that expires is fetched and read again (the one in
// memory stays until the new one is whole).
class EpgCacheService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application at start-up")
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY loadedChanged FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged FINAL)

public:
    using Clock = std::function<QDateTime()>;

    struct Options
    {
        QUrl source;       // "http://{portalHost}/yourls/epg"
        QString cacheFile; // "{documents}/epg_cache.xml"
        Clock clock;       // now, as a UTC instant; the system's clock when empty
    };

    EpgCacheService(Options options, PreferenceStore &preferences, DownloadTransfers &transfers,
                    QObject *parent = nullptr);
    ~EpgCacheService() override;

    // Downloads when the cache has expired (or its file is missing), then reads the file. Does
    // nothing while a run is going on, or once a guide has been read. Never throws.
    QCoro::Task<void> initialize();
    // The same once the cache has expired, also after a guide has been read; the hourly check
    // while the program runs.
    QCoro::Task<void> refreshIfExpired();

    // The programme on now on that guide channel, if any (valid until the guide is replaced).
    [[nodiscard]] const EpgProgram *getNowPlaying(const QString &channelId) const;
    // The programme that comes next on that guide channel, if any.
    [[nodiscard]] const EpgProgram *getNext(const QString &channelId) const;
    // The whole guide (empty before one has been read); it is never changed, only replaced.
    [[nodiscard]] std::shared_ptr<const EpgGuide> guide() const { return _guide; }

    [[nodiscard]] bool isLoaded() const { return _isLoaded; }
    [[nodiscard]] bool isLoading() const { return _isLoading; }

    static constexpr const char *timestampKey = "epg_cache_timestamp";

Q_SIGNALS:
    void loadedChanged();
    void loadingChanged();
    // A new guide was swapped in.
    void guideChanged();

private:
    QCoro::Task<void> _run();
    [[nodiscard]] bool _isCacheExpired() const;
    QCoro::Task<bool> _downloadAndCache();
    QCoro::Task<bool> _parseFromFile();
    void setLoading(bool loading);
    [[nodiscard]] QDateTime now() const;

    Options _options;
    PreferenceStore &_preferences;
    DownloadTransfers &_transfers;
    std::shared_ptr<TransferCancel> _cancel;
    std::shared_ptr<const EpgGuide> _guide = std::make_shared<EpgGuide>();
    bool _isLoaded = false;
    bool _isLoading = false;
    QTimer _expiryCheck;
};
