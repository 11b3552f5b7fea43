/*
 * Sets up the guide's services in one constructor, giving the guide cache its portal address and
 * its file's path in the documents folder. Settings and network are held by reference, so both
 * must outlive this object.
 */
#include "guide_services.h"

#include "settings.h"

#include <QDir>

using namespace Qt::StringLiterals;

GuideServices::GuideServices(const Settings &settings, QNetworkAccessManager &network, PreferenceStore &preferences,
                             CredentialStore &credentials, DownloadTransfers &transfers,
                             const QString &documentsDir, QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _network(network)
    , _appPreferences(preferences, credentials)
    , _guideCache({QUrl(settings.portalHttpBase + u"/yourls/epg"_s), QDir(documentsDir).filePath(u"epg_cache.xml"_s), {}},
                  preferences, transfers)
{
}
