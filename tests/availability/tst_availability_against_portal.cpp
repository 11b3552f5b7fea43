// Where a title streams, asked of the demo portal's TMDB and availability search over loopback
// HTTPS: the show among each form of answer, its offers by country, the trailer from the show or
// from TMDB, and nothing (never an error) when a party refuses the key or token, fails or is silent.

#include "availability/streaming_availability_service.h"
#include "blocking_wait.h"
#include "http_client.h"
#include "network_access.h"
#include "settings.h"
#include "tests/support/demo_portal_fixture.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// One portal, one set of settings and one network manager serve all rows, while each row builds
// its own service, so no service state passes from one row to the next.
class TestAvailabilityAgainstPortal : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // Declared after _portalDir and therefore destroyed before it, so the portal object is gone by
    // the time its directory is removed.
    std::unique_ptr<DemoPortal> _portal;
    Settings _settings;
    QNetworkAccessManager _network;

    // Usable only once initTestCase has set _portal.
    [[nodiscard]] QString https() const { return _portal->httpsBaseUrl().toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        // When this fails, Qt Test skips the test functions, so none of them reaches https() with
        // a null portal.
        QVERIFY2(_portal, qPrintable(error));
        _settings = Settings::fromEnvironment();
        // Both secrets must be present, because the failure rows replace at most one of them and
        // leave the other as read here.
        QVERIFY(!_settings.rapidApiKey.isEmpty() && !_settings.tmdbReadAccessToken.isEmpty());
        // Done before the first request, as the test functions talk to the portal over HTTPS.
        NetworkAccess::trustCertificates(_settings.extraCaCertificates);
    }

    void theShowOfATitle_data()
    {
        QTest::addColumn<QString>("tmdbId");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");       // empty: nothing found
        QTest::addColumn<QStringList>("countries");
        // A "*" accepts any YouTube watch address; any other text must match as the exact video
        // id.
        QTest::addColumn<QString>("trailer");     // the video id; empty: none
        // The order counts, since the list is compared as a whole with the keys of
        // streamingOptions.
        const QStringList everywhere{u"gb"_s, u"in"_s, u"us"_s};
        // Films answer a list, led by a show of another id.
        QTest::newRow("a film, its trailer from TMDB") << u"900101"_s << u"movie"_s << u"Demo Film One"_s << everywhere << u"*"_s;
        QTest::newRow("a film with a teaser only") << u"900102"_s << u"movie"_s << u"Demo Film Two"_s << everywhere << u"*"_s;
        QTest::newRow("a film without videos") << u"900103"_s << u"movie"_s << u"Demo Film Three"_s << everywhere << QString();
        QTest::newRow("a film with its own trailer") << u"900104"_s << u"movie"_s << u"Demo Voyage"_s << everywhere << u"Sa900104"_s;
        // A single show, offered in one country only.
        QTest::newRow("one show") << u"900105"_s << u"movie"_s << u"Demo Classic"_s << QStringList{u"in"_s} << QString();
        // Series answer {"shows": [...]}.
        QTest::newRow("a series") << u"900201"_s << u"Series"_s << u"Demo Show"_s << everywhere << u"*"_s;
        // With an empty title the test expects no value and returns early, so the last two columns
        // are not looked at.
        QTest::newRow("found nowhere") << u"900107"_s << u"movie"_s << QString() << QStringList() << QString();
        QTest::newRow("no such title at TMDB") << u"123"_s << u"movie"_s << QString() << QStringList() << QString();
    }
    void theShowOfATitle()
    {
        QFETCH(QString, tmdbId);
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(QStringList, countries);
        QFETCH(QString, trailer);
        StreamingAvailabilityService service(_settings, _network);
        const std::optional<ShowStreamingInfo> info = blockingWait(service.getShowByTmdbId(tmdbId, type));
        // Checks both directions: a row with a title must find a show, and a row without one must
        // not.
        QCOMPARE(info.has_value(), !title.isEmpty());
        if (!info)
            return;
        QCOMPARE(info->title, title);
        QCOMPARE(info->streamingOptions.keys(), countries);
        if (trailer.isEmpty())
            QCOMPARE(info->trailerUrl, std::nullopt);
        else if (trailer == u"*")
            QVERIFY(info->trailerUrl && info->trailerUrl->startsWith(u"https://www.youtube.com/watch?v="_s));
        else
            QCOMPARE(info->trailerUrl, youTubeWatchUrl(trailer));
        // Every offer's link leads to a page of the portal.
        const HttpClient client(_network);
        // The prefix is checked before the request, so a link pointing elsewhere fails the row
        // without being fetched.
        for (const QString &country : countries) {
            for (const StreamingOption &option : info->getUniqueServicesForCountry(country)) {
                QVERIFY(option.link && option.link->startsWith(https()));
                QCOMPARE(blockingWait(client.get(*option.link)).statusCode, 200);
            }
        }
    }

    // Refused secrets, failing, malformed and silent parties: nothing found.
    void nothingWhenAPartyFails_data()
    {
        // The two bases are paths that get appended to the portal's address. An empty key or token
        // keeps the working one from _settings.
        QTest::addColumn<QString>("availabilityBase");
        QTest::addColumn<QString>("tmdbBase");
        QTest::addColumn<QString>("apiKey");
        QTest::addColumn<QString>("token");
        const QString sa = u"/streaming-availability"_s;
        const QString tmdb = u"/tmdb/3"_s;
        // Each row disturbs one thing and leaves the rest in order, so an empty result can be put
        // down to that party.
        QTest::newRow("a wrong API key") << sa << tmdb << u"wrong-key"_s << QString();
        QTest::newRow("a wrong token") << sa << tmdb << QString() << u"wrong-token"_s;
        // The failing, malformed and slow variants are chosen by a path prefix placed before the
        // ordinary base path, here "/test/streaming-availability/fail" followed by
        // "/streaming-availability".
        QTest::newRow("search fails") << u"/test/streaming-availability/fail"_s + sa << tmdb << QString() << QString();
        QTest::newRow("search malformed") << u"/test/streaming-availability/malformed"_s + sa << tmdb << QString() << QString();
        QTest::newRow("search silent") << u"/test/streaming-availability/slow"_s + sa << tmdb << QString() << QString();
        QTest::newRow("TMDB fails") << sa << u"/test/tmdb/fail"_s + tmdb << QString() << QString();
        QTest::newRow("TMDB silent") << sa << u"/test/tmdb/slow"_s + tmdb << QString() << QString();
    }
    void nothingWhenAPartyFails()
    {
        QFETCH(QString, availabilityBase);
        QFETCH(QString, tmdbBase);
        QFETCH(QString, apiKey);
        QFETCH(QString, token);
        // A copy, so that the wrong secrets and changed addresses of one row do not reach the
        // next.
        Settings settings = _settings;
        settings.streamingAvailabilityBaseUrl = https() + availabilityBase;
        settings.tmdbApiBaseUrl = https() + tmdbBase;
        if (!apiKey.isEmpty())
            settings.rapidApiKey = apiKey;
        if (!token.isEmpty())
            settings.tmdbReadAccessToken = token;
        StreamingAvailabilityService service(settings, _network, {2s, 1s});
        // The same id and type are found as "Demo Film One" in theShowOfATitle, so an empty result
        // here comes from the altered settings and not from an unknown title.
        QCOMPARE(blockingWait(service.getShowByTmdbId(u"900101"_s, u"movie"_s)).has_value(), false);
    }
};

// Runs with a QCoreApplication and no GUI, which is enough for network requests. The .moc include
// after it is required because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAvailabilityAgainstPortal)
#include "tst_availability_against_portal.moc"
