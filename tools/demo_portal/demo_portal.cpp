/*
 * Sets up an HTTP and an HTTPS server on the loopback address and hands each accepted socket to an
 * HttpConnection, which passes its requests to one shared router. start() works in a fixed order:
 * data folder, certificate, media, ports, then the router, whose configuration needs the ports
 * already bound. The base addresses and the player's environment are derived from that state, so
 * they are meaningful only after start() has succeeded. Everything hangs on the portal object, and
 * connections must be deleted before the router.
 */
#include "demo_portal.h"

#include "http_connection.h"
#include "media_generator.h"
#include "port_choice.h"
#include "portal_router.h"
#include "tls_identity.h"

#include <QDir>
#include <QLockFile>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>

using namespace Qt::StringLiterals;
using namespace DemoPortalDetail;

namespace {

constexpr int listenBacklog = 256; // players open several connections at once

// Without a server the port is 0, as it is for a server that is not listening.
QUrl baseUrl(const QString &scheme, const QTcpServer *server)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(server ? server->serverPort() : 0);
    return url;
}

} // namespace

DemoPortal::DemoPortal(Options options, QObject *parent)
    : QObject(parent)
    , _options(std::move(options))
{
}

// Left to QObject, the child connections would be deleted only after the members, _router among
// them, were already destroyed.
DemoPortal::~DemoPortal()
{
    // Connections call into the router; they go before it does.
    qDeleteAll(findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly));
}

QString DemoPortal::mediaDir() const
{
    return QDir(_options.dataDir).filePath(u"media"_s);
}

// The error pointer must not be null, as failures write through it. _started is set only at the
// very end, so a failed start may be tried again.
bool DemoPortal::start(QString *error)
{
    if (_started) {
        *error = u"the demo portal is already running"_s;
        return false;
    }
    // mkpath() also succeeds when the folder exists already.
    if (_options.dataDir.isEmpty() || !QDir().mkpath(_options.dataDir)) {
        *error = u"cannot create the data folder \"%1\""_s.arg(_options.dataDir);
        return false;
    }
    if (!QSslSocket::supportsSsl()) {
        *error = u"Qt has no TLS backend (is the OpenSSL library installed?)"_s;
        return false;
    }

    const std::optional<TlsIdentity> identity =
        TlsIdentity::loadOrCreate(QDir(_options.dataDir).filePath(u"tls"_s), error);
    if (!identity)
        return false;
    _caCertificatePath = identity->certificatePath();

    if (_options.generateMedia && !prepareMedia(error))
        return false;

    _httpServer = new QTcpServer(this);
    _httpsServer = new QSslServer(this);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity->certificate());
    tls.setPrivateKey(identity->privateKey());
    // Clients are not asked for a certificate of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    _httpsServer->setSslConfiguration(tls);
    // A client that gives up during the handshake (e.g. it does not trust the certificate)
    // leaves its socket with the server; it is of no further use.
    connect(_httpsServer, &QSslServer::errorOccurred, this,
            [](QSslSocket *socket, QAbstractSocket::SocketError) { socket->deleteLater(); });

    prepareListener(_httpServer);
    prepareListener(_httpsServer);
    PortChoice ports(QDir(_options.dataDir).filePath(u"ports.json"_s));
    // The tests run left to right and stop at the first failure, so the ports are saved only once
    // both servers are listening.
    if (!ports.listen(_httpServer, u"http"_s, _options.httpPort, _options.fallbackHttpPort, error)
        || !ports.listen(_httpsServer, u"https"_s, _options.httpsPort, _options.fallbackHttpsPort, error)
        || !ports.save(error)) {
        // One server may already be listening when the other fails; deleting both frees its port,
        // and the null pointers make the base addresses report port 0 again.
        delete _httpServer;
        delete _httpsServer;
        _httpServer = nullptr;
        _httpsServer = nullptr;
        return false;
    }

    PortalRouter::Config config;
    config.user = _options.user;
    config.password = _options.password;
    config.playlistCodes = QStringList{u"demo"_s};
    // The configured code comes first and "demo" stays valid beside it: "abc" gives "abc", "demo".
    // A configured "demo" is not listed twice.
    if (!_options.playlistCode.isEmpty() && _options.playlistCode != u"demo")
        config.playlistCodes.prepend(_options.playlistCode);
    config.mediaDir = mediaDir();
    // Read after listening, because only then is the real port known when any free one was asked
    // for.
    config.httpBase = httpBaseUrl();
    config.httpsBase = httpsBaseUrl();
    // The portal keeps a copy, so that playerEnvironment() hands out the same values the router is
    // given.
    _secrets = DemoSecrets::generate();
    config.secrets = _secrets;
    _router = std::make_unique<PortalRouter>(std::move(config));
    _started = true;
    return true;
}

bool DemoPortal::prepareMedia(QString *error)
{
    // Portals started at once on one data folder (test programs side by side) share its media:
    // the first to get the lock makes it while the others wait, and then find it complete.
    QLockFile lock(QDir(_options.dataDir).filePath(u"media.lock"_s));
    // Stale only once its process is gone: on a busy machine ffmpeg may well take longer than
    // the default 30 s, and a live portal's lock must not be taken over meanwhile.
    lock.setStaleLockTime(0);
    if (!lock.lock()) {
        *error = u"cannot lock %1"_s.arg(lock.fileName());
        return false;
    }
    MediaGenerator generator(mediaDir());
    // Checked only with the lock held, since another portal may have finished the media while this
    // one waited. The lock is released when it goes out of scope, on every return path.
    if (generator.isComplete())
        return true;
    Q_EMIT mediaGenerationStarted();
    return generator.generate(error);
}

void DemoPortal::prepareListener(QTcpServer *server)
{
    server->setListenBacklogSize(listenBacklog);
    connect(server, &QTcpServer::pendingConnectionAvailable, this,
            [this, server] { acceptPendingConnections(server); });
}

void DemoPortal::acceptPendingConnections(QTcpServer *server)
{
    // Empties the queue; nextPendingConnection() returns null when nothing is left.
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        if (!_router) { // not fully started
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The handler holds a plain pointer to the router, which is valid because the destructor
        // deletes these connections first. For that they must stay direct children of the portal.
        new HttpConnection(
            socket, [router = _router.get()](const HttpRequest &request) { return router->route(request); }, this);
    }
}

QUrl DemoPortal::httpBaseUrl() const
{
    return baseUrl(u"http"_s, _httpServer);
}

QUrl DemoPortal::httpsBaseUrl() const
{
    return baseUrl(u"https"_s, _httpsServer);
}

QString DemoPortal::caCertificatePath() const
{
    return _caCertificatePath;
}

QList<QPair<QString, QString>> DemoPortal::playerEnvironment() const
{
    const QString https = httpsBaseUrl().toString();
    return {
        {u"VELMO_PORTAL_HTTP_BASE"_s, httpBaseUrl().toString()},
        {u"VELMO_PORTAL_HTTPS_BASE"_s, https},
        {u"VELMO_CA_CERTIFICATES"_s, _caCertificatePath},
        {u"VELMO_MEDIA_BASE_URL"_s, https + u"/media/"_s},
        {u"VELMO_CATALOG_API_BASE_URL"_s, https + u"/catalog/"_s},
        {u"VELMO_CATALOG_API_DIGEST"_s, _secrets.catalogDigest},
        {u"VELMO_TMDB_API_BASE_URL"_s, https + u"/tmdb/3"_s},
        {u"VELMO_TMDB_IMAGE_BASE_URL"_s, https + u"/tmdb-images"_s},
        {u"VELMO_TMDB_READ_ACCESS_TOKEN"_s, _secrets.tmdbAccessToken},
        {u"VELMO_STREAMING_AVAILABILITY_BASE_URL"_s, https + u"/streaming-availability"_s},
        {u"VELMO_RAPID_API_KEY"_s, _secrets.rapidApiKey},
    };
}

// Must be kept in step with playerEnvironment(): a secret added there but not named here is
// reported as printable.
bool DemoPortal::holdsSecret(const QString &variable)
{
    return variable == u"VELMO_CATALOG_API_DIGEST" || variable == u"VELMO_TMDB_READ_ACCESS_TOKEN"
        || variable == u"VELMO_RAPID_API_KEY";
}
