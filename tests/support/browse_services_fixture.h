#pragma once

// The services of the home and playlist screens over a temporary data folder, for tests of their
// controllers without the rest of the application.

#include "browse_services.h"
#include "credential_store.h"
#include "download_services.h"
#include "favorite_services.h"
#include "guide_services.h"
#include "watchlist_services.h"
#include "network_access.h"
#include "preference_store.h"
#include "settings.h"
#include "velmo_watch_history_service.h"
#include "wake_lock.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <memory>

struct BrowseServicesFixture
{
    explicit BrowseServicesFixture(Settings portalSettings)
        : settings(std::move(portalSettings))
    {
        NetworkAccess::trustCertificates(settings.extraCaCertificates);
    }

    // Downloads are written here, as the application writes them to its documents folder.
    [[nodiscard]] QString documentsDir() const
    {
        QDir(dataDir.path()).mkpath(QStringLiteral("Documents"));
        return dataDir.filePath(QStringLiteral("Documents"));
    }

    QTemporaryDir dataDir;
    Settings settings;
    PreferenceStore preferences{dataDir.filePath(QStringLiteral("preferences.json"))};
    // Its own entries in the credential store, kept apart by the data folder.
    CredentialStore credentials{QStringLiteral("Velmo Player"), dataDir.path()};
    QNetworkAccessManager network;
    WatchHistoryService history{preferences};
    WakeLock wakeLock;
    DownloadServices downloads{{documentsDir(), {}}, preferences, wakeLock, nullptr};
    GuideServices guide{settings, network, preferences, credentials, downloads.transfers(), documentsDir()};
    FavoriteServices favorites{preferences};
    WatchlistServices watchlist{settings, network, preferences};
    BrowseServices services{settings, network, preferences, credentials, history, downloads.manager(), guide,
                            favorites, watchlist};
};
