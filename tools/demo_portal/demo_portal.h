#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class QSslServer;
class QTcpServer;

namespace DemoPortalDetail {
class PortalRouter;
}

// The local demo portal: serves the demo playlist, live HLS channels, generated media files and
// fault-injection routes over HTTP and HTTPS on 127.0.0.1 only. Runs on the event loop of the
// thread that owns it, so tests can run it in-process next to their network clients.
class DemoPortal : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString dataDir; // holds media/ and tls/; created when missing
        QString user = QStringLiteral("demo");
        QString password = QStringLiteral("demo-password");
        // Served as "/{code}.m3u" and "/u/{code}"; so is the code "demo".
        QString playlistCode = QStringLiteral("demo");
        quint16 httpPort = 0;                          // 0: any free port
        quint16 httpsPort = 0;
        bool generateMedia = true; // make the media with ffmpeg when it is not there yet
    };

    explicit DemoPortal(Options options, QObject *parent = nullptr);
    ~DemoPortal() override;

    // Makes or loads the TLS certificate, generates the media when asked to and starts
    // listening. Blocks while ffmpeg runs (a few seconds, first start only).
    bool start(QString *error);

    [[nodiscard]] QUrl httpBaseUrl() const;  // "http://127.0.0.1:PORT", no trailing slash
    [[nodiscard]] QUrl httpsBaseUrl() const; // "https://127.0.0.1:PORT"
    [[nodiscard]] QString caCertificatePath() const;
    [[nodiscard]] QString mediaDir() const;

    // What the player needs to use this portal, in this order: VELMO_PORTAL_HTTP_BASE,
    // VELMO_PORTAL_HTTPS_BASE, VELMO_CA_CERTIFICATES, VELMO_MEDIA_BASE_URL.
    [[nodiscard]] QList<QPair<QString, QString>> playerEnvironment() const;

Q_SIGNALS:
    // Emitted by start() right before ffmpeg runs, i.e. only when the media is not there yet.
    void mediaGenerationStarted();

private:
    bool listen(QTcpServer *server, quint16 port, const char *scheme, QString *error);
    void acceptPendingConnections(QTcpServer *server);

    Options _options;
    QTcpServer *_httpServer = nullptr;
    QSslServer *_httpsServer = nullptr;
    std::unique_ptr<DemoPortalDetail::PortalRouter> _router;
    QString _caCertificatePath;
    bool _started = false;
};
