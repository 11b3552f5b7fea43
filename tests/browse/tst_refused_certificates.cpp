// The playlist screen over HTTPS whose certificate must not be trusted: one no authority of the
// player vouches for, and a trusted one made out for another host name. Both are refused: the
// playlist does not load, the user reads the failure, and not one byte of the request (whose path
// holds the portal password) reaches the server. A trusted certificate for the right address
// loads, so the server itself is sound. The server is a TLS server of the test's own over
// loopback, which sees every byte that arrives.

#include "velmo_playlist_screen.h"
#include "tests/support/browse_services_fixture.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray playlist = "#EXTM3U\n#EXTINF:-1 group-title=\"News\",News One\nhttp://127.0.0.1:9/1.ts\n";

// A self-signed certificate (its own authority) for `subjectAltName`, with its key, in `dir`.
bool makeCertificate(const QTemporaryDir &dir, const QString &name, const QString &subjectAltName)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStandardPaths::findExecutable(u"openssl"_s),
                  {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"30"_s, u"-subj"_s,
                   u"/CN=velmo-test"_s, u"-addext"_s, u"subjectAltName="_s + subjectAltName, u"-addext"_s,
                   u"basicConstraints=critical,CA:TRUE"_s, u"-keyout"_s, dir.filePath(name + u".key"_s), u"-out"_s,
                   dir.filePath(name + u".pem"_s)});
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

// Serves `playlist` to every request over TLS with the given certificate, and keeps every byte
// that arrived after a handshake.
class PlaylistServer : public QObject
{
public:
    PlaylistServer(const QSslCertificate &certificate, const QSslKey &key)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate);
        tls.setPrivateKey(key);
        _server.setSslConfiguration(tls);
        // A client that refuses the certificate ends the handshake: that connection never comes
        // out as pending, it fails here.
        connect(&_server, &QSslServer::errorOccurred, this,
                [this](QSslSocket *, QAbstractSocket::SocketError) { ++handshakeFailures; });
        connect(&_server, &QSslServer::pendingConnectionAvailable, this, [this] {
            while (_server.hasPendingConnections()) {
                auto *socket = static_cast<QSslSocket *>(_server.nextPendingConnection());
                connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                    received += socket->readAll();
                    if (!received.contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: audio/x-mpegurl\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(playlist.size()) + "\r\n\r\n" + playlist);
                    socket->disconnectFromHost();
                });
                connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool listen() { return _server.listen(QHostAddress::LocalHost); }
    [[nodiscard]] quint16 port() const { return _server.serverPort(); }

    QByteArray received;
    int handshakeFailures = 0;

private:
    QSslServer _server;
};

} // namespace

class TestRefusedCertificates : public QObject
{
    Q_OBJECT

    QTemporaryDir _certificates;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(makeCertificate(_certificates, u"untrusted"_s, u"IP:127.0.0.1,DNS:localhost"_s));
        QVERIFY(makeCertificate(_certificates, u"other-host"_s, u"DNS:portal.example"_s));
        QVERIFY(makeCertificate(_certificates, u"sound"_s, u"IP:127.0.0.1,DNS:localhost"_s));
    }

    void onlyATrustedCertificateOfTheHostIsAccepted_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("loads");
        QTest::newRow("no authority vouches for it") << u"untrusted"_s << false << false;
        QTest::newRow("trusted, for another host name") << u"other-host"_s << true << false;
        QTest::newRow("trusted, for this address") << u"sound"_s << true << true;
    }

    void onlyATrustedCertificateOfTheHostIsAccepted()
    {
        QFETCH(QString, certificate);
        QFETCH(bool, trusted);
        QFETCH(bool, loads);
        const QString pem = _certificates.filePath(certificate + u".pem"_s);
        QFile keyFile(_certificates.filePath(certificate + u".key"_s));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        PlaylistServer server(QSslCertificate::fromPath(pem).constFirst(), QSslKey(&keyFile, QSsl::Rsa));
        QVERIFY(server.listen());

        Settings settings;
        if (trusted)
            settings.extraCaCertificates = QSslCertificate::fromPath(pem);
        BrowseServicesFixture fixture(settings);
        VelmoPlaylistScreen screen;
        screen.setServices(&fixture.services);
        QSignalSpy loading(&screen, &VelmoPlaylistScreen::loadingChanged);
        screen.open(u"https://127.0.0.1:%1/u/viewer/s3cret-password"_s.arg(server.port()));
        QTRY_VERIFY_WITH_TIMEOUT(!screen.loading(), 30000);

        if (loads) {
            QCOMPARE(screen.errorText(), QString());
            QVERIFY(server.received.startsWith("GET /u/viewer/s3cret-password "));
            return;
        }
        QCOMPARE(screen.errorText(), u"Failed to load playlist"_s);
        QCOMPARE(server.received, QByteArray());
        QTRY_VERIFY(server.handshakeFailures > 0);
    }
};

QTEST_GUILESS_MAIN(TestRefusedCertificates)
#include "tst_refused_certificates.moc"
