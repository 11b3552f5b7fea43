// The demo portal's routes that hold back their answers, over loopback sockets: the live stall,
// which must hold segment requests without keeping any other request waiting, the requests that
// are never answered, and slow media.

#include "raw_http.h"
#include "tools/demo_portal/demo_catalog.h"
#include "tools/demo_portal/demo_portal.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int replyWaitMs = 15'000;

// A loopback connection that keeps everything it receives, and the size of each arrival.
class Client
{
public:
    explicit Client(quint16 port)
    {
        QObject::connect(&_socket, &QTcpSocket::readyRead, &_socket, [this] {
            const QByteArray data = _socket.readAll();
            _arrivals.append(data.size());
            _received += data;
        });
        _socket.connectToHost(QHostAddress::LocalHost, port);
    }

    void send(const QByteArray &requests) { _socket.write(requests); }
    bool waitForClose()
    {
        QSignalSpy closed(&_socket, &QTcpSocket::disconnected);
        return _socket.state() == QAbstractSocket::UnconnectedState || closed.wait(replyWaitMs);
    }
    void abort() { _socket.abort(); }

    [[nodiscard]] QByteArray &received() { return _received; }
    [[nodiscard]] const QList<qsizetype> &arrivals() const { return _arrivals; }
    [[nodiscard]] bool isConnected() const { return _socket.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket _socket;
    QByteArray _received;
    QList<qsizetype> _arrivals;
};

QByteArray request(const QByteArray &target, const QByteArray &extraHeaders = {})
{
    return "GET " + target + " HTTP/1.1\r\nHost: x\r\n" + extraHeaders + "\r\n";
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestDemoPortalStalls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void stalledSegmentWaitsForResume();
    void unansweredRequestKeepsNobodyElseWaiting_data();
    void unansweredRequestKeepsNobodyElseWaiting();
    void slowMediaComesInSlices();
    void slowMediaOfAMissingFile();

private:
    quint16 httpPort() const { return static_cast<quint16>(_portal->httpBaseUrl().port()); }
    int statusOf(const QByteArray &target) const
    {
        QByteArray received = RawHttp::get(httpPort(), target);
        return RawHttp::takeResponse(&received).status;
    }

    QTemporaryDir _dataDir;
    std::unique_ptr<DemoPortal> _portal;
    QByteArray _slowFile;
};

void TestDemoPortalStalls::initTestCase()
{
    QVERIFY(_dataDir.isValid());
    DemoPortal::Options options;
    options.dataDir = _dataDir.path();
    options.generateMedia = false;
    _portal = std::make_unique<DemoPortal>(options);
    QString error;
    QVERIFY2(_portal->start(&error), qPrintable(error));

    // Media of our own: each live segment file names itself, and random bytes, in which a piece
    // from a wrong offset does not match.
    const QString media = _portal->mediaDir();
    QVERIFY(QDir().mkpath(media + u"/live"_s));
    for (int i = 0; i < DemoCatalog::liveSegmentCount; ++i)
        QVERIFY(writeFile(media + u'/' + DemoCatalog::liveSegmentMediaPath(i), "segment " + QByteArray::number(i)));
    QRandomGenerator random(7);
    for (int i = 0; i < 64 * 1024; ++i)
        _slowFile.append(char(random.bounded(256)));
    QVERIFY(writeFile(media + u"/slow.bin"_s, _slowFile));
}

void TestDemoPortalStalls::cleanup()
{
    // A failed check must not leave the live channels stalled for the next test.
    QCOMPARE(statusOf("/test/live/resume"), 200);
}

void TestDemoPortalStalls::stalledSegmentWaitsForResume()
{
    QByteArray received = RawHttp::get(httpPort(), "/test/live/stall");
    RawHttp::Response stalled = RawHttp::takeResponse(&received);
    QCOMPARE(stalled.status, 200);
    QCOMPARE(stalled.body, "Live channels stalled\n"_ba);

    // Pipelined behind a request that is answered, so that once its answer is in, the portal
    // has read the segment request as well.
    Client held(httpPort());
    held.send(request("/test/status/200") + request("/live/news-24/seg1.ts", "Connection: close\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(held.received().contains("\r\n\r\n200 OK\n"), replyWaitMs);
    // A client that gives up while it is held: its connection is gone when the stall ends.
    Client givesUp(httpPort());
    givesUp.send(request("/test/status/200") + request("/live/sports-two/seg2.ts"));
    QTRY_VERIFY_WITH_TIMEOUT(givesUp.received().contains("\r\n\r\n200 OK\n"), replyWaitMs);

    // Everyone else is answered meanwhile.
    QCOMPARE(statusOf("/test/status/204"), 204);
    QCOMPARE(statusOf("/live/news-24.m3u8"), 200);
    QCOMPARE(statusOf("/media/no-such-file.ts"), 404);
    givesUp.abort();
    QCOMPARE(statusOf("/live/sports-one.m3u8"), 200);

    const RawHttp::Response first = RawHttp::takeResponse(&held.received());
    QCOMPARE(first.status, 200);
    QCOMPARE(held.received(), QByteArray()); // not a byte of the segment's answer
    QVERIFY(held.isConnected());

    received = RawHttp::get(httpPort(), "/test/live/resume");
    QCOMPARE(RawHttp::takeResponse(&received).body, "Live channels resumed\n"_ba);
    QVERIFY(held.waitForClose());
    const RawHttp::Response segment = RawHttp::takeResponse(&held.received());
    QCOMPARE(segment.status, 200);
    QCOMPARE(segment.header("Content-Type"), "video/mp2t"_ba);
    QCOMPARE(segment.body, "segment 1"_ba);
    QCOMPARE(held.received(), QByteArray());

    received = RawHttp::get(httpPort(), "/live/sports-two/seg2.ts");
    QCOMPARE(RawHttp::takeResponse(&received).body, "segment 2"_ba);
}

void TestDemoPortalStalls::unansweredRequestKeepsNobodyElseWaiting_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArrayList>("answeredMeanwhile");
    QTest::newRow("playlist that never sends its head") << "/test/hang.m3u"_ba << QByteArrayList{"/demo.m3u"};
    QTest::newRow("popular channels below the stall prefix")
        << "/test/popular-stall/popularchannels/api_channels.php"_ba
        << QByteArrayList{"/test/popular-stall/u/demo", "/popularchannels/api_channels.php"};
}

void TestDemoPortalStalls::unansweredRequestKeepsNobodyElseWaiting()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArrayList, answeredMeanwhile);

    // Pipelined behind a request that is answered, so that once its answer is in, the portal
    // has read the unanswered request as well.
    Client held(httpPort());
    held.send(request("/test/status/200") + request(target));
    QTRY_VERIFY_WITH_TIMEOUT(held.received().contains("\r\n\r\n200 OK\n"), replyWaitMs);

    for (const QByteArray &other : answeredMeanwhile)
        QCOMPARE(statusOf(other), 200);
    QCOMPARE(RawHttp::takeResponse(&held.received()).status, 200);
    QCOMPARE(held.received(), QByteArray()); // not a byte of an answer, not even its head
    QVERIFY(held.isConnected());

    // A client that gives up takes its request along; the portal goes on as before.
    held.abort();
    QCOMPARE(statusOf("/test/status/204"), 204);
}

void TestDemoPortalStalls::slowMediaComesInSlices()
{
    Client client(httpPort());
    client.send(request("/test/slow/media/slow.bin", "Range: bytes=1000-10999\r\nConnection: close\r\n"));
    QVERIFY(client.waitForClose());
    const QList<qsizetype> arrivals = client.arrivals();

    const RawHttp::Response response = RawHttp::takeResponse(&client.received());
    QCOMPARE(response.status, 206);
    QCOMPARE(response.header("Content-Range"), "bytes 1000-10999/" + QByteArray::number(_slowFile.size()));
    QCOMPARE(response.header("Accept-Ranges"), "bytes"_ba);
    QCOMPARE(response.body, _slowFile.sliced(1000, 10'000));
    QCOMPARE(client.received(), QByteArray());
    // Sent at once, 10 kB reach a loopback reader in one or two arrivals; throttled, in slices.
    QCOMPARE_GE(arrivals.size(), 3);
    QCOMPARE_LT(arrivals.first(), 5'000);
}

void TestDemoPortalStalls::slowMediaOfAMissingFile()
{
    QCOMPARE(statusOf("/test/slow/media/no-such-file.bin"), 404);
    QCOMPARE(statusOf("/test/slow/media/..%2Fslow.bin"), 400);
}

QTEST_GUILESS_MAIN(TestDemoPortalStalls)
#include "tst_demo_portal_stalls.moc"
