// The demo portal's download test area over loopback sockets: ranged media and blobs, each
// switch's misbehaviour, the request counts, and the media folder's bounds.

#include "raw_http.h"
#include "tests/support/demo_portal_fixture.h"
#include "tools/demo_portal/demo_blob.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Checks a local demo portal's download answers byte for byte, mostly through raw HTTP requests so
// that heads, lengths and leftover bytes can be seen exactly. One portal is started for the whole
// run and given a random media file, and its counts are reset before every test row, because some
// answers depend on how many GETs a path has had. Targets carry a segment of switches that select
// a misbehaviour, and expected bodies come from the generated blob or from the kept copy of the
// media file. Most tests use one closing connection per request; the tests of missing lengths and
// of silence handle the connection themselves.
constexpr int replyWaitMs = 15'000;
constexpr int quietWaitMs = 1'000; // how long a silent connection is listened to
constexpr qint64 blobSize = 100'000;

// Builds the raw text of a bodiless HTTP/1.1 request. An empty range leaves the Range header out,
// and the connection is asked to close only when closeAfter is set, so that requests can also be
// sent one behind the other.
QByteArray request(const QByteArray &method, const QByteArray &target, const QByteArray &range = {},
                   bool closeAfter = false)
{
    // The head stays open here; the blank line that ends it is added on return, after the optional
    // headers.
    QByteArray head = method + ' ' + target + " HTTP/1.1\r\nHost: x\r\n";
    if (!range.isEmpty())
        head += "Range: " + range + "\r\n";
    if (closeAfter)
        head += "Connection: close\r\n";
    return head + "\r\n";
}

// The size in the name decides how long the blob is: blob("cut30000") gives
// /test/dl/cut30000/blob/100000.bin. A "-" stands for no switches, as the segment itself may not
// be left out.
QByteArray blob(const QByteArray &switches, qint64 size = blobSize)
{
    return "/test/dl/" + switches + "/blob/" + QByteArray::number(size) + ".bin";
}

// Takes a length, while the header names the last byte inclusively: 1000, 1000 and 100000 give
// "bytes 1000-1999/100000". The length must be at least 1, or the last byte would come before the
// first.
QByteArray contentRange(qint64 first, qint64 length, qint64 size)
{
    return "bytes " + QByteArray::number(first) + '-' + QByteArray::number(first + length - 1) + '/'
        + QByteArray::number(size);
}

} // namespace

// The portal and the clip are shared by all rows, so a test must not rely on counts left by
// another; init() clears them.
class TestDemoPortalDownloads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void headAndRanges_data();
    void headAndRanges();
    void answers_data();
    void answers();
    void bodyWithoutLength_data();
    void bodyWithoutLength();
    void gzipBody();
    void cutBodies_data();
    void cutBodies();
    void firstGetsFail();
    void silentAnswers_data();
    void silentAnswers();
    void countsAndReset();
    void pathTraversalIsRejected_data();
    void pathTraversalIsRejected();

private:
    quint16 httpPort() const { return static_cast<quint16>(_portal->httpBaseUrl().port()); }
    // One request on a connection of its own; the rest of what came is left in *rest.
    RawHttp::Response ask(const QByteArray &method, const QByteArray &target, const QByteArray &range = {},
                          QByteArray *rest = nullptr) const;

    // Declared before the portal and so destroyed after it: the portal is gone before its data
    // folder is removed.
    QTemporaryDir _dataDir;
    std::unique_ptr<DemoPortal> _portal;
    QByteArray _clip; // the media file "clip.bin"
};

void TestDemoPortalDownloads::initTestCase()
{
    QVERIFY(_dataDir.isValid());
    QString error;
    _portal = DemoPortalFixture::start(_dataDir.path(), &error, false);
    QVERIFY2(_portal, qPrintable(error));

    // Random bytes, in which a piece from a wrong offset does not match.
    QRandomGenerator random(11);
    for (int i = 0; i < 200'000; ++i)
        _clip.append(char(random.bounded(256)));
    QVERIFY(QDir().mkpath(_portal->mediaDir()));
    // The file is closed, and its buffered bytes written out, when this local goes out of scope,
    // which is before the first test asks for it.
    QFile clip(_portal->mediaDir() + u"/clip.bin"_s);
    QVERIFY(clip.open(QIODevice::WriteOnly));
    QCOMPARE(clip.write(_clip), _clip.size());
}

// Qt Test calls this before every data row, not just once per function. The two cutonce rows need
// that: they share a path, and without a reset the second row's first GET would no longer be cut.
void TestDemoPortalDownloads::init()
{
    QCOMPARE(ask("GET", "/test/dl/reset").status, 200);
}

RawHttp::Response TestDemoPortalDownloads::ask(const QByteArray &method, const QByteArray &target,
                                               const QByteArray &range, QByteArray *rest) const
{
    // Asking for a close makes the end of the connection the end of what can arrive, so bytes sent
    // after the answer show up in the remainder.
    QByteArray received = RawHttp::exchange(httpPort(), request(method, target, range, true));
    // The answer to a HEAD announces a length but has no body, so the parser has to be told not to
    // look for one.
    RawHttp::Response response = RawHttp::takeResponse(&received, method == "HEAD");
    if (rest)
        *rest = received;
    return response;
}

void TestDemoPortalDownloads::headAndRanges_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("isBlob"); // else the clip
    QTest::newRow("media file") << "/test/dl/-/media/clip.bin"_ba << 200'000LL << false;
    QTest::newRow("blob") << blob("-") << blobSize << true;
    QTest::newRow("blob beyond 4 GiB") << blob("-", 5'000'000'003LL) << 5'000'000'003LL << true;
}

void TestDemoPortalDownloads::headAndRanges()
{
    QFETCH(QByteArray, target);
    QFETCH(qint64, size);
    QFETCH(bool, isBlob);
    // Blob bytes are computed for just the asked piece, so the 5 GB row never holds a whole blob
    // in memory.
    const auto expected = [&](qint64 first, qint64 length) {
        return isBlob ? DemoBlob::bytes(first, length) : _clip.sliced(first, length);
    };

    const RawHttp::Response head = ask("HEAD", target);
    QCOMPARE(head.status, 200);
    QCOMPARE(head.header("Content-Length"), QByteArray::number(size));
    QCOMPARE(head.header("Accept-Ranges"), "bytes"_ba);
    QCOMPARE(head.header("Content-Type"), "application/octet-stream"_ba);

    // A part from the middle, and the rest from an offset, as a continued download asks for it.
    const qint64 middle = size / 3 + 5;
    QByteArray rest;
    const RawHttp::Response part =
        ask("GET", target, "bytes=" + QByteArray::number(middle) + '-' + QByteArray::number(middle + 10'006), &rest);
    QCOMPARE(part.status, 206);
    QCOMPARE(part.header("Content-Range"), contentRange(middle, 10'007, size));
    QCOMPARE(part.body, expected(middle, 10'007));
    QCOMPARE(rest, QByteArray());

    // Without an end the range runs to the last byte. In the largest row it starts at 4999999903,
    // an offset that does not fit in 32 bits; the middle part of that row still does.
    const RawHttp::Response tail = ask("GET", target, "bytes=" + QByteArray::number(size - 100) + '-');
    QCOMPARE(tail.status, 206);
    QCOMPARE(tail.header("Content-Range"), contentRange(size - 100, 100, size));
    QCOMPARE(tail.body, expected(size - 100, 100));
}

// Rows that answer 206 must use the default blob size, because answers() builds the expected
// Content-Range from blobSize.
void TestDemoPortalDownloads::answers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("first");  // of the blob's bytes the body holds
    QTest::addColumn<qint64>("length"); // -1: no body to check
    const QByteArray whole = "";
    QTest::newRow("whole") << "GET"_ba << blob("-") << whole << 200 << 0LL << blobSize;
    QTest::newRow("part") << "GET"_ba << blob("-") << "bytes=1000-1999"_ba << 206 << 1000LL << 1000LL;
    // The blob's last byte is number 99999, so 100000 is the first offset that cannot be served.
    QTest::newRow("part past the end") << "GET"_ba << blob("-") << "bytes=100000-"_ba << 416 << 0LL << -1LL;
    // A length of 0 is still checked, unlike -1: the answer must announce Content-Length 0 and
    // carry no body.
    QTest::newRow("empty blob") << "GET"_ba << blob("-", 0) << whole << 200 << 0LL << 0LL;
    QTest::newRow("nohead, HEAD") << "HEAD"_ba << blob("nohead") << whole << 405 << 0LL << -1LL;
    QTest::newRow("nohead, GET") << "GET"_ba << blob("nohead") << whole << 200 << 0LL << blobSize;
    // The Range is ignored, not refused: the status is 200 and the body starts at byte 0.
    QTest::newRow("norange") << "GET"_ba << blob("norange") << "bytes=1000-1999"_ba << 200 << 0LL << blobSize;
    QTest::newRow("failpart, first part") << "GET"_ba << blob("failpart") << "bytes=0-24999"_ba << 206 << 0LL
                                          << 25'000LL;
    QTest::newRow("failpart, later part") << "GET"_ba << blob("failpart") << "bytes=25000-49999"_ba << 500 << 0LL
                                          << -1LL;
    // Together with the first part above, this pins the rule to the start of the range: 0 is
    // served, and already 1 fails.
    QTest::newRow("failpart, part from byte 1") << "GET"_ba << blob("failpart") << "bytes=1-9"_ba << 500 << 0LL
                                                << -1LL;
    QTest::newRow("failpart, rest") << "GET"_ba << blob("failpart") << "bytes=60000-"_ba << 500 << 0LL << -1LL;
    QTest::newRow("failpart, whole") << "GET"_ba << blob("failpart") << whole << 200 << 0LL << blobSize;
    QTest::newRow("fail, GET") << "GET"_ba << blob("fail") << whole << 500 << 0LL << -1LL;
    QTest::newRow("fail, HEAD") << "HEAD"_ba << blob("fail") << whole << 500 << 0LL << -1LL;
    // Only the bytes are compared here; how long the answer takes is not measured.
    QTest::newRow("rate") << "GET"_ba << blob("rate400000") << whole << 200 << 0LL << blobSize;
    QTest::newRow("rate, part") << "GET"_ba << blob("rate400000") << "bytes=50000-"_ba << 206 << 50'000LL
                                << 50'000LL;
    // Switches are joined by commas and act together: the range 5-9 is ignored, and the slowed
    // answer still holds the whole blob.
    QTest::newRow("norange and rate") << "GET"_ba << blob("norange,rate400000") << "bytes=5-9"_ba << 200 << 0LL
                                      << blobSize;
    QTest::newRow("unknown switch") << "GET"_ba << blob("bogus") << whole << 404 << 0LL << -1LL;
    // One unknown name rejects the whole list, even next to a known one.
    QTest::newRow("unknown among known switches") << "GET"_ba << blob("norange,bogus") << whole << 404 << 0LL << -1LL;
    QTest::newRow("switch without its count") << "GET"_ba << blob("cut") << whole << 404 << 0LL << -1LL;
    // Here "blob" stands where the switches belong, so the path is not taken as a blob without
    // switches.
    QTest::newRow("no switches") << "GET"_ba << "/test/dl/blob/10.bin"_ba << whole << 404 << 0LL << -1LL;
    QTest::newRow("size not a number") << "GET"_ba << "/test/dl/-/blob/ten.bin"_ba << whole << 404 << 0LL << -1LL;
    QTest::newRow("missing media file") << "GET"_ba << "/test/dl/-/media/none.bin"_ba << whole << 404 << 0LL << -1LL;
}

void TestDemoPortalDownloads::answers()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(qint64, first);
    QFETCH(qint64, length);

    QByteArray rest;
    const RawHttp::Response response = ask(method, target, range, &rest);
    QCOMPARE(response.status, status);
    // HTTP requires a 405 to name the methods that are allowed.
    if (status == 405)
        QCOMPARE(response.header("Allow"), "GET"_ba);
    if (status == 206)
        QCOMPARE(response.header("Content-Range"), contentRange(first, length, blobSize));
    if (length >= 0) {
        QCOMPARE(response.header("Content-Length"), QByteArray::number(length));
        QCOMPARE(response.body, DemoBlob::bytes(first, length));
    }
    // Applies to every row, error answers included: nothing may follow the answer on the
    // connection.
    QCOMPARE(rest, QByteArray());
}

void TestDemoPortalDownloads::bodyWithoutLength_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("length");
    QTest::newRow("GET") << "GET"_ba << QByteArray() << 0LL << blobSize;
    QTest::newRow("GET of a part") << "GET"_ba << "bytes=10-19"_ba << 10LL << 10LL;
    QTest::newRow("HEAD") << "HEAD"_ba << QByteArray() << 0LL << 0LL;
}

void TestDemoPortalDownloads::bodyWithoutLength()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, range);
    QFETCH(qint64, first);
    QFETCH(qint64, length);
    // Asked to keep the connection, the portal still closes it: that is where the body ends.
    QByteArray received = RawHttp::exchange(httpPort(), request(method, blob("nolength"), range));
    // Passing true leaves the body unparsed in the buffer even for a GET: with no Content-Length
    // there is nothing to measure it by, so all that came up to the close is compared below.
    const RawHttp::Response response = RawHttp::takeResponse(&received, true);
    QCOMPARE(response.status, range.isEmpty() ? 200 : 206);
    QCOMPARE(response.header("Content-Length"), QByteArray());
    QCOMPARE(response.header("Connection"), "close"_ba);
    QCOMPARE(received, DemoBlob::bytes(first, length));
}

void TestDemoPortalDownloads::gzipBody()
{
    const QByteArray target = "/test/dl/gzip/media/clip.bin";
    QByteArray rest;
    const RawHttp::Response get = ask("GET", target, {}, &rest);
    QCOMPARE(get.status, 200);
    QCOMPARE(get.header("Content-Encoding"), "gzip"_ba);
    QVERIFY(get.body.startsWith("\x1f\x8b")); // a gzip stream
    // The length counts the compressed bytes that are sent, not the 200000 bytes of the file.
    QCOMPARE(get.header("Content-Length"), QByteArray::number(get.body.size()));
    QCOMPARE(rest, QByteArray());

    const RawHttp::Response head = ask("HEAD", target);
    QCOMPARE(head.status, 200);
    QCOMPARE(head.header("Content-Encoding"), "gzip"_ba);
    QCOMPARE(head.header("Content-Length"), get.header("Content-Length"));

    // A client that decompresses gets the file as it is.
    QNetworkAccessManager network;
    // Declared after the manager so that it is destroyed first; the manager deletes the replies it
    // still owns, which would otherwise free this one twice.
    std::unique_ptr<QNetworkReply> reply(
        network.get(QNetworkRequest(QUrl(_portal->httpBaseUrl().toString() + QString::fromLatin1(target)))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(replyWaitMs));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    // The manager unpacks gzip by itself as long as the request sets no Accept-Encoding header of
    // its own, so the plain clip is expected here.
    QCOMPARE(reply->readAll(), _clip);
}

void TestDemoPortalDownloads::cutBodies_data()
{
    QTest::addColumn<QByteArray>("switches");
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<qint64>("first");        // of the blob's bytes the body starts with
    QTest::addColumn<qint64>("announced");    // Content-Length
    QTest::addColumn<qint64>("firstLength");  // of the first GET's body
    QTest::addColumn<qint64>("secondLength"); // of the same GET's body, asked again
    QTest::newRow("cut") << "cut30000"_ba << QByteArray() << 0LL << blobSize << 30'000LL << 30'000LL;
    // The cut counts bytes of the answer's body, not offsets in the blob: 60000 bytes are
    // announced from 40000 on, and 30000 of them come, up to byte 69999.
    QTest::newRow("cut of a part") << "cut30000"_ba << "bytes=40000-"_ba << 40'000LL << 60'000LL << 30'000LL
                                   << 30'000LL;
    // A cut beyond the end changes nothing, so both GETs get the whole body.
    QTest::newRow("cut longer than the body") << "cut200000"_ba << QByteArray() << 0LL << blobSize << blobSize
                                              << blobSize;
    QTest::newRow("cutonce") << "cutonce30000"_ba << QByteArray() << 0LL << blobSize << 30'000LL << blobSize;
    QTest::newRow("cutonce of a part") << "cutonce30000"_ba << "bytes=40000-"_ba << 40'000LL << 60'000LL << 30'000LL
                                       << 60'000LL;
}

// Sends the same GET twice, since cut acts on both and cutonce just on the first. The announced
// length stays that of the uncut body, which is how a client can tell that bytes are missing.
void TestDemoPortalDownloads::cutBodies()
{
    QFETCH(QByteArray, switches);
    QFETCH(QByteArray, range);
    QFETCH(qint64, first);
    QFETCH(qint64, announced);
    QFETCH(qint64, firstLength);
    QFETCH(qint64, secondLength);

    // The HEAD does not count as the first GET.
    QCOMPARE(ask("HEAD", blob(switches)).header("Content-Length"), QByteArray::number(blobSize));
    for (const qint64 length : {firstLength, secondLength}) {
        QByteArray rest;
        const RawHttp::Response response = ask("GET", blob(switches), range, &rest);
        QCOMPARE(response.status, range.isEmpty() ? 200 : 206);
        QCOMPARE(response.header("Content-Length"), QByteArray::number(announced));
        QCOMPARE(response.body, DemoBlob::bytes(first, length));
        QCOMPARE(rest, QByteArray());
    }
}

// With failfirst2 the first two GETs of a path get a 500 and later ones succeed. A GET with a
// Range uses up one of the failures like any other.
void TestDemoPortalDownloads::firstGetsFail()
{
    const QByteArray target = blob("failfirst2");
    // Same switches but another size, hence another path with a count of its own.
    const QByteArray other = blob("failfirst2", 10);
    QCOMPARE(ask("HEAD", target).status, 200); // not one of the GETs
    QCOMPARE(ask("GET", target).status, 500);
    QCOMPARE(ask("GET", target, "bytes=0-9").status, 500);
    const RawHttp::Response third = ask("GET", target);
    QCOMPARE(third.status, 200);
    QCOMPARE(third.body, DemoBlob::bytes(0, blobSize));
    QCOMPARE(ask("GET", target).status, 200);
    // Another path counts its own GETs.
    QCOMPARE(ask("GET", other).status, 500);
}

void TestDemoPortalDownloads::silentAnswers_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<qint64>("bodyBytes"); // sent before the silence; -1: not even a head
    QTest::newRow("stallafter") << blob("stallafter30000") << 30'000LL;
    QTest::newRow("stallafter 0") << blob("stallafter0") << 0LL;
    // The slowed part must have arrived in full before the quiet wait starts, or its last pieces
    // would be taken for data after the silence.
    QTest::newRow("stallafter, slowly") << blob("stallafter30000,rate200000") << 30'000LL;
    QTest::newRow("hang") << blob("hang") << -1LL;
}

void TestDemoPortalDownloads::silentAnswers()
{
    QFETCH(QByteArray, target);
    QFETCH(qint64, bodyBytes);

    QTcpSocket socket;
    QByteArray received;
    // Connected before anything is sent, so no arriving piece is missed; the pieces are gathered
    // in order in one buffer.
    connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, httpPort());
    // Behind a request that is answered, so that once its answer is in, the portal has read the
    // silent one as well.
    socket.write(request("GET", "/test/status/200") + request("GET", target));
    // Parses a copy, because taking a response removes it from the buffer. That lets the polling
    // below call this again and again while bytes are still coming in.
    const auto split = [&received] {
        QByteArray copy = received;
        const RawHttp::Response status = RawHttp::takeResponse(&copy);
        const RawHttp::Response silent = RawHttp::takeResponse(&copy);
        return std::pair(status, silent);
    };
    QTRY_VERIFY_WITH_TIMEOUT(split().first.status == 200
                                 && (bodyBytes < 0 || split().second.body.size() >= bodyBytes),
                             replyWaitMs);

    // Created only now, so that the expected bytes do not count as more data. A pass means the
    // wait ran into its timeout, so each row takes at least quietWaitMs.
    QSignalSpy moreData(&socket, &QTcpSocket::readyRead);
    QVERIFY2(!moreData.wait(quietWaitMs), "more came after the silence began");
    // A closed connection would be quiet as well; the portal has to keep it open and say nothing.
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    const auto [status, silent] = split();
    if (bodyBytes < 0) {
        // Status 0 and an empty head are what parsing gives when not a byte of the second answer
        // has come.
        QCOMPARE(silent.status, 0);
        QCOMPARE(silent.head, QByteArray());
        return;
    }
    QCOMPARE(silent.status, 200);
    // The whole blob is announced although the body stops early, so a client goes on waiting for
    // the rest.
    QCOMPARE(silent.header("Content-Length"), QByteArray::number(blobSize));
    QCOMPARE(silent.body, DemoBlob::bytes(0, bodyBytes));
}

void TestDemoPortalDownloads::countsAndReset()
{
    const auto counts = [this] {
        const RawHttp::Response response = ask("GET", "/test/dl/count");
        return QJsonDocument::fromJson(response.body).object();
    };
    // Whole objects are compared, so a missing or an additional key fails too.
    const auto expected = [](int requests, int head, int ranged) {
        return QJsonObject{{u"requests"_s, requests}, {u"head"_s, head}, {u"ranged"_s, ranged}};
    };
    QCOMPARE(counts(), expected(0, 0, 0));

    ask("HEAD", blob("-"), "bytes=0-9"); // a HEAD with a Range is no ranged GET
    QCOMPARE(ask("GET", blob("-"), "bytes=0-9").status, 206);
    QCOMPARE(ask("GET", blob("-"), "bytes=10-19").status, 206);
    QCOMPARE(ask("GET", "/test/dl/-/media/clip.bin").status, 200);
    QCOMPARE(ask("GET", blob("bogus")).status, 404);
    QCOMPARE(ask("GET", "/test/status/200").status, 200); // not below /test/dl/
    // The five are the HEAD, the two ranged GETs, the clip and the refused "bogus" request: a 404
    // below /test/dl/ counts as well.
    QCOMPARE(counts(), expected(5, 1, 2));
    QCOMPARE(counts(), expected(5, 1, 2)); // asking is not counted

    // A reset also starts the GETs of each path over.
    QCOMPARE(ask("GET", blob("cutonce10")).body.size(), 10);
    QCOMPARE(ask("GET", blob("cutonce10")).body.size(), qsizetype(blobSize));
    const RawHttp::Response reset = ask("GET", "/test/dl/reset");
    QCOMPARE(reset.status, 200);
    // The reset request does not count itself either.
    QCOMPARE(counts(), expected(0, 0, 0));
    QCOMPARE(ask("GET", blob("cutonce10")).body.size(), 10);
}

// Each row tries to reach tls/key.pem outside the media folder. The targets go out as written
// here, with no URL class resolving the dots first; %2e is a dot, %2F a slash and %5C a backslash,
// so several rows look harmless until they are decoded.
void TestDemoPortalDownloads::pathTraversalIsRejected_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("dot dot") << "/test/dl/-/media/../tls/key.pem"_ba;
    QTest::newRow("encoded dot dot") << "/test/dl/-/media/%2e%2e/tls/key.pem"_ba;
    QTest::newRow("encoded slash") << "/test/dl/-/media/..%2Ftls%2Fkey.pem"_ba;
    QTest::newRow("backslash") << "/test/dl/-/media/..%5Ctls%5Ckey.pem"_ba;
    QTest::newRow("compressed") << "/test/dl/gzip/media/..%2Ftls%2Fkey.pem"_ba;
    QTest::newRow("in place of the switches") << "/test/dl/..%2F..%2Ftls%2Fkey.pem"_ba;
    QTest::newRow("in place of media") << "/test/dl/-/..%2Ftls/key.pem"_ba;
}

void TestDemoPortalDownloads::pathTraversalIsRejected()
{
    QFETCH(QByteArray, target);
    // Shows first that the media folder is being served, so that a 404 below comes from the target
    // and not from a missing folder.
    QCOMPARE(ask("GET", "/test/dl/-/media/clip.bin").body, _clip);

    const RawHttp::Response response = ask("GET", target);
    // Either refusal will do, as some forms may be malformed requests and others just name
    // nothing; the received head is printed on failure.
    QVERIFY2(response.status == 400 || response.status == 404, response.head.constData());
    // Checked whatever the status, so that key text inside an error body fails too.
    QVERIFY(!response.body.contains("PRIVATE KEY"));
}

// Runs on a QCoreApplication: the sockets and timed waits need an event loop, but no display.
QTEST_GUILESS_MAIN(TestDemoPortalDownloads)
#include "tst_demo_portal_downloads.moc"
