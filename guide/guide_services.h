#pragma once

#include "app_preferences_store.h"
#include "cookieless_network.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class CredentialStore;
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

public:
    GuideServices(const Settings &settings, QNetworkAccessManager &network, PreferenceStore &preferences,
                  CredentialStore &credentials, QObject *parent = nullptr);

    [[nodiscard]] const Settings &settings() const { return _settings; }
    [[nodiscard]] QNetworkAccessManager &network() const { return _network; }
    // For the guide search's clients (EpgApiService), which each keep their own sign-in cookie.
    [[nodiscard]] CookielessNetwork &cookielessNetwork() { return _cookielessNetwork; }
    // The portal sign-in, whose user name and password the guide search signs in with.
    [[nodiscard]] AppPreferencesStore &appPreferences() { return _appPreferences; }

private:
    const Settings &_settings;
    QNetworkAccessManager &_network;
    CookielessNetwork _cookielessNetwork;
    AppPreferencesStore _appPreferences;
};
