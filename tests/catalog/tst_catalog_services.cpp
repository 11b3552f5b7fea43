// The catalog, banner and actor services against a server of canned answers: each request's path
// and query keys in their order (the catalog API's digest among them), the answers decoded with
// the settings' bases, and every way a request fails (a status, a body that is no JSON, no server,
// a silent server, the service gone) as an error that, like the log, never holds the digest.

#include "blocking_wait.h"
#include "catalog/catalog_api_service.h"
#include "catalog/catalog_banner_service.h"
#include "catalog/catalog_stars_service.h"
#include "settings.h"
#include "tests/support/canned_http_server.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Requests are started by name through run(), which calls one of three services on a local canned
// server and boils the result down to an Outcome of error and short entries. init() and cleanup()
// wrap every row: the log is collected while it runs and then searched for this digest. The digest
// holds only letters and digits, so it looks the same inside an encoded address and a plain search
// finds it. Some expected targets spell it out, so they have to change with it.
const QString digest = u"Dg7x9Qz"_s;

// The log while it is kept, to look for the digest in it.
QStringList logged;
// Takes the place of Qt's own handler, so messages of every level end up in the list and are not
// printed while a test runs.
void keepLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged << message;
}

// Both service bases lead to the same server but under different paths, so a request's path shows
// which base it used. The image and media bases are only joined into addresses and never
// contacted.
Settings settingsFor(const QString &base)
{
    Settings settings;
    settings.catalogApiBaseUrl = base + u"/catalog"_s;
    settings.catalogApiDigest = digest;
    settings.portalHttpsBase = base + u"/portal"_s;
    settings.tmdbImageBaseUrl = u"https://images.test"_s;
    settings.mediaBaseUrl = u"https://media.test/"_s;
    return settings;
}

struct Services
{
    // The tests pass a temporary Settings that is gone once construction ends, so a later request
    // cannot rely on a reference to it. The network manager is shared and has to outlive the
    // services.
    Services(const Settings &settings, QNetworkAccessManager &network, CatalogTimeouts timeouts = {})
        : api(settings, network, timeouts)
        , banners(settings, network, timeouts)
        , stars(settings, network, timeouts)
    {
    }

    CatalogApiService api;
    CatalogBannerService banners;
    CatalogStarsService stars;
};

// What a request gave: its error, or its entries in short.
struct Outcome
{
    // Absent means the request succeeded, which includes success with no entries.
    std::optional<QString> error;
    QStringList entries;
};

QString shortly(const CatalogItem &item)
{
    // "-" marks an item without a poster, so that a missing picture shows in the comparison.
    return item.id + u' ' + catalogPosterUrl(item).value_or(u"-"_s);
}
QString shortly(const CatalogBannerItem &item)
{
    return item.localId + u' ' + item.posterUrl;
}
QString shortly(const CatalogStarPerson &star)
{
    return star.name + u' ' + star.imageUrl;
}

// The overloads of shortly() choose the short form by entry type, so one template serves items,
// banners and actors.
template<typename T>
Outcome outcomeOf(const CatalogResult<QList<T>> &result)
{
    // Error and entries are both copied over even on failure, which lets a test check that a
    // failed request brought no entries along.
    Outcome outcome{result.error, {}};
    for (const T &entry : result.value)
        outcome.entries << shortly(entry);
    return outcome;
}

// An operation of the services, by name, for tables of cases.
QCoro::Task<Outcome> run(Services &services, QString operation)
{
    // The operation is taken by value because a coroutine can outlive its caller's argument. The
    // services are a reference and are used only to start the request; after the wait just the
    // result is read, which cancelledWithTheService() depends on.
    if (operation == u"movies")
        co_return outcomeOf(co_await services.api.fetchMovies(std::nullopt, 20, std::nullopt, u"demo"_s, std::nullopt));
    // Sets every filter: category 5, 30 per page, a sort, year 2020, language 3 and page 2. The
    // numbers all differ, so a mix-up of two of them shows in the target.
    if (operation == u"movies filtered")
        co_return outcomeOf(co_await services.api.fetchMovies(5, 30, u"added,DESC"_s, u"demo user"_s, 2020, 3, 2));
    if (operation == u"series")
        co_return outcomeOf(co_await services.api.fetchSeries(82, 20, std::nullopt, u"demo"_s));
    if (operation == u"series feed") {
        // The query holds kind, year 1999, language 2, no category, a sort and 40 per page; the
        // page, 3, is passed apart from it.
        const CatalogFeedQuery query{u"series"_s, 1999, 2, std::nullopt, u"added,DESC"_s, 40};
        co_return outcomeOf(co_await services.api.fetchFeed(3, query, u"demo"_s));
    }
    if (operation == u"movies feed") {
        // The capital S matters: only the exact kind "series" asks for series, so this query is
        // sent as a movies request.
        const CatalogFeedQuery query{u"Series"_s, std::nullopt, std::nullopt, 7, std::nullopt, 10};
        co_return outcomeOf(co_await services.api.fetchFeed(1, query, u"demo"_s));
    }
    if (operation == u"latest movies")
        co_return outcomeOf(co_await services.banners.fetchLatestMovies());
    if (operation == u"latest series")
        co_return outcomeOf(co_await services.banners.fetchLatestSeries());
    if (operation == u"latest episodes")
        co_return outcomeOf(co_await services.banners.fetchLatestEpisodes());
    if (operation == u"stars")
        co_return outcomeOf(co_await services.stars.fetchStars(u"Actress"_s, 40));
    // The blank and the ampersand in the name test its encoding: an unescaped & would end the
    // value and begin a new key.
    if (operation == u"filmography")
        co_return outcomeOf(co_await services.stars.fetchActorFilmography(u"Ana B&C"_s, u"demo"_s));
    // Stops the program at a misspelt name. qFatal() does not return, so the coroutine needs no
    // result on this path.
    qFatal("No such operation: %s", qPrintable(operation));
}

} // namespace

// The server and the network manager are shared by all rows, while the services are built anew in
// each test. A test first sets the answer, then builds the services on the server's address, and
// then waits for one request.
class TestCatalogServices : public QObject
{
    Q_OBJECT

    QNetworkAccessManager _network;
    CannedHttpServer _server;

private Q_SLOTS:
    // QTest calls this before every row, so requests and log lines left by an earlier row cannot
    // count for the next one.
    void init()
    {
        _server.requests.clear();
        logged.clear();
        // Debug lines are switched on as well, so that cleanup() also searches what the services
        // log in detail.
        QLoggingCategory::setFilterRules(u"velmo.*.debug=true"_s);
        qInstallMessageHandler(keepLog);
    }
    void cleanup()
    {
        // The default handler returns before the loop, so no message can be added to the list
        // while it is being walked.
        qInstallMessageHandler(nullptr);
        for (const QString &line : std::as_const(logged))
            QVERIFY2(!line.contains(digest), qPrintable(line));
    }

    void theRequestsSent_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("target");
        // Keys are compared as one string, so their order counts. This part ends with "user=", and
        // each row adds the user, the page and the page size before the next part.
        const QByteArray fixed = "option=com_jsonapi&format=json&without_files=1&version=v2&user=";
        const QByteArray secret = "&cast_format=new&digest=" + digest.toLatin1();
        // Written out in full and not put together from the two parts above, so a mistake in those
        // parts cannot hide in every row at once.
        QTest::newRow("movies without filters: the ten fixed keys")
            << u"movies"_s
            << "/catalog/api?task=movies&option=com_jsonapi&format=json&without_files=1&version=v2&user=demo&page=1"
               "&per_page=20&cast_format=new&digest=Dg7x9Qz"_ba;
        // Filters follow the digest in the order year, language, category, sort. A blank is sent
        // as %20, while the comma in the sort stays as it is.
        QTest::newRow("movies with every filter")
            << u"movies filtered"_s
            << "/catalog/api?task=movies&" + fixed + "demo%20user&page=2&per_page=30" + secret
                   + "&year=2020&language=3&category=5&sort=added,DESC";
        // A filter that is not set leaves its key out altogether; no empty "sort=" is sent.
        QTest::newRow("series with a category and no sort")
            << u"series"_s << "/catalog/api?task=series&" + fixed + "demo&page=1&per_page=20" + secret + "&category=82";
        QTest::newRow("a series feed") << u"series feed"_s
                                       << "/catalog/api?task=series&" + fixed + "demo&page=3&per_page=40" + secret
                                              + "&year=1999&language=2&sort=added,DESC";
        QTest::newRow("a feed of another kind: movies")
            << u"movies feed"_s << "/catalog/api?task=movies&" + fixed + "demo&page=1&per_page=10" + secret + "&category=7";
        // This task has its own set of keys: "username" in place of "user", no without_files or
        // cast_format, and the name before the digest. "B&C" has to arrive as B%26C.
        QTest::newRow("an actor's movies")
            << u"filmography"_s
            << "/catalog/api?task=actorlist&option=com_jsonapi&format=json&version=v2&username=demo&page=1&per_page=20"
               "&name=Ana%20B%26C&digest=Dg7x9Qz"_ba;
        // Requests to the portal carry no digest.
        QTest::newRow("actors") << u"stars"_s << "/portal/kodi/actorsearch.php?gender=Actress&page=1&per_page=40"_ba;
        QTest::newRow("latest movies") << u"latest movies"_s
                                       << "/portal/kodi/web/continue_watchlist/latest_banner_movies.php"_ba;
        QTest::newRow("latest series") << u"latest series"_s
                                       << "/portal/kodi/web/continue_watchlist/latest_banner_series.php"_ba;
        QTest::newRow("latest episodes") << u"latest episodes"_s
                                         << "/portal/kodi/web/continue_watchlist/latest_banner_episode.php"_ba;
    }
    void theRequestsSent()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, target);
        // An empty object is valid JSON without any list, so each operation succeeds with no
        // entries and only the request itself is tested.
        _server.answerWith(200, {}, "{}");
        Services services(settingsFor(_server.base()), _network);
        const Outcome outcome = blockingWait(run(services, operation));
        QVERIFY2(!outcome.error, qPrintable(outcome.error.value_or(QString())));
        // Exactly one request: a repeated or additional one would fail here even if the first was
        // right.
        QCOMPARE(_server.requests.size(), 1);
        QVERIFY(_server.requests.first().head.startsWith("GET "));
        QCOMPARE(_server.requests.first().target(), target);
    }

    void theAnswersDecoded_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("entries");
        // The 2 is no object and is skipped, and the item with id 3 has no picture and shows as
        // "-".
        QTest::newRow("movies") << u"movies"_s
                                << "{\"data\": [{\"id\": 1, \"cover\": \"https://img.test/c.jpg\"}, 2, {\"id\": 3}]}"_ba
                                << QStringList{u"1 https://img.test/c.jpg"_s, u"3 -"_s};
        // A blank body counts as an empty list and not as a failure.
        QTest::newRow("a blank body") << u"series"_s << " \r\n "_ba << QStringList();
        QTest::newRow("an answer of another shape") << u"movies feed"_s << "{\"data\": {\"id\": 1}}"_ba << QStringList();
        // The still is the only picture, so it is also the poster, at w780 and on the image base
        // from the settings.
        QTest::newRow("latest episodes") << u"latest episodes"_s
                                         << "{\"series\": [{\"local_id\": 4, \"title\": \"S\","
                                            " \"next_episode\": {\"still_path\": \"/s.jpg\"}}]}"_ba
                                         << QStringList{u"4 https://images.test/t/p/w780/s.jpg"_s};
        // A relative image address is completed with the portal's base, not the image base, and
        // its blank is encoded as %20. The server has to be running already here, since the row
        // contains its address.
        QTest::newRow("actors") << u"stars"_s << "{\"cast\": [{\"name\": \"Ana\", \"image_url\": \"img/a b.jpg\"}]}"_ba
                                << QStringList{u"Ana "_s + _server.base() + u"/portal/img/a%20b.jpg"_s};
        // The items lie two lists deep, and movie_poster serves as the picture, completed with the
        // media base.
        QTest::newRow("an actor's movies")
            << u"filmography"_s
            << "{\"data\": {\"items\": [{\"actor_movies_list\": [{\"id\": 5, \"title\": \"F\", \"movie_poster\": \"/p.jpg\"}]}]}}"_ba
            << QStringList{u"5 https://media.test/p.jpg"_s};
    }
    void theAnswersDecoded()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, entries);
        _server.answerWith(200, {{"Content-Type", "application/json"}}, body);
        Services services(settingsFor(_server.base()), _network);
        // Waits until the coroutine has finished, with the services still alive in this scope.
        const Outcome outcome = blockingWait(run(services, operation));
        QVERIFY2(!outcome.error, qPrintable(outcome.error.value_or(QString())));
        QCOMPARE(outcome.entries, entries);
    }

    void failedAnswers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("errorHas");
        // The first record is complete, so a reader that kept what it had parsed so far would
        // wrongly return an entry.
        const QByteArray cutShort = "{\"data\": [{\"id\": 1}";
        // The body alone would decode without an error, so this shows that the status is judged as
        // well.
        QTest::newRow("movies, 500") << u"movies"_s << 500 << "{\"data\": []}"_ba << u"500"_s;
        QTest::newRow("movies, cut short") << u"movies"_s << 200 << cutShort << u"no JSON"_s;
        QTest::newRow("series, HTML") << u"series"_s << 200 << "<html>Bad gateway</html>"_ba << u"no JSON"_s;
        QTest::newRow("an actor's movies, 500") << u"filmography"_s << 500 << QByteArray() << u"500"_s;
        QTest::newRow("an actor's movies, cut short") << u"filmography"_s << 200 << cutShort << u"no JSON"_s;
        QTest::newRow("actors, 404") << u"stars"_s << 404 << "{\"cast\": []}"_ba << u"404"_s;
        // A redirect is neither a success nor an error status of 400 and above, and the answer
        // names no target to follow. It has to be reported with its own number.
        QTest::newRow("latest series, a redirect") << u"latest series"_s << 302 << QByteArray() << u"302"_s;
        QTest::newRow("latest episodes, cut short") << u"latest episodes"_s << 200 << cutShort << u"no JSON"_s;
    }
    void failedAnswers()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, errorHas);
        _server.answerWith(status, {{"Content-Type", "application/json"}}, body);
        Services services(settingsFor(_server.base()), _network);
        const Outcome outcome = blockingWait(run(services, operation));
        QVERIFY(outcome.error);
        // The digest is part of the addresses of the catalog requests, so an error text that
        // quoted the full address would give it away.
        QVERIFY2(outcome.error->contains(errorHas) && !outcome.error->contains(digest), qPrintable(*outcome.error));
        QVERIFY(outcome.entries.isEmpty());
    }

    // A server that never answers, and no server at all.
    void noAnswer_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("a silent server") << true;
        QTest::newRow("nothing listens") << false;
    }
    void noAnswer()
    {
        QFETCH(bool, listening);
        QTcpServer server; // accepts connections and reads nothing
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The system chose the port, so it has to be read while the server still listens.
        const QString base = u"http://127.0.0.1:%1"_s.arg(server.serverPort());
        // Closing now leaves an address whose port was free a moment ago and has no listener, so
        // the connection is refused.
        if (!listening)
            server.close();
        // Given explicitly so that the silent server holds up each request only briefly.
        Services services(settingsFor(base), _network, {2s, 200ms});
        // One request carries the digest and the other does not, and they belong to two different
        // services.
        for (const QString &operation : {u"filmography"_s, u"latest movies"_s}) {
            const Outcome outcome = blockingWait(run(services, operation));
            QVERIFY(outcome.error);
            QVERIFY2(!outcome.error->contains(digest), qPrintable(*outcome.error));
        }
    }

    void cancelledWithTheService_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("movies") << u"movies"_s;
        QTest::newRow("latest movies") << u"latest movies"_s;
        QTest::newRow("actors") << u"stars"_s;
        QTest::newRow("an actor's movies") << u"filmography"_s;
    }
    void cancelledWithTheService()
    {
        QFETCH(QString, operation);
        _server.answerWith(200, {}, "{}"); // an answer that would succeed
        // Held by pointer so that the services can be destroyed while the request is still under
        // way.
        auto services = std::make_unique<Services>(settingsFor(_server.base()), _network);
        // A QCoro task starts at once and runs to its first wait, so the request has begun before
        // the next line.
        QCoro::Task<Outcome> request = run(*services, operation);
        // Destroying the services has to finish the pending request with an error. If it were
        // dropped silently, the wait below would never end.
        services.reset();
        // The task is moved because it cannot be copied.
        const Outcome outcome = blockingWait(std::move(request));
        QVERIFY(outcome.error);
        // Only the end is compared, since the text before the colon differs between operations.
        QVERIFY2(outcome.error->endsWith(u": Request cancelled"_s), qPrintable(*outcome.error));
    }
};

// Runs with a core application, which supplies the event loop that network requests and coroutines
// need, but no window system.
QTEST_GUILESS_MAIN(TestCatalogServices)
#include "tst_catalog_services.moc"
