#pragma once

#include "app_preferences_store.h"
#include "epg_cache_service.h"
#include "cookieless_network.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class CredentialStore;
class DownloadTransfers;
class PreferenceStore;
class QNetworkAccessManager;
class Settings;

// The programme guide of the application: what the guide search screen and the playlist screen's
// guide lines work with. Made once by the application (or by a test) and handed to the screens.
class GuideServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application at start-up")
    Q_PROPERTY(EpgCacheService *guideCache READ guideCachePointer CONSTANT FINAL)

public:
    // The guide cache's file goes into `documentsDir`; it downloads on the downloads' thread.
    GuideServices(const Settings &settings, QNetworkAccessManager &network, PreferenceStore &preferences,
                  CredentialStore &credentials, DownloadTransfers &transfers, const QString &documentsDir,
                  QObject *parent = nullptr);

    [[nodiscard]] const Settings &settings() const { return _settings; }
    [[nodiscard]] QNetworkAccessManager &network() const { return _network; }
    // For the guide search's clients (EpgApiService), which each keep their own sign-in cookie.
    [[nodiscard]] CookielessNetwork &cookielessNetwork() { return _cookielessNetwork; }
    // The portal sign-in, whose user name and password the guide search signs in with.
    [[nodiscard]] AppPreferencesStore &appPreferences() { return _appPreferences; }
    // The XMLTV guide: what is on now.
    [[nodiscard]] EpgCacheService &guideCache() { return _guideCache; }
    [[nodiscard]] EpgCacheService *guideCachePointer() { return &_guideCache; }

private:
    const Settings &_settings;
    QNetworkAccessManager &_network;
    CookielessNetwork _cookielessNetwork;
    AppPreferencesStore _appPreferences;
    EpgCacheService _guideCache;
};
