// The playlist loader over real HTTP and HTTPS, against the demo portal on loopback.

#include "tests/support/demo_portal_fixture.h"
#include "blocking_wait.h"
#include "http_client.h"
#include "local_playlist_address.h"
#include "network_access.h"
#include "playlist_error.h"
#include "settings.h"
#include "velmo_service.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the playlist loader against a demo portal started once for the whole class, and checks both
// the playlists it returns and the errors it throws. Tests that load go through fetch(), which
// blocks until the result is there; tests that expect failure go through fetchError(), which turns
// the exception into a value to compare. initTestCase() has to run first, because it starts the
// portal and fills the settings that later fetches share. The last tests cover playlists on disk
// and the conversion of outside input into addresses.
class TestFetchPlaylist : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // Declared after _portalDir, so it is destroyed first and the portal is gone before its
    // directory is removed.
    std::unique_ptr<DemoPortal> _portal;

    Settings _settings;
    QNetworkAccessManager _network;

    QString http(const QString &path) const { return _portal->httpBaseUrl().toString() + path; }

    // The client lives on the stack and only has to outlast the wait. A failed load leaves here as
    // a PlaylistError exception.
    VelmoPlaylist fetch(const QString &input)
    {
        const HttpClient client(_network);
        return blockingWait(VelmoService::fetchPlaylist(client, _settings, input));
    }

    // A load that unexpectedly succeeds yields an Argument error with the text "<no error>", so a
    // comparison with another kind or message fails and shows why.
    PlaylistError fetchError(const QString &input)
    {
        try {
            (void)fetch(input);
        } catch (const PlaylistError &error) {
            return error;
        }
        return PlaylistError(PlaylistError::Kind::Argument, u"<no error>"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        DemoPortal::Options options;
        // The tests that use /u/alice/... addresses depend on this name and password.
        options.user = u"alice"_s;
        options.password = u"pa55word"_s;
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error, true, options);
        QVERIFY2(_portal, qPrintable(error));
        _settings = Settings::fromEnvironment();
        // Has to come before the first HTTPS fetch, which must accept the portal's certificate.
        NetworkAccess::trustCertificates(_settings.extraCaCertificates);
    }

    void loadsTheDemoPlaylistByCode()
    {
        // The spaces around the code are deliberate: the lookup has to ignore them.
        const VelmoPlaylist playlist = fetch(u"  demo "_s);
        QVERIFY(playlist.size() >= 8);
        for (qsizetype i = 0; i < playlist.size(); ++i) {
            QCOMPARE(playlist.at(i).index(), int(i));
            QVERIFY(playlist.at(i).url().startsWith(u"http://127.0.0.1:"_s));
        }
        // Relative logo paths are placed under the media base URL.
        const QString mediaBase = qEnvironmentVariable("VELMO_MEDIA_BASE_URL");
        QVERIFY(std::any_of(playlist.begin(), playlist.end(),
                            [&](const VelmoPlaylistItem &item) { return item.logo().startsWith(mediaBase); }));
    }

    void loadsThePortalUserAddressOverHttps()
    {
        const QString address = qEnvironmentVariable("VELMO_PORTAL_HTTPS_BASE") + u"/u/alice/pa55word"_s;
        QVERIFY(address.startsWith(u"https://"_s));
        const VelmoPlaylist playlist = fetch(address);
        QCOMPARE(playlist.size(), fetch(u"demo"_s).size());
    }

    void followsRedirectsAndHandlesLineEnds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        // -1 stands for "as many entries as the demo playlist", since the redirect is expected to
        // end there. 0 is a real count, which is why the check below is count >= 0.
        QTest::newRow("redirect") << u"/test/redirect.m3u"_s << -1;
        QTest::newRow("byte-order mark and CR LF") << u"/test/bom-crlf.m3u"_s << 3;
        QTest::newRow("empty body") << u"/test/empty.m3u"_s << 0;
    }

    void followsRedirectsAndHandlesLineEnds()
    {
        QFETCH(QString, path);
        QFETCH(int, count);
        const VelmoPlaylist playlist = fetch(http(path));
        const qsizetype expected = count >= 0 ? count : fetch(u"demo"_s).size();
        QCOMPARE(playlist.size(), expected);
    }

    void failsOnEveryStatusButOk_data()
    {
        QTest::addColumn<int>("status");
        // 201, 204 and 206 are successes in HTTP but still count as failures here. 301 has to be
        // reported as a status too, although the loader follows the redirect in the test above.
        for (int status : {201, 204, 206, 301, 401, 403, 404, 500, 503})
            QTest::addRow("%d", status) << status;
    }

    void failsOnEveryStatusButOk()
    {
        QFETCH(int, status);
        const PlaylistError error = fetchError(http(u"/test/status/%1"_s.arg(status)));
        QCOMPARE(error.kind(), PlaylistError::Kind::Status);
        QCOMPARE(error.message(), u"Failed to load playlist (status %1)"_s.arg(status));
    }

    void unknownCodeAndWrongPasswordAreNotFound()
    {
        // A wrong password gives the same message as an unknown code, so the two can't be told
        // apart.
        QCOMPARE(fetchError(u"no-such-code"_s).message(), u"Failed to load playlist (status 404)"_s);
        QCOMPARE(fetchError(http(u"/u/alice/wrong"_s)).message(), u"Failed to load playlist (status 404)"_s);
    }

    void transportAndFormatFailures()
    {
        QCOMPARE(fetchError(http(u"/test/invalid-utf8.m3u"_s)).kind(), PlaylistError::Kind::Format);
        QCOMPARE(fetchError(http(u"/test/truncated.m3u"_s)).kind(), PlaylistError::Kind::Network);

        // Listening briefly obtains a port that was free; once closed, nothing answers there and
        // the connection is refused. The port is read before close(), as a closed server reports
        // 0.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        const PlaylistError refused = fetchError(u"http://127.0.0.1:%1/list.m3u"_s.arg(port));
        QCOMPARE(refused.kind(), PlaylistError::Kind::Network);
        QVERIFY2(refused.message().contains(u"refused"_s, Qt::CaseInsensitive), qPrintable(refused.message()));
    }

    // A playlist file on this computer, by its "file:" address: read from disk at every fetch,
    // whatever characters its name holds.
    void readsLocalFilesByAddress()
    {
        // Space, # and % all have a meaning or need escaping in a URL, so the path survives only
        // if it is encoded properly.
        QTemporaryDir folder;
        const QString path = folder.filePath(u"My list #1 100%.m3u"_s);
        const auto write = [&](const QByteArray &body) {
            // The file object closes at the end of the lambda, so the body is on disk before the
            // next fetch reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(body);
        };
        write("#EXTM3U\n#EXTINF:-1,One\nhttp://example.test/1.ts\n");
        const QString address = LocalPlaylistAddress::fromPath(path);
        QVERIFY2(address.startsWith(u"file:///"_s) && !address.contains(u' ') && !address.contains(u'#'), qPrintable(address));

        VelmoPlaylist playlist = fetch(address);
        QCOMPARE(playlist.size(), 1);
        QCOMPARE(playlist.at(0).name(), u"One"_s);

        // Same address, new content: a result kept from the first fetch would still have one entry
        // and fail the size check.
        write("#EXTM3U\n#EXTINF:-1,One\nhttp://example.test/1.ts\n#EXTINF:-1,Two\nhttp://example.test/2.ts\n");
        playlist = fetch(address);
        QCOMPARE(playlist.size(), 2);
        QCOMPARE(playlist.at(1).url(), u"http://example.test/2.ts"_s);
    }

    void localFileFailures()
    {
        QTemporaryDir folder;
        const PlaylistError missing = fetchError(LocalPlaylistAddress::fromPath(folder.filePath(u"gone.m3u"_s)));
        QCOMPARE(missing.kind(), PlaylistError::Kind::File);
        QVERIFY2(missing.message().contains(u"gone.m3u"_s), qPrintable(missing.message()));

        QFile invalid(folder.filePath(u"invalid.m3u"_s));
        QVERIFY(invalid.open(QIODevice::WriteOnly));
        // The bytes FF and FE never occur in valid UTF-8, so the file can be read but not decoded.
        invalid.write("#EXTM3U\n#EXTINF:-1,\xff\xfe\nhttp://example.test/1.ts\n");
        invalid.close();
        QCOMPARE(fetchError(LocalPlaylistAddress::fromPath(invalid.fileName())).kind(), PlaylistError::Kind::Format);
    }

    // What the player is asked to open from outside becomes an address: URLs stay, paths
    // (relative ones from the working directory) become "file:" URLs.
    void addressesFromOutside_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("address");
        QTest::newRow("http") << u"http://example.test/a.m3u"_s << u"http://example.test/a.m3u"_s;
        QTest::newRow("https") << u" https://example.test/a.m3u "_s << u"https://example.test/a.m3u"_s;
        QTest::newRow("absolute") << u"/srv/lists/a b.m3u"_s << u"file:///srv/lists/a%20b.m3u"_s;
        // Joined to /home/user this is /home/user/lists/../a.m3u8, and the ".." removes "lists".
        QTest::newRow("relative") << u"lists/../a.m3u8"_s << u"file:///home/user/a.m3u8"_s;
        // An address that is already encoded must not be encoded again, which would turn %23 into
        // %2523.
        QTest::newRow("file URL") << u"file:///srv/x%23y.m3u"_s << u"file:///srv/x%23y.m3u"_s;
        // A bare word is a file name here, whereas fetch() looks up one such as "demo" as a code.
        QTest::newRow("code-like") << u"abc123"_s << u"file:///home/user/abc123"_s;
    }

    void addressesFromOutside()
    {
        QFETCH(QString, given);
        QFETCH(QString, address);
        QCOMPARE(LocalPlaylistAddress::fromOutside(given, u"/home/user"_s), address);
        // Local addresses must also survive the round trip: x%23y.m3u becomes the path x#y.m3u and
        // then the same address again. The http and https rows skip this.
        if (LocalPlaylistAddress::isLocal(address))
            QCOMPARE(LocalPlaylistAddress::fromPath(LocalPlaylistAddress::pathOf(address)), address);
    }
};

QTEST_GUILESS_MAIN(TestFetchPlaylist)
#include "tst_fetch_playlist.moc"
