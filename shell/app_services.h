#pragma once

#include "browse_services.h"
#include "credential_store.h"
#include "desktop_notifications.h"
#include "download_services.h"
#include "favorite_services.h"
#include "guide_services.h"
#include "mpris_service.h"
#include "single_instance.h"
#include "network_image_cache.h"
#include "playback_engine.h"
#include "playback_services.h"
#include "player_clock.h"
#include "preference_store.h"
#include "settings.h"
#include "tv_platform_service.h"
#include "velmo_watch_history_service.h"
#include "watchlist_services.h"
#include "wake_lock.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The composition root: every service of the application, made once at start-up in the order
// they depend on each other, owned here for the whole run, and handed to the screens (the root
// view gets this object; each layer's screens get their part of it). Nothing else makes a
// service, and nothing is a process-wide singleton: a test makes exactly what it needs.
class AppServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the host before the user interface")
    Q_PROPERTY(BrowseServices *browse READ browse CONSTANT FINAL)
    Q_PROPERTY(PlaybackServices *playback READ playback CONSTANT FINAL)
    Q_PROPERTY(DownloadServices *downloads READ downloads CONSTANT FINAL)
    Q_PROPERTY(GuideServices *guide READ guide CONSTANT FINAL)
    Q_PROPERTY(FavoriteServices *favorites READ favorites CONSTANT FINAL)
    Q_PROPERTY(WatchlistServices *watchlist READ watchlist CONSTANT FINAL)
    Q_PROPERTY(TVPlatformService *tvPlatform READ tvPlatform CONSTANT FINAL)

public:
    struct Options
    {
        Settings settings;
        // Preferences (and later the guide cache) live here.
        QString dataDir;
        // Downloads are written here.
        QString documentsDir;
        // Pictures the interface loaded are kept here; empty: "cache" in the data folder.
        QString cacheDir;
        // Keeps the credential-store entries of a relocated data folder apart (see CredentialStore).
        QString credentialScope;
        // Given to every libmpv player (the test programs pass {"ao", "null"}).
        PlaybackEngine::OptionList mpvOptions;

        // The settings and the data folder of this run: the environment's (VELMO_DATA_DIR, ...).
        static Options fromEnvironment();
    };

    // The services of this run, as the environment sets them up.
    explicit AppServices(QObject *parent = nullptr);
    explicit AppServices(Options options, QObject *parent = nullptr);
    ~AppServices() override;

    [[nodiscard]] const Settings &settings() const { return _settings; }
    [[nodiscard]] PreferenceStore &preferences() { return _preferences; }
    [[nodiscard]] CredentialStore &credentials() { return _credentials; }
    [[nodiscard]] QNetworkAccessManager &network() { return _network; }
    // The interface's network access: every picture through one disk cache.
    [[nodiscard]] NetworkImageCache &imageCache() { return _imageCache; }
    [[nodiscard]] WatchHistoryService &history() { return _history; }
    [[nodiscard]] WakeLock &wakeLock() { return _wakeLock; }
    [[nodiscard]] MprisService &mediaControls() { return _mediaControls; }
    [[nodiscard]] TVPlatformService *tvPlatform() { return &_tvPlatform; }
    [[nodiscard]] BrowseServices *browse() { return &_browse; }
    [[nodiscard]] PlaybackServices *playback() { return &_playback; }
    [[nodiscard]] DownloadServices *downloads() { return &_downloads; }
    [[nodiscard]] GuideServices *guide() { return &_guide; }
    [[nodiscard]] FavoriteServices *favorites() { return &_favorites; }
    [[nodiscard]] WatchlistServices *watchlist() { return &_watchlist; }

private:
    const Settings _settings;
    PreferenceStore _preferences;
    CredentialStore _credentials;
    QNetworkAccessManager _network;
    NetworkImageCache _imageCache;
    WatchHistoryService _history;
    WakeLock _wakeLock;
    MprisService _mediaControls;
    DesktopNotifications _notifications;
    DownloadServices _downloads;
    GuideServices _guide;
    FavoriteServices _favorites;
    WatchlistServices _watchlist;
    TVPlatformService _tvPlatform;
    SystemPlayerClock _clock;
    BrowseServices _browse;
    PlaybackServices _playback;
    // Later starts of the player hand their playlist to this one (see SingleInstance).
    SingleInstance _instance;
};
