#pragma once

#include "demo_secrets.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QSslServer;
class QTcpServer;

namespace DemoPortalDetail {
class PortalRouter;
}

// The local demo portal: serves the demo playlist, live HLS channels, generated media files, the
// portal's APIs, fakes of the remote services the player uses and fault-injection routes over
// HTTP and HTTPS on 127.0.0.1 only. Runs on the event loop of the thread that owns it, so tests
// can run it in-process next to their network clients.
class DemoPortal : public QObject
{
    Q_OBJECT

public:
    // The ports taken when none is given and the last run's are not free. Below the range Linux
    // hands out as "any free port" (32768 and up), so that other programs' loopback servers and
    // connections do not hold them by chance.
    static constexpr quint16 defaultHttpPort = 28180;
    static constexpr quint16 defaultHttpsPort = 28443;

    struct Options
    {
        QString dataDir; // holds media/, tls/ and the remembered ports; created when missing
        QString user = QStringLiteral("demo");
        QString password = QStringLiteral("demo-password");
        // Served as "/{code}.m3u" and "/u/{code}"; so is the code "demo".
        QString playlistCode = QStringLiteral("demo");
        // A port given is taken as it is, 0 meaning any free port for this run only. None: the
        // port of the last run on this data folder while it is free, else the fallback port,
        // else any free port.
        std::optional<quint16> httpPort = 0;
        std::optional<quint16> httpsPort = 0;
        quint16 fallbackHttpPort = defaultHttpPort;
        quint16 fallbackHttpsPort = defaultHttpsPort;
        bool generateMedia = true; // make the media with ffmpeg when it is not there yet
    };

    explicit DemoPortal(Options options, QObject *parent = nullptr);
    ~DemoPortal() override;

    // Makes or loads the TLS certificate, generates the media when asked to and starts
    // listening. Blocks while ffmpeg runs (a few seconds, first start only), or while another
    // portal on the same data folder runs it.
    bool start(QString *error);

    [[nodiscard]] QUrl httpBaseUrl() const;  // "http://127.0.0.1:PORT", no trailing slash
    [[nodiscard]] QUrl httpsBaseUrl() const; // "https://127.0.0.1:PORT"
    [[nodiscard]] QString caCertificatePath() const;
    [[nodiscard]] QString mediaDir() const;

    // What the player needs to use this portal, in this order: VELMO_PORTAL_HTTP_BASE,
    // VELMO_PORTAL_HTTPS_BASE, VELMO_CA_CERTIFICATES, VELMO_MEDIA_BASE_URL,
    // VELMO_CATALOG_API_BASE_URL, VELMO_CATALOG_API_DIGEST, VELMO_TMDB_API_BASE_URL,
    // VELMO_TMDB_IMAGE_BASE_URL, VELMO_TMDB_READ_ACCESS_TOKEN,
    // VELMO_STREAMING_AVAILABILITY_BASE_URL, VELMO_RAPID_API_KEY. The digest, token and key are
    // made afresh at every start.
    [[nodiscard]] QList<QPair<QString, QString>> playerEnvironment() const;
    // Whether a variable of playerEnvironment() holds a secret, which is never to be printed.
    [[nodiscard]] static bool holdsSecret(const QString &variable);

Q_SIGNALS:
    // Emitted by start() right before ffmpeg runs, i.e. only when the media is not there yet.
    void mediaGenerationStarted();

private:
    bool prepareMedia(QString *error);
    void prepareListener(QTcpServer *server);
    void acceptPendingConnections(QTcpServer *server);

    Options _options;
    QTcpServer *_httpServer = nullptr;
    QSslServer *_httpsServer = nullptr;
    std::unique_ptr<DemoPortalDetail::PortalRouter> _router;
    QString _caCertificatePath;
    DemoPortalDetail::DemoSecrets _secrets;
    bool _started = false;
};
