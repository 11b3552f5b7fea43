/*
 * Runs a demo portal and checks its answers from the client's side: playlists, deliberate faults,
 * HTTPS, raw requests, remembered ports and generated media. Most tests share the portal that
 * initTestCase() starts without media, and fetch from it through one network manager; exact bytes
 * go through RawHttp instead. Requests are waited for with the event loop running. The tests of
 * ports and media use portals and folders of their own, and the two media tests share one folder,
 * so that the second finds what the first had made.
 */
#include "raw_http.h"
#include "tests/support/demo_portal_fixture.h"
#include "tools/demo_portal/demo_catalog.h"
#include "tools/demo_portal/demo_portal.h"
#include "tools/demo_portal/live_playlist.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using DemoPortalDetail::LivePlaylist;

namespace {

constexpr int replyWaitMs = 15'000;
constexpr int generationWaitMs = 180'000; // ffmpeg on a busy machine

// Sends a GET and runs the event loop until the reply finishes or 15 seconds pass. A time-out is
// not reported: the reply comes back unfinished, which callers notice by isFinished() or by a
// wrong status. The caller owns the reply and has to drop it before the manager, its parent, goes.
std::unique_ptr<QNetworkReply> fetch(QNetworkAccessManager &network, const QNetworkRequest &request)
{
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // A reply that is already finished emits nothing more, and waiting for its signal would take
    // the full 15 seconds.
    if (!reply->isFinished())
        finished.wait(replyWaitMs);
    return reply;
}

// Gives 0 when no status line has arrived, as the missing attribute converts to 0; no expected
// status equals that.
int statusOf(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

class TestDemoPortal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void playlistRoutes_data();
    void playlistRoutes();
    void helpNamesThePlaylistAddresses();
    void demoPlaylistShape();
    void statusRoute_data();
    void statusRoute();
    void faultPlaylists();
    void requestsAreCountedByPath();
    void popularChannels_data();
    void popularChannels();
    void truncatedBodyIsAnError();
    void stalledBodyKeepsTheConnectionOpen();
    void https_data();
    void https();
    void pathTraversalIsRejected_data();
    void pathTraversalIsRejected();
    void keptAliveConnectionAnswersPipelinedRequests();
    void postsOnAKeptAliveConnection();
    void manyConcurrentConnections();
    void portsOfTheLastRun_data();
    void portsOfTheLastRun();
    void livePlaylistOverHttp();
    void mediaIsMadeOnceByPortalsStartedAtOnce();
    void generatedMedia();

private:
    // The path is appended as text and parsed by QUrl in its tolerant mode, so the blank in
    // "/u/alice/p@ss word" is encoded on the way out.
    QUrl http(const QString &path) const { return QUrl(_portal->httpBaseUrl().toString() + path); }
    // A request to the HTTPS listener that trusts the portal's own certificate.
    QNetworkRequest https(const QString &path) const;
    quint16 httpPort() const { return static_cast<quint16>(_portal->httpBaseUrl().port()); }

    QTemporaryDir _dataDir;
    QTemporaryDir _mediaDataDir; // of the two media tests, the first makes the media
    // Declared after the folders, so it is destroyed before the folder it serves from is removed.
    std::unique_ptr<DemoPortal> _portal;
    QNetworkAccessManager _network;
};

void TestDemoPortal::initTestCase()
{
    QVERIFY(_dataDir.isValid());
    DemoPortal::Options options;
    options.dataDir = _dataDir.path();
    // The user name has a case to get wrong, and the password holds an '@' and a blank, which have
    // to survive the encoding in paths and in the sign-in form.
    options.user = u"alice"_s;
    options.password = u"p@ss word"_s;
    options.playlistCode = u"abc123"_s;
    // Keeps the start quick and independent of ffmpeg. The media folder is therefore created by
    // hand below.
    options.generateMedia = false;
    _portal = std::make_unique<DemoPortal>(options);
    QString error;
    QVERIFY2(_portal->start(&error), qPrintable(error));

    // A file of our own in the media folder, for the traversal checks to have a served neighbour.
    QVERIFY(QDir().mkpath(_portal->mediaDir()));
    // Closed, and so written out, when this function returns, before a test asks for it.
    QFile notes(_portal->mediaDir() + u"/notes.txt"_s);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("just notes\n");
}

QNetworkRequest TestDemoPortal::https(const QString &path) const
{
    // A copy of the default configuration, set on this request alone. The process-wide default
    // stays without the portal's certificate, which the "system CAs only" row of https() depends
    // on.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(_portal->caCertificatePath()));
    QNetworkRequest request(QUrl(_portal->httpsBaseUrl().toString() + path));
    request.setSslConfiguration(tls);
    return request;
}

void TestDemoPortal::playlistRoutes_data()
{
    QTest::addColumn<bool>("overHttps");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    struct Route
    {
        const char *name;
        QString path;
        int status;
    };
    const QList<Route> routes = {
        {"demo code", u"/demo.m3u"_s, 200},
        {"configured code", u"/abc123.m3u"_s, 200},
        {"unknown code", u"/zzz999.m3u"_s, 404},
        {"code in other case", u"/ABC123.m3u"_s, 404},
        // What the player makes of a one-word code typed on its home screen.
        {"demo code below /u", u"/u/demo"_s, 200},
        {"configured code below /u", u"/u/abc123"_s, 200},
        {"unknown code below /u", u"/u/zzz999"_s, 404},
        {"file name below /u", u"/u/abc123.m3u"_s, 404},
        {"user name alone", u"/u/alice"_s, 404},
        {"right credentials", u"/u/alice/p@ss word"_s, 200},
        {"wrong password", u"/u/alice/p@ss"_s, 404},
        {"wrong user", u"/u/Alice/p@ss word"_s, 404},
        {"code and more below /u", u"/u/abc123/p@ss word"_s, 404},
        {"unknown path", u"/nothing/here"_s, 404},
        {"missing media file", u"/media/movies/no-such-film.mp4"_s, 404},
        // A popular-channels fault prefix leaves every other route as it is.
        {"code below a fault prefix", u"/test/popular-500/abc123.m3u"_s, 200},
        {"code below /u below the stall prefix", u"/test/popular-stall/u/abc123"_s, 200},
        {"credentials below a fault prefix", u"/test/popular-error/u/alice/p@ss word"_s, 200},
    };
    // Each route is tried on both listeners: 18 routes make 36 rows. The scheme is part of the row
    // name, so a failure shows which listener gave the answer.
    for (const bool overHttps : {false, true}) {
        for (const Route &route : routes)
            QTest::addRow("%s, %s", overHttps ? "https" : "http", route.name)
                << overHttps << route.path << route.status;
    }
}

void TestDemoPortal::playlistRoutes()
{
    QFETCH(bool, overHttps);
    QFETCH(QString, path);
    QFETCH(int, status);
    const auto reply = fetch(_network, overHttps ? https(path) : QNetworkRequest(http(path)));
    QVERIFY(reply->isFinished());
    QCOMPARE(statusOf(*reply), status);
    if (status == 200) {
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"audio/mpegurl"_s);
        // The first entry has to follow the header line directly, which also rules out an empty
        // playlist with status 200.
        QVERIFY(reply->readAll().startsWith("#EXTM3U\n#EXTINF:-1 "));
    }
}

void TestDemoPortal::helpNamesThePlaylistAddresses()
{
    const auto help = fetch(_network, QNetworkRequest(http(u"/"_s)));
    QCOMPARE(statusOf(*help), 200);
    const QByteArray text = help->readAll();
    // The configured code is spelled out, while the user name and password appear as placeholders
    // only.
    QVERIFY2(text.contains("\nPlaylist: /abc123.m3u, /u/abc123 or /u/USER/PASSWORD\n"), text.constData());
}

void TestDemoPortal::demoPlaylistShape()
{
    const auto reply = fetch(_network, QNetworkRequest(http(u"/demo.m3u"_s)));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QStringList lines = QString::fromUtf8(reply->readAll()).split(u'\n');
    QCOMPARE(lines.takeFirst(), u"#EXTM3U"_s);
    // Splitting text that ends in a newline leaves an empty last string. With it and the header
    // line taken off, an even number of lines must remain: one #EXTINF line and one address per
    // entry.
    QCOMPARE(lines.takeLast(), QString()); // ends with a newline
    QCOMPARE(lines.size() % 2, 0);

    // Captures the tvg-name (1), the logo (2), the group (3) and the name after the comma (4). The
    // id and the logo may be empty; the names and the group may not.
    static const QRegularExpression extinf(
        uR"re(^#EXTINF:-1 tvg-id="[^"]*" tvg-name="([^"]+)" tvg-logo="([^"]*)" group-title="([^"]+)",(.+)$)re"_s);
    const QString httpBase = _portal->httpBaseUrl().toString() + u'/';
    const QString logoBase = _portal->httpsBaseUrl().toString() + u"/media/logos/"_s;
    QHash<QString, QStringList> namesByGroup;
    int relativeLogos = 0;
    // Steps by pairs: lines[i] describes an entry and lines[i + 1] is its address. The even count
    // checked above keeps i + 1 in range.
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const QRegularExpressionMatch match = extinf.match(lines[i]);
        QVERIFY2(match.hasMatch(), qPrintable(lines[i]));
        QCOMPARE(match.captured(1), match.captured(4));
        QVERIFY2(lines[i + 1].startsWith(httpBase), qPrintable(lines[i + 1]));
        const QString logo = match.captured(2);
        // A logo is either relative, or absolute on the HTTPS listener, or absent. The relative
        // ones are counted, because the playlist is meant to hold exactly one of them.
        if (logo.startsWith(u"logos/"))
            ++relativeLogos;
        else if (!logo.isEmpty()) // some entries have none
            QVERIFY2(logo.startsWith(logoBase), qPrintable(logo));
        namesByGroup[match.captured(3)].append(match.captured(4));
    }

    QCOMPARE(relativeLogos, 1);
    // Names are appended in playlist order, so this checks the order of the episodes as well as
    // their presence.
    QCOMPARE(namesByGroup.value(u"Series: Demo Show"_s),
             QStringList({u"Demo Show S01 E01"_s, u"Demo Show S01 E02"_s, u"Demo Show S01 E03"_s}));
    QVERIFY(namesByGroup.value(u"Movies"_s).contains(u"Demo Film One (2023) 1080p"_s));
    for (const QString &group : {u"Live: News"_s, u"Live: Sports"_s, u"1 UK"_s, u"2 US"_s, u"10 Sports"_s, u"UK"_s,
                                 u"ALL On Demand"_s, u"Catchup"_s, u"Special Events"_s})
        QVERIFY2(!namesByGroup.value(group).isEmpty(), qPrintable(group));
}

void TestDemoPortal::statusRoute_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    for (int status : {200, 204, 400, 401, 403, 404, 410, 429, 500, 502, 503})
        QTest::addRow("%d", status) << u"/test/status/%1"_s.arg(status) << status;
    // Outside the range the route accepts, these two are answered as unknown paths: their 404 does
    // not come from the number in the path.
    QTest::newRow("beyond 599") << u"/test/status/600"_s << 404;
    QTest::newRow("not a number") << u"/test/status/ok"_s << 404;
}

void TestDemoPortal::statusRoute()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    const auto reply = fetch(_network, QNetworkRequest(http(path)));
    QVERIFY(reply->isFinished());
    QCOMPARE(statusOf(*reply), status);
    const QByteArray body = reply->readAll();
    // A 204 answer has no body by the rules of HTTP; the others begin with their number, as in
    // "503 ".
    if (status == 204)
        QVERIFY(body.isEmpty());
    else
        QVERIFY2(body.startsWith(QByteArray::number(status) + ' '), body.constData());
}

void TestDemoPortal::faultPlaylists()
{
    const auto empty = fetch(_network, QNetworkRequest(http(u"/test/empty.m3u"_s)));
    QCOMPARE(statusOf(*empty), 200);
    QCOMPARE(empty->readAll(), QByteArray());

    const auto redirected = fetch(_network, QNetworkRequest(http(u"/test/redirect.m3u"_s)));
    QCOMPARE(redirected->error(), QNetworkReply::NoError);
    // The manager follows redirects by default, so the reply's address is that of the final
    // answer, the playlist under the configured code.
    QCOMPARE(redirected->url().path(), u"/abc123.m3u"_s);
    QVERIFY(redirected->readAll().startsWith("#EXTM3U\n"));

    const auto invalid = fetch(_network, QNetworkRequest(http(u"/test/invalid-utf8.m3u"_s)));
    QCOMPARE(statusOf(*invalid), 200);
    // The byte 0xFF occurs nowhere in valid UTF-8. It has to arrive unchanged, so the raw bytes
    // are searched without decoding them first.
    QVERIFY(invalid->readAll().contains("Bad \xFF Name"));

    const auto windows = fetch(_network, QNetworkRequest(http(u"/test/bom-crlf.m3u"_s)));
    QCOMPARE(statusOf(*windows), 200);
    const QByteArray body = windows->readAll();
    QVERIFY(body.startsWith("\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:"));
    QCOMPARE(body.count("#EXTINF:"), 3);
    // One header line and two lines for each of the three entries make seven. As many CRLF pairs
    // as line feeds means that no line ends in a bare line feed.
    QCOMPARE(body.count('\n'), 7);
    QCOMPARE(body.count("\r\n"), 7);
}

void TestDemoPortal::requestsAreCountedByPath()
{
    // Fetches the counts anew on each call, as an object of path to number.
    const auto counts = [&] {
        const auto reply = fetch(_network, QNetworkRequest(http(u"/test/requests"_s)));
        return QJsonDocument::fromJson(reply->readAll()).object();
    };
    // Earlier tests have used the same portal, so the counts are cleared first. The empty object
    // that follows shows that the reset does not count itself.
    QCOMPARE(statusOf(*fetch(_network, QNetworkRequest(http(u"/test/requests/reset"_s)))), 200);
    QCOMPARE(counts(), QJsonObject());

    // The query is not part of the path; answers that fail are requests all the same.
    (void)fetch(_network, QNetworkRequest(http(u"/abc123.m3u"_s)));
    (void)fetch(_network, https(u"/abc123.m3u?again=1"_s));
    (void)fetch(_network, QNetworkRequest(http(u"/test/status/503"_s)));
    // The two for the playlist are one request over HTTP and one over HTTPS with a query: both
    // listeners add to the same count.
    const QJsonObject expected{{u"/abc123.m3u"_s, 2}, {u"/test/status/503"_s, 1}};
    QCOMPARE(counts(), expected);
    // Reading them counts nothing.
    QCOMPARE(counts(), expected);

    QCOMPARE(statusOf(*fetch(_network, QNetworkRequest(http(u"/test/requests/reset"_s)))), 200);
    QCOMPARE(counts(), QJsonObject());
}

void TestDemoPortal::popularChannels_data()
{
    QTest::addColumn<bool>("overHttps");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("jsonStatus"); // the document's "status"; empty: the body is no JSON object
    for (const bool overHttps : {false, true}) {
        const char *scheme = overHttps ? "https" : "http";
        QTest::addRow("%s", scheme) << overHttps << QString() << 200 << u"success"_s;
        QTest::addRow("%s, 500", scheme) << overHttps << u"/test/popular-500"_s << 500 << QString();
        QTest::addRow("%s, invalid JSON", scheme) << overHttps << u"/test/popular-invalid-json"_s << 200 << QString();
        QTest::addRow("%s, error status", scheme) << overHttps << u"/test/popular-error"_s << 200 << u"error"_s;
    }
    // A prefix the portal does not know is no fault prefix, so the whole path is unknown.
    QTest::newRow("unknown fault prefix") << false << u"/test/popular-teapot"_s << 404 << QString();
}

void TestDemoPortal::popularChannels()
{
    QFETCH(bool, overHttps);
    QFETCH(QString, prefix);
    QFETCH(int, status);
    QFETCH(QString, jsonStatus);
    const QString path = prefix + u"/popularchannels/api_channels.php"_s;
    const auto reply = fetch(_network, overHttps ? https(path) : QNetworkRequest(http(path)));
    QVERIFY(reply->isFinished());
    QCOMPARE(statusOf(*reply), status);
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    // Covers the 500 answer and the invalid JSON alike: parsing gives a document that is no
    // object, and there is nothing further to read from it.
    if (jsonStatus.isEmpty()) {
        QVERIFY(!document.isObject());
        return;
    }
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"application/json"_s);
    QCOMPARE(document[u"status"_s].toString(), jsonStatus);
    // With the status "error" the document's own status is what matters, so its data is left
    // unchecked.
    if (jsonStatus != u"success")
        return;

    const QJsonArray data = document[u"data"_s].toArray();
    const QList<DemoCatalog::PopularChannel> expected = DemoCatalog::popularChannels();
    // Compared before the loop, which uses the same index for both lists.
    QCOMPARE(data.size(), expected.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QJsonObject channel = data[i].toObject();
        QCOMPARE(channel[u"channel_name"_s].toString(), expected[i].name);
        QVERIFY(channel[u"category"_s].isString());
        // Both forms are allowed, so a client has to cope with a resolution given as a number or
        // as text.
        QVERIFY(channel[u"resolution"_s].isDouble() || channel[u"resolution"_s].isString());
        const QJsonValue viewers = channel[u"active_viewers"_s];
        QVERIFY(viewers.isDouble());
        // Accepts whole numbers only: toInteger() gives 0 for a fraction, so 12.5 would be
        // compared with 0 and fail.
        QCOMPARE(viewers.toDouble(), double(viewers.toInteger()));
    }
}

void TestDemoPortal::truncatedBodyIsAnError()
{
    const auto reply = fetch(_network, QNetworkRequest(http(u"/test/truncated.m3u"_s)));
    QVERIFY(reply->isFinished());
    QCOMPARE(statusOf(*reply), 200);
    // The status line arrived intact, so the status alone does not reveal the fault. The error
    // arises because the connection ends before the announced Content-Length is reached, as the
    // next check shows.
    QCOMPARE_NE(reply->error(), QNetworkReply::NoError);
    QCOMPARE_LT(reply->readAll().size(), reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
}

void TestDemoPortal::stalledBodyKeepsTheConnectionOpen()
{
    // Not through fetch(), which would wait its full 15 seconds for an end that never comes. The
    // arrival of the first bytes is waited for instead.
    std::unique_ptr<QNetworkReply> reply(_network.get(QNetworkRequest(http(u"/test/stall.m3u"_s))));
    QTRY_VERIFY_WITH_TIMEOUT(reply->bytesAvailable() > 0, replyWaitMs);
    QCOMPARE(statusOf(*reply), 200);
    // peek() leaves the bytes in the reply. They show that the body has begun, so the portal
    // stalls in the middle of it and not before the head.
    QVERIFY(reply->peek(8) == "#EXTM3U\n");
    QVERIFY(!reply->isFinished());
    reply->abort();
}

void TestDemoPortal::https_data()
{
    QTest::addColumn<bool>("trustPortalCa");
    QTest::newRow("portal CA added") << true;
    QTest::newRow("system CAs only") << false;
}

void TestDemoPortal::https()
{
    QFETCH(bool, trustPortalCa);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // For a client AutoVerifyPeer means that the certificate is checked. Without that, the row
    // lacking the portal's CA would connect and prove nothing.
    QCOMPARE(tls.peerVerifyMode(), QSslSocket::AutoVerifyPeer); // i.e. verified, as a client
    if (trustPortalCa) {
        const QList<QSslCertificate> ca = QSslCertificate::fromPath(_portal->caCertificatePath());
        QCOMPARE(ca.size(), 1);
        tls.addCaCertificates(ca);
    }
    QNetworkRequest request(QUrl(_portal->httpsBaseUrl().toString() + u"/demo.m3u"_s));
    request.setSslConfiguration(tls);

    QNetworkAccessManager network; // its own connection cache: no TLS session is shared between rows
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    // The spies are connected before the event loop runs again, so neither signal can be missed.
    QSignalSpy sslErrors(reply.get(), &QNetworkReply::sslErrors);
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(replyWaitMs));

    if (trustPortalCa) {
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(statusOf(*reply), 200);
        QVERIFY(reply->readAll().startsWith("#EXTM3U"));
        QCOMPARE(sslErrors.size(), 0);
    } else {
        // The errors are reported once and nobody ignores them, so the handshake is given up and
        // no HTTP answer follows.
        QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        QCOMPARE(sslErrors.size(), 1);
    }
}

void TestDemoPortal::pathTraversalIsRejected_data()
{
    QTest::addColumn<QByteArray>("target");
    // The key lies in the data folder's tls folder, a sibling of the media folder, so one step up
    // is enough to reach it. The paths go out through RawHttp because QNetworkAccessManager could
    // resolve the dots before sending.
    QTest::newRow("dot dot") << "/media/../tls/key.pem"_ba;
    QTest::newRow("encoded dot dot") << "/media/%2e%2e/tls/key.pem"_ba;
    QTest::newRow("encoded slash") << "/media/..%2Ftls%2Fkey.pem"_ba;
    QTest::newRow("backslash") << "/media/..%5Ctls%5Ckey.pem"_ba;
    QTest::newRow("hidden file") << "/media/.complete"_ba;
    // Starts one folder deeper, below a channel, and therefore takes two steps up.
    QTest::newRow("through live segment") << "/live/news-24/..%2F..%2Ftls%2Fkey.pem"_ba;
}

void TestDemoPortal::pathTraversalIsRejected()
{
    QFETCH(QByteArray, target);
    // The counter-check: an ordinary file in the media folder is served. Without it the refusals
    // below could simply mean that nothing is served from there.
    QByteArray received = RawHttp::get(httpPort(), "/media/notes.txt");
    QCOMPARE(RawHttp::takeResponse(&received).body, "just notes\n"_ba);

    received = RawHttp::get(httpPort(), target);
    const RawHttp::Response response = RawHttp::takeResponse(&received);
    // Either refusal will do, whether the path is rejected as malformed or just not found; the
    // key's text must not appear in the body in any case.
    QVERIFY2(response.status == 400 || response.status == 404, response.head.constData());
    QVERIFY(!response.body.contains("PRIVATE KEY"));
}

void TestDemoPortal::keptAliveConnectionAnswersPipelinedRequests()
{
    // The three requests go out in one write, before the first is answered, and the answers must
    // come back in the same order. Only the last asks for the connection to close, which ends
    // exchange().
    QByteArray received = RawHttp::exchange(httpPort(),
                                            "HEAD /demo.m3u HTTP/1.1\r\nHost: x\r\n\r\n"
                                            "GET /test/status/204 HTTP/1.1\r\nHost: x\r\n\r\n"
                                            "GET /demo.m3u HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // A HEAD answer announces the length of a body it does not send. Taken without the flag, it
    // would swallow that many bytes of the answers behind it.
    const RawHttp::Response head = RawHttp::takeResponse(&received, true);
    const RawHttp::Response noContent = RawHttp::takeResponse(&received, true);
    const RawHttp::Response playlist = RawHttp::takeResponse(&received);

    QCOMPARE(head.status, 200);
    QCOMPARE(head.header("Connection"), "keep-alive"_ba);
    QCOMPARE(noContent.status, 204);
    QVERIFY(noContent.header("Content-Length").isEmpty());
    QCOMPARE(playlist.status, 200);
    QCOMPARE(playlist.header("Connection"), "close"_ba);
    QVERIFY(playlist.body.startsWith("#EXTM3U\n"));
    // HEAD has to announce the same length GET does, and the body received must really be that
    // long.
    QCOMPARE(playlist.header("Content-Length"), head.header("Content-Length"));
    QCOMPARE(playlist.body.size(), head.header("Content-Length").toLongLong());
    QCOMPARE(received, QByteArray()); // nothing after the announced lengths
}

// The guide search's sign-in form is read and answered; a POST anywhere else is refused, its body
// skipped; the connection goes on after both.
void TestDemoPortal::postsOnAKeptAliveConnection()
{
    // The lengths have to match the bodies: the form has 35 characters, with "p%40ss+word"
    // standing for "p@ss word", and "hello" has 5. Nothing separates a body from the next request,
    // so a server that skipped too little or too much would misread the request line that follows.
    QByteArray received = RawHttp::exchange(
        httpPort(),
        "POST /epgsearch2/login.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 35\r\n\r\nusername=alice&password=p%40ss+word"
        "POST /demo.m3u HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello"
        "GET /demo.m3u HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const RawHttp::Response signIn = RawHttp::takeResponse(&received);
    const RawHttp::Response refused = RawHttp::takeResponse(&received);
    const RawHttp::Response playlist = RawHttp::takeResponse(&received);

    QCOMPARE(signIn.status, 302);
    QCOMPARE(signIn.header("Location"), "index.php?welcome=1"_ba);
    QVERIFY(signIn.head.contains("Set-Cookie: EPGSESSID="));
    // The refusal names the allowed methods and comes without closing the connection, so the GET
    // behind it can still be answered.
    QCOMPARE(refused.status, 405);
    QCOMPARE(refused.header("Allow"), "GET, HEAD"_ba);
    QCOMPARE(playlist.status, 200);
    QVERIFY(playlist.body.startsWith("#EXTM3U\n"));
}

void TestDemoPortal::manyConcurrentConnections()
{
    constexpr int count = 40;
    // Held by pointer, since a socket can be neither copied nor moved when the vector grows.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    int closed = 0;
    for (int i = 0; i < count; ++i) {
        auto &socket = sockets.emplace_back(std::make_unique<QTcpSocket>());
        connect(socket.get(), &QTcpSocket::disconnected, this, [&closed] { ++closed; });
        socket->connectToHost(QHostAddress::LocalHost, httpPort());
    }
    // All are connected before the first request goes out, so the server holds them at once.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(sockets.begin(), sockets.end(),
                                         [](const auto &s) { return s->state() == QAbstractSocket::ConnectedState; }),
                             replyWaitMs);
    for (auto &socket : sockets)
        socket->write("GET /test/status/200 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // Each request asks for the close, so a disconnect marks a finished answer. The bytes received
    // stay readable afterwards, and the answers can be checked in one go.
    QTRY_COMPARE_WITH_TIMEOUT(closed, count, replyWaitMs);
    for (auto &socket : sockets)
        QVERIFY(socket->readAll().startsWith("HTTP/1.1 200 OK\r\n"));
}

void TestDemoPortal::portsOfTheLastRun_data()
{
    QTest::addColumn<QString>("memory"); // the data folder's ports.json, %1 and %2 the remembered ports; empty: none
    QTest::addColumn<bool>("rememberedTaken");
    QTest::addColumn<bool>("fallbackTaken");
    QTest::addColumn<bool>("anyPortGiven"); // as with --http-port 0 --https-port 0
    QTest::addColumn<QString>("expected");  // "remembered", "fallback" or "other" ports
    const QString memory = uR"({"http": %1, "https": %2})"_s;
    QTest::newRow("remembered ports free") << memory << false << false << false << u"remembered"_s;
    QTest::newRow("remembered ports taken") << memory << true << false << false << u"fallback"_s;
    // Nothing of the test's choosing is free, so the portal must take other ports instead of
    // failing to start.
    QTest::newRow("remembered and fallback ports taken") << memory << true << true << false << u"other"_s;
    QTest::newRow("nothing remembered") << QString() << false << false << false << u"fallback"_s;
    // The closing brace is missing, so the file does not parse and counts as no memory at all.
    QTest::newRow("damaged memory") << uR"({"http": %1, "https": %2)"_s << false << false << false << u"fallback"_s;
    // The file parses, but holds one port as text and the other as a fraction; neither is
    // accepted.
    QTest::newRow("no port numbers") << uR"({"http": "%1", "https": %2.5})"_s << false << false << false
                                     << u"fallback"_s;
    QTest::newRow("any port given") << memory << true << true << true << u"other"_s;
}

void TestDemoPortal::portsOfTheLastRun()
{
    QFETCH(QString, memory);
    QFETCH(bool, rememberedTaken);
    QFETCH(bool, fallbackTaken);
    QFETCH(bool, anyPortGiven);
    QFETCH(QString, expected);

    // Free ports of the system's choosing stand for the remembered ports, the fallback ports and
    // the fallback ports of the next run (HTTP and HTTPS each), so that the fixed defaults, which
    // a portal of the developer's may hold, stay out of it. A server of the test's own keeps a
    // port taken.
    std::array<QTcpServer, 6> holders;
    std::array<quint16, 6> ports{};
    // All six are held at the same time, so the system cannot hand out the same port twice.
    for (std::size_t i = 0; i < holders.size(); ++i) {
        QVERIFY(holders[i].listen(QHostAddress::LocalHost, 0));
        ports[i] = holders[i].serverPort();
    }
    // Frees a pair of HTTP and HTTPS ports; the argument is the index of the first: 0 for the
    // remembered, 2 for the fallback, 4 for the next run's fallback pair.
    const auto release = [&holders](std::size_t first) {
        holders[first].close();
        holders[first + 1].close();
    };
    const std::pair remembered(ports[0], ports[1]);
    const std::pair fallback(ports[2], ports[3]);
    const std::pair nextFallback(ports[4], ports[5]);

    QTemporaryDir dataDir;
    const QString memoryPath = dataDir.filePath(u"ports.json"_s);
    QByteArray memoryBefore;
    if (!memory.isEmpty()) {
        // Written exactly as the row gives it, damaged or not, and kept for the comparison at the
        // end. The arg() with two strings fills both places in one pass.
        memoryBefore = memory.arg(QString::number(remembered.first), QString::number(remembered.second)).toUtf8();
        QFile file(memoryPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(memoryBefore);
    }
    if (!rememberedTaken)
        release(0);
    if (!fallbackTaken)
        release(2);

    DemoPortal::Options options;
    // No value means that no port was asked for, so memory and fallback apply; 0 asks for whatever
    // port the system gives.
    options.httpPort = anyPortGiven ? std::optional<quint16>(0) : std::nullopt;
    options.httpsPort = options.httpPort;
    options.fallbackHttpPort = fallback.first;
    options.fallbackHttpsPort = fallback.second;
    std::pair<quint16, quint16> taken;
    // Starts a portal, notes its two ports and destroys it on return, which frees the ports for
    // the next run. The lambda takes the options by reference, so later changes to them reach the
    // second run.
    const auto run = [&] {
        QString error;
        const auto portal = DemoPortalFixture::start(dataDir.path(), &error, false, options);
        QVERIFY2(portal, qPrintable(error));
        taken = {quint16(portal->httpBaseUrl().port()), quint16(portal->httpsBaseUrl().port())};
    };

    run();
    // A failed QVERIFY2 in the lambda leaves only the lambda, so the test has to stop here by
    // itself.
    if (QTest::currentTestFailed())
        return;
    if (expected == u"remembered") {
        QCOMPARE(taken, remembered);
    } else if (expected == u"fallback") {
        QCOMPARE(taken, fallback);
    } else {
        // Other ports are those outside the six set aside, none of which the portal may have
        // reported.
        for (const quint16 port : {taken.first, taken.second})
            QVERIFY(std::find(ports.begin(), ports.end(), port) == ports.end());
    }

    if (anyPortGiven) { // for this run only: nothing is remembered
        QFile file(memoryPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), memoryBefore);
        return;
    }
    // The next run takes the same ports again, whatever its fallback ports: the addresses the
    // player saved still answer.
    const std::pair first = taken;
    // The new fallback ports are made free on purpose. The second run could take them, so getting
    // the first run's ports again shows that these were remembered, even where the memory was
    // damaged or missing before.
    release(4);
    options.fallbackHttpPort = nextFallback.first;
    options.fallbackHttpsPort = nextFallback.second;
    run();
    QCOMPARE(taken, first);
}

void TestDemoPortal::livePlaylistOverHttp()
{
    // The sequence number depends on the clock and may move on while the request is under way.
    // Taking it before and after gives the range the answer must fall in.
    const qint64 before = LivePlaylist::mediaSequence(QDateTime::currentMSecsSinceEpoch());
    const auto reply = fetch(_network, QNetworkRequest(http(u"/live/news-24.m3u8"_s)));
    const qint64 after = LivePlaylist::mediaSequence(QDateTime::currentMSecsSinceEpoch());
    QCOMPARE(statusOf(*reply), 200);
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"application/vnd.apple.mpegurl"_s);

    const QString playlist = QString::fromUtf8(reply->readAll());
    const QRegularExpressionMatch sequence =
        QRegularExpression(u"#EXT-X-MEDIA-SEQUENCE:(\\d+)\n"_s).match(playlist);
    QVERIFY(sequence.hasMatch());
    QCOMPARE_GE(sequence.captured(1).toLongLong(), before);
    QCOMPARE_LE(sequence.captured(1).toLongLong(), after);
    QCOMPARE(playlist.count(u"#EXTINF:"_s), DemoCatalog::liveWindowSegments);
    // An end mark would tell a player that the stream is complete, and it would stop asking for
    // new segments.
    QVERIFY(!playlist.contains(u"#EXT-X-ENDLIST"_s));

    const auto unknown = fetch(_network, QNetworkRequest(http(u"/live/no-such-channel.m3u8"_s)));
    QCOMPARE(statusOf(*unknown), 404);
}

void TestDemoPortal::mediaIsMadeOnceByPortalsStartedAtOnce()
{
    QVERIFY(_mediaDataDir.isValid());
    // A lock left behind by a portal killed while it made the media: its process is gone.
    QProcess gone;
    // Asking for the help makes the program exit by itself, which leaves the id of a process that
    // no longer runs.
    gone.start(QStringLiteral(VELMO_DEMO_PORTAL), {u"--help"_s});
    QVERIFY(gone.waitForStarted());
    // Read while the process counts as running; QProcess gives 0 once it has finished.
    const qint64 gonePid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QFile staleLock(_mediaDataDir.filePath(u"media.lock"_s));
    QVERIFY(staleLock.open(QIODevice::WriteOnly));
    // The first line is the dead process's id and the second the program's name. The file is
    // closed before the portals start, so they find it written out.
    staleLock.write(QByteArray::number(gonePid) + "\nvelmo-demo-portal\n");
    staleLock.close();

    // Both come up; the one that gets the lock first makes the media, the other finds it complete.
    struct Program
    {
        QProcess process;
        QString envFile; // appears once the portal listens
    };
    QTemporaryDir runDir;
    std::array<Program, 2> portals;
    for (Program &portal : portals) {
        portal.envFile = runDir.filePath(u"portal%1.env"_s.arg(&portal - portals.data()));
        // The output is not needed, and discarding it spares the test from reading it. The error
        // output stays captured for the report below.
        portal.process.setStandardOutputFile(QProcess::nullDevice());
        // Both work on the same data folder, so they compete for its lock. Port 0 lets the system
        // choose, so they do not compete for ports too.
        portal.process.start(QStringLiteral(VELMO_DEMO_PORTAL),
                             {u"--data-dir"_s, _mediaDataDir.path(), u"--env-file"_s, portal.envFile,
                              u"--http-port"_s, u"0"_s, u"--https-port"_s, u"0"_s});
    }
    // A portal that has exited ends the wait as well; otherwise an early failure would show only
    // after the full three minutes.
    const auto upOrGone = [](const Program &portal) {
        return QFile::exists(portal.envFile) || portal.process.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(portals.begin(), portals.end(), upOrGone), generationWaitMs);

    qsizetype generations = 0;
    for (Program &portal : portals) {
        // Noted before the portal is asked to end, so it tells whether the portal was up, not what
        // became of the file afterwards.
        const bool up = QFile::exists(portal.envFile);
        portal.process.terminate();
        QVERIFY(portal.process.waitForFinished(replyWaitMs));
        const QByteArray report = portal.process.readAllStandardError();
        // On a failure the portal's own error output becomes the test's message.
        QVERIFY2(up, report.constData());
        generations += report.count("Generating demo media");
    }
    // Two would mean that both made the media despite the lock. None would mean that neither had
    // to, though the folder was new.
    QCOMPARE(generations, 1);
}

void TestDemoPortal::generatedMedia()
{
    // Made by the portals of the test before; made here when this test runs alone.
    DemoPortal::Options options;
    options.dataDir = _mediaDataDir.path();
    auto portal = std::make_unique<DemoPortal>(options);
    QString error;
    QVERIFY2(portal->start(&error), qPrintable(error));

    // Gathered from the catalog itself, so an entry added to these lists is checked without a
    // change here.
    QStringList expected = DemoCatalog::episodes();
    expected << DemoCatalog::filmWithTracksMp4() << DemoCatalog::filmWithTracksMkv() << DemoCatalog::filmPlainMp4()
             << DemoCatalog::filmAvi();
    for (const DemoCatalog::Logo &logo : DemoCatalog::logos())
        expected << logo.mediaPath;
    for (int i = 0; i < DemoCatalog::liveSegmentCount; ++i)
        expected << DemoCatalog::liveSegmentMediaPath(i);
    // A missing file has size 0 as well, so one comparison catches both a missing and an empty
    // one.
    for (const QString &path : expected)
        QVERIFY2(QFileInfo(portal->mediaDir() + u'/' + path).size() > 0, qPrintable(path));

    QFile film(portal->mediaDir() + u'/' + DemoCatalog::filmWithTracksMp4());
    QVERIFY(film.open(QIODevice::ReadOnly));
    const QByteArray filmBytes = film.readAll();
    const QByteArray filmPath = "/media/" + DemoCatalog::filmWithTracksMp4().toUtf8();
    const auto port = static_cast<quint16>(portal->httpBaseUrl().port());

    // Both ends of a byte range are included: 100 to 1099 is 1099 - 100 + 1 = 1000 bytes, the
    // slice of the file compared below.
    QByteArray received = RawHttp::exchange(port, "GET " + filmPath + " HTTP/1.1\r\nRange: bytes=100-1099\r\n"
                                                  "Connection: close\r\n\r\n");
    RawHttp::Response response = RawHttp::takeResponse(&received);
    QCOMPARE(response.status, 206);
    QCOMPARE(response.header("Content-Range"), "bytes 100-1099/" + QByteArray::number(filmBytes.size()));
    QCOMPARE(response.header("Content-Type"), "video/mp4"_ba);
    QCOMPARE(response.header("Accept-Ranges"), "bytes"_ba);
    QCOMPARE(response.body.size(), 1000);
    QCOMPARE(response.body, filmBytes.sliced(100, 1000));

    // The last byte has the index size - 1, so a range starting at the size lies just past the end
    // and cannot be satisfied.
    received = RawHttp::exchange(port, "GET " + filmPath + " HTTP/1.1\r\nRange: bytes="
                                           + QByteArray::number(filmBytes.size()) + "-\r\nConnection: close\r\n\r\n");
    QCOMPARE(RawHttp::takeResponse(&received).status, 416);

    // Matroska keeps the track titles (stored as plain text), for a player to list them by.
    QFile mkv(portal->mediaDir() + u'/' + DemoCatalog::filmWithTracksMkv());
    QVERIFY(mkv.open(QIODevice::ReadOnly));
    const QByteArray mkvBytes = mkv.readAll();
    QVERIFY(mkvBytes.contains("Deutsch"));
    QVERIFY(mkvBytes.contains("English subtitles"));

    received = RawHttp::get(port, "/live/sports-one/seg2.ts");
    response = RawHttp::takeResponse(&received);
    QCOMPARE(response.status, 200);
    QCOMPARE(response.header("Content-Type"), "video/mp2t"_ba);
    // The address names a channel, while the file lies in the common live folder; the sizes must
    // agree.
    QCOMPARE(response.body.size(), QFileInfo(portal->mediaDir() + u"/live/seg2.ts"_s).size());
}

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestDemoPortal)
#include "tst_demo_portal.moc"
