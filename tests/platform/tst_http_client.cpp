// The HTTP client layer: time-outs, cancelling, redirect policy and base URLs, over loopback.

#include "tests/support/demo_portal_fixture.h"
#include "blocking_wait.h"
#include "http_client.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class TestHttpClient : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    mutable QNetworkAccessManager _network;
    std::unique_ptr<DemoPortal> _portal;

    HttpClient client(HttpClient::Options options = {}) const
    {
        options.baseUrl = _portal->httpBaseUrl();
        return HttpClient(_network, options);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error, false);
        QVERIFY2(_portal, qPrintable(error));
    }

    void resolvesAgainstTheBaseUrl()
    {
        const HttpResponse response = blockingWait(client().get(u"/test/status/404"_s));
        QVERIFY(response.transportOk());
        QCOMPARE(response.statusCode, 404);
        QCOMPARE(client().resolve(u"a/b"_s, QUrlQuery(u"x=1&y=2"_s)).toString(),
                 _portal->httpBaseUrl().toString() + u"/a/b?x=1&y=2"_s);
    }

    // Servers read "+" in a query as a blank: a value's own "+" (a user name, a search text, a
    // key) is sent escaped, and the other characters arrive as they were given.
    void queryValuesArriveAsGiven()
    {
        QUrlQuery query;
        query.addQueryItem(u"user"_s, u"a+b c"_s);
        query.addQueryItem(u"sort"_s, u"added,DESC"_s);
        query.addQueryItem(u"q"_s, u"100% & more=#"_s);
        const QUrl url = client().resolve(u"a"_s, query);
        QCOMPARE(url.query(QUrl::FullyEncoded), u"user=a%2Bb%20c&sort=added,DESC&q=100%25%20%26%20more%3D%23"_s);
        const QUrlQuery received(url.query(QUrl::FullyEncoded).replace(u'+', u' '));
        QCOMPARE(received.queryItemValue(u"user"_s, QUrl::FullyDecoded), u"a+b c"_s);
        QCOMPARE(received.queryItemValue(u"q"_s, QUrl::FullyDecoded), u"100% & more=#"_s);
    }

    void redirectsFollowedOrNot()
    {
        QCOMPARE(blockingWait(client().get(u"/test/redirect.m3u"_s)).statusCode, 200);
        HttpClient::Options manual;
        manual.followRedirects = false;
        const HttpResponse response = blockingWait(client(manual).get(u"/test/redirect.m3u"_s));
        QCOMPARE(response.statusCode, 302);
        QVERIFY(response.header("location").endsWith("/demo.m3u"));
    }

    void silentServerHitsTheReceiveTimeout()
    {
        HttpClient::Options options;
        options.receiveTimeout = 300ms;
        const HttpResponse response = blockingWait(client(options).get(u"/test/stall.m3u"_s));
        QCOMPARE(response.failure, HttpResponse::Failure::ReceiveTimeout);
    }

    void handshakeThatNeverEndsHitsTheConnectTimeout()
    {
        // Accepts TCP connections and never answers, so a TLS handshake never completes.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        HttpClient::Options options;
        options.connectTimeout = 300ms;
        options.receiveTimeout = 60s;
        const HttpResponse response = blockingWait(
            HttpClient(_network, options).get(u"https://127.0.0.1:%1/x"_s.arg(silent.serverPort())));
        QCOMPARE(response.failure, HttpResponse::Failure::ConnectTimeout);
    }

    void cancelStopsARequestInFlight()
    {
        auto cancel = std::make_shared<HttpCancelHandle>();
        QTimer::singleShot(200ms, [cancel] { cancel->cancel(); });
        const HttpResponse response = blockingWait(client().get(u"/test/stall.m3u"_s, {}, cancel));
        QCOMPARE(response.failure, HttpResponse::Failure::Cancelled);

        // A handle cancelled before the request starts stops it before anything is sent.
        QCOMPARE(blockingWait(client().get(u"/demo.m3u"_s, {}, cancel)).failure, HttpResponse::Failure::Cancelled);
    }

    // A screen gives one handle to all its downloads and cancels it when it closes.
    void oneHandleCancelsEveryRequestGivenIt()
    {
        auto cancel = std::make_shared<HttpCancelHandle>();
        const HttpClient http = client();
        std::optional<HttpResponse> playlist, popular;
        // Named: a lambda's captures must outlive the coroutine it starts.
        const auto fetch = [&](QString path, std::optional<HttpResponse> &into) -> QCoro::Task<> {
            into = co_await http.get(path, {}, cancel);
        };
        auto first = fetch(u"/test/hang.m3u"_s, playlist);
        auto second = fetch(u"/test/popular-stall/popularchannels/api_channels.php"_s, popular);
        // Both are on their way once the portal has answered a third request.
        QCOMPARE(blockingWait(http.get(u"/demo.m3u"_s)).statusCode, 200);
        QVERIFY(!playlist && !popular);
        cancel->cancel();
        QTRY_VERIFY(playlist && popular);
        QCOMPARE(playlist->failure, HttpResponse::Failure::Cancelled);
        QCOMPARE(popular->failure, HttpResponse::Failure::Cancelled);
    }

    // A reply is deleted after its answer is returned and may still send a signal then (one its
    // transfer thread queued before a cancel, say): the finished call's state must not be reached.
    // The sanitizer build stops on the use after free this once was.
    void aReplysLateSignalsReachNothingOfTheCall()
    {
        auto cancel = std::make_shared<HttpCancelHandle>();
        const HttpClient http = client();
        std::optional<HttpResponse> response;
        const auto fetch = [&]() -> QCoro::Task<> { response = co_await http.get(u"/test/stall.m3u"_s, {}, cancel); };
        auto fetching = fetch();
        // Signals queued to the reply as its transfer thread would, just before the cancel: they
        // arrive after the call has returned.
        qsizetype resent = 0;
        QTimer::singleShot(100ms, [&] {
            for (QNetworkReply *reply : _network.findChildren<QNetworkReply *>()) {
                QMetaObject::invokeMethod(reply, [reply, &resent] {
                    Q_EMIT reply->requestSent();
                    Q_EMIT reply->metaDataChanged();
                    Q_EMIT reply->downloadProgress(1, 2);
                    ++resent;
                }, Qt::QueuedConnection);
            }
            cancel->cancel();
        });
        QTRY_VERIFY(resent > 0);
        QCOMPARE(response->failure, HttpResponse::Failure::Cancelled);
    }

    // A large body arrives whole however it is sent; one of announced length is handed over in
    // the transfer's own buffer, kept by the response, and a cut one is a failure.
    void largeBodiesArriveWhole_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<bool>("inOneBuffer");
        QTest::addColumn<bool>("whole");
        QTest::newRow("announced length") << u"-"_s << true << true;
        QTest::newRow("no length") << u"nolength"_s << false << true;
        QTest::newRow("compressed") << u"gzip"_s << false << true;
        QTest::newRow("cut") << u"cut300000"_s << true << false;
    }
    void largeBodiesArriveWhole()
    {
        QFETCH(QString, switches);
        QFETCH(bool, inOneBuffer);
        QFETCH(bool, whole);
        QByteArray content(1'000'003, Qt::Uninitialized);
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char('a' + (i * 7 + i / 26) % 26);
        QVERIFY(QDir().mkpath(_portal->mediaDir()));
        QFile file(QDir(_portal->mediaDir()).filePath(u"large.m3u"_s));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();

        HttpResponse response = blockingWait(client().getLarge(u"/test/dl/"_s + switches + u"/media/large.m3u"_s));
        QCOMPARE(response.transportOk(), whole);
        if (!whole)
            return;
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(bool(response.bodyBuffer), inOneBuffer);
        // The body stays readable as long as its buffer is kept, also when the reply is gone.
        const QByteArray body = std::exchange(response.body, {});
        const std::shared_ptr<char> buffer = std::exchange(response.bodyBuffer, {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(body == content);
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
