#include "guide_services.h"

GuideServices::GuideServices(const Settings &settings, QNetworkAccessManager &network, PreferenceStore &preferences,
                             CredentialStore &credentials, QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _network(network)
    , _appPreferences(preferences, credentials)
{
}
