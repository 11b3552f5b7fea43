/*
 * Builds the application's services and wires them together. The environment, or a caller's own
 * options, supplies settings and folders; the constructor fills in empty cache and document
 * folders from the data folder and passes earlier services by reference to later ones.
 */
#include "app_services.h"

#include "data_paths.h"
#include "network_access.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {
const QString credentialService = u"Velmo Player"_s;
}

AppServices::Options AppServices::Options::fromEnvironment()
{
    Options options;
    options.settings = Settings::fromEnvironment();
    options.dataDir = DataPaths::dataDir();
    options.documentsDir = DataPaths::documentsDir();
    // Never empty because of the suffix, so the constructor's cache fallback serves only options
    // filled in elsewhere.
    options.cacheDir = DataPaths::cacheDir() + u"/images"_s;
    options.credentialScope = qEnvironmentVariable("VELMO_DATA_DIR");
    return options;
}

AppServices::AppServices(QObject *parent)
    : AppServices(Options::fromEnvironment(), parent)
{
}

// Members are built in the header's declaration order, whatever this list says: _downloads must
// stay declared after _preferences, _wakeLock and _notifications.
AppServices::AppServices(Options options, QObject *parent)
    : QObject(parent)
    , _settings(std::move(options.settings))
    , _preferences(QDir(options.dataDir).filePath(u"preferences.json"_s))
    , _credentials(credentialService, options.credentialScope)
    , _imageCache(options.cacheDir.isEmpty() ? QDir(options.dataDir).filePath(u"cache/images"_s) : options.cacheDir)
    , _history(_preferences)
    , _notifications(credentialService)
    , _downloads({options.documentsDir.isEmpty() ? QDir(options.dataDir).filePath(u"Documents"_s) : options.documentsDir, {}},
                 _preferences, _wakeLock, &_notifications)
    , _guide(_settings, _network, _preferences, _credentials, _downloads.transfers(), _downloads.documentsDir())
    , _favorites(_preferences)
    , _watchlist(_settings, _network, _preferences)
    , _browse(_settings, _network, _preferences, _credentials, _history, _downloads.manager(), _guide, _favorites,
              _watchlist)
    , _playback(_history, _wakeLock, _mediaControls, _clock, std::move(options.mpvOptions))
{
    // Before the first connection: the demo portal's own CA, for one.
    NetworkAccess::trustCertificates(_settings.extraCaCertificates);
    // _instance is declared last and so destroyed first, which ends this connection before _browse
    // goes.
    connect(&_instance, &SingleInstance::openRequested, _browse.openRequests(), &PlaylistOpenRequests::request);
}

AppServices::~AppServices() = default;
