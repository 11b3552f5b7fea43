// The catalog, banner and actor services over loopback HTTPS against the demo portal, which speaks
// their wire formats: the feeds with their filters and pages, the banner lists, the cast and the
// four forms of an actor's movies, every picture address they give loading as a picture, and the
// portal's faults and refusals as errors that never quote the catalog API's digest.

#include "blocking_wait.h"
#include "catalog/catalog_api_service.h"
#include "catalog/catalog_banner_service.h"
#include "catalog/catalog_stars_service.h"
#include "http_client.h"
#include "network_access.h"
#include "settings.h"
#include "tests/support/demo_portal_fixture.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Keeps the order of the items, so comparing the result with a whole list also fails on an extra,
// a missing or a misplaced title.
QStringList titlesOf(const QList<CatalogItem> &items)
{
    QStringList titles;
    for (const CatalogItem &item : items)
        titles << catalogTitleWithYear(item);
    return titles;
}

} // namespace

class TestCatalogAgainstPortal : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // Declared after the directory it was started in, so it is destroyed first, while that
    // directory still exists.
    std::unique_ptr<DemoPortal> _portal;
    // Filled once in initTestCase and only read after that; a test that needs other values changes
    // a copy.
    Settings _settings;
    // Shared by the services and by the picture checks. The services are locals of each test, so
    // they are gone before it is.
    QNetworkAccessManager _network;

    // Each address answers a picture.
    void checkPictures(const QStringList &addresses)
    {
        const HttpClient client(_network);
        for (const QString &address : addresses) {
            const HttpResponse response = blockingWait(client.get(address));
            // A failed check returns from this helper only: the test is marked as failed, but the
            // calling function goes on with its next line.
            QVERIFY2(response.statusCode == 200 && response.header("content-type") == "image/png", qPrintable(address));
        }
    }

    // Items without a poster are left out, so a list with no posters at all gives no addresses,
    // and checkPictures then has nothing to request.
    QStringList posterAddresses(const QList<CatalogItem> &items)
    {
        QStringList addresses;
        for (const CatalogItem &item : items) {
            if (const std::optional<QString> poster = catalogPosterUrl(item))
                addresses << *poster;
        }
        return addresses;
    }

private Q_SLOTS:
    // Qt Test runs this once before the other tests and their data functions, and a failure here
    // skips them all. The certificates to trust come from the settings, and the settings are read
    // after the portal has started, so the steps keep this order.
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        _settings = Settings::fromEnvironment();
        // The digest must not be empty: every string contains the empty string, so the search for
        // it in failures() would then find it in any error.
        QCOMPARE(_settings.catalogApiDigest.size(), 7);
        NetworkAccess::trustCertificates(_settings.extraCaCertificates);
    }

    void theFeeds()
    {
        CatalogApiService api(_settings, _network);
        CatalogListResult result = blockingWait(api.fetchMovies(std::nullopt, 14, u"added,DESC"_s, u"demo"_s, std::nullopt));
        QVERIFY2(!result.error, qPrintable(result.error.value_or(QString())));
        QVERIFY(titlesOf(result.value).contains(u"Demo Film One (2023)"_s));
        // A year of "0" is no year.
        QVERIFY(titlesOf(result.value).contains(u"Demo Classic"_s));
        checkPictures(posterAddresses(result.value));

        // With a year as the last argument exactly one title is left, so a film of another year
        // slipping through fails the comparison.
        result = blockingWait(api.fetchMovies(std::nullopt, 20, u"added,DESC"_s, u"demo"_s, 2020));
        QCOMPARE(titlesOf(result.value), (QStringList{u"The Slow Mirror (2020)"_s}));
        result = blockingWait(api.fetchSeries(std::nullopt, 20, u"added,DESC"_s, u"demo"_s));
        QCOMPARE(titlesOf(result.value), (QStringList{u"Demo Show (2023)"_s}));
    }

    // A long feed, 20 to a page: full pages up to the last, then none.
    void pagesOfAFeed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("category");
        QTest::newRow("movies") << u"movies"_s << 202;
        QTest::newRow("series") << u"series"_s << 82;
    }
    void pagesOfAFeed()
    {
        QFETCH(QString, kind);
        QFETCH(int, category);
        CatalogApiService api(_settings, _network);
        // The page number is not part of the query, so one query serves every page; its last field
        // is the page size.
        const CatalogFeedQuery query{kind, std::nullopt, std::nullopt, category, u"added,DESC"_s, 20};
        const CatalogListResult first = blockingWait(api.fetchFeed(1, query, u"demo"_s));
        const CatalogListResult second = blockingWait(api.fetchFeed(2, query, u"demo"_s));
        QCOMPARE(first.value.size(), 20);
        QCOMPARE(second.value.size(), 20);
        // The size checks above must come first, because constFirst() needs a list that is not
        // empty. Different first ids show that the page number has an effect.
        QVERIFY(first.value.constFirst().id != second.value.constFirst().id);
        // Page 50 is still full and page 51 is empty, so the feed ends after 50 × 20 = 1000
        // titles.
        QCOMPARE(blockingWait(api.fetchFeed(50, query, u"demo"_s)).value.size(), 20);
        const CatalogListResult beyond = blockingWait(api.fetchFeed(51, query, u"demo"_s));
        // The end of a feed is an empty list without an error, which is how it differs from a
        // failed request.
        QVERIFY(!beyond.error);
        QVERIFY(beyond.value.isEmpty());
    }

    void theBannerLists()
    {
        CatalogBannerService banners(_settings, _network);
        const QString posterBase = _settings.tmdbImageBaseUrl + u"/t/p/w500/"_s;
        const QString backdropBase = _settings.tmdbImageBaseUrl + u"/t/p/w780/"_s;
        // Pointers to member functions, which must share one signature to stand in one list; each
        // is called on the same service below.
        for (const auto &fetch : {&CatalogBannerService::fetchLatestMovies, &CatalogBannerService::fetchLatestSeries,
                                  &CatalogBannerService::fetchLatestEpisodes}) {
            const CatalogBannerResult result = blockingWait((banners.*fetch)());
            QVERIFY2(!result.error, qPrintable(result.error.value_or(QString())));
            // Without this an empty list would pass, as the loop below would check nothing.
            QVERIFY(!result.value.isEmpty());
            QStringList pictures;
            for (const CatalogBannerItem &banner : result.value) {
                // Either picture may come in either size, so a poster under w780 or a backdrop
                // under w500 passes. An empty address matches neither base and fails.
                QVERIFY(banner.posterUrl.startsWith(posterBase) || banner.posterUrl.startsWith(backdropBase));
                QVERIFY(banner.backdropUrl.startsWith(backdropBase) || banner.backdropUrl.startsWith(posterBase));
                pictures << banner.posterUrl << banner.backdropUrl;
            }
            checkPictures(pictures);
        }
    }

    // Every actor of the cast has movies, each in its own form of answer; their pictures and
    // posters, whatever form of address the portal gave, load.
    void theCastAndTheirMovies()
    {
        CatalogStarsService stars(_settings, _network);
        const CatalogStarsResult cast = blockingWait(stars.fetchStars(u"Actors"_s, 20));
        QVERIFY2(!cast.error, qPrintable(cast.error.value_or(QString())));
        QVERIFY(cast.value.size() >= 3);
        QStringList pictures;
        for (const CatalogStarPerson &person : cast.value) {
            // A person may lack a picture, but the check after the loop requires that at least one
            // has an address.
            if (!person.imageUrl.isEmpty())
                pictures << person.imageUrl;
            // The name goes back exactly as the cast list gave it, since the name is what the
            // movies are looked up by.
            const CatalogListResult movies = blockingWait(stars.fetchActorFilmography(person.name, u"demo"_s));
            QVERIFY2(!movies.error && !movies.value.isEmpty(), qPrintable(person.name));
            checkPictures(posterAddresses(movies.value));
        }
        QVERIFY(!pictures.isEmpty());
        checkPictures(pictures);
        QVERIFY(!blockingWait(stars.fetchStars(u"Actress"_s, 40)).value.isEmpty());
        QVERIFY(blockingWait(stars.fetchActorFilmography(u"Nobody Known"_s, u"demo"_s)).value.isEmpty());
    }

    // The portal's faults, a wrong digest and a server that never answers: errors, without the
    // digest in them.
    void failures_data()
    {
        // An empty digest in a row means that the one from the settings stays in use.
        QTest::addColumn<QString>("catalogBase");
        QTest::addColumn<QString>("digest");
        const QString https = _portal->httpsBaseUrl().toString();
        QTest::newRow("fail") << https + u"/test/catalog/fail/catalog/"_s << QString();
        QTest::newRow("malformed") << https + u"/test/catalog/malformed/catalog/"_s << QString();
        QTest::newRow("slow") << https + u"/test/catalog/slow/catalog/"_s << QString();
        // As long as the right digest, and sent to the catalog's path without a fault in it, so
        // the refusal comes from the digest.
        QTest::newRow("wrong digest") << https + u"/catalog/"_s << u"Wrong00"_s;
    }
    void failures()
    {
        QFETCH(QString, catalogBase);
        QFETCH(QString, digest);
        // A copy, so that the changed address and digest do not reach the other tests.
        Settings settings = _settings;
        settings.catalogApiBaseUrl = catalogBase;
        if (!digest.isEmpty())
            settings.catalogApiDigest = digest;
        // Only the services of this test are given durations of their own; the other tests use the
        // defaults.
        CatalogApiService api(settings, _network, {2s, 1s});
        CatalogStarsService stars(settings, _network, {2s, 1s});
        const CatalogListResult movies = blockingWait(api.fetchMovies(std::nullopt, 20, std::nullopt, u"demo"_s, std::nullopt));
        const CatalogListResult filmography = blockingWait(stars.fetchActorFilmography(u"Arjun Demo"_s, u"demo"_s));
        for (const CatalogListResult &result : {movies, filmography}) {
            QVERIFY(result.error);
            QVERIFY(result.value.isEmpty());
            // Looks for the digest this row really used, so in the last row that is "Wrong00". The
            // error is known to be set here, as the first check of the loop would have returned
            // otherwise.
            QVERIFY2(!result.error->contains(settings.catalogApiDigest), qPrintable(*result.error));
        }
    }
};

// Runs the tests with a core application and no GUI, which gives the network requests their event
// loop. The moc file must be included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestCatalogAgainstPortal)
#include "tst_catalog_against_portal.moc"
