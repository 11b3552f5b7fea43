// The watchlist API client over loopback HTTPS against the demo portal's watchlist API (the
// catalogue, its search, the latest releases, a user's watchlist, adds and removals, and every
// fault the portal can give), and against a server with canned answers for the exact requests
// sent.

#include "blocking_wait.h"
#include "network_access.h"
#include "settings.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/demo_portal_fixture.h"
#include "watchlist/watchlist_api_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Only the portal's address is set; the other settings keep their defaults.
Settings portalAt(const QString &httpsBase)
{
    Settings settings;
    settings.portalHttpsBase = httpsBase;
    return settings;
}

// A missing list and an empty one both come out empty here, so cases where the difference matters
// compare the titles of the result directly.
QStringList titlesOf(const std::optional<QJsonArray> &records)
{
    QStringList titles;
    for (const QJsonValue &record : records.value_or(QJsonArray()))
        titles << record.toObject().value(u"title"_s).toString();
    return titles;
}

// An operation of the client, by name, for tables of cases.
QCoro::Task<WatchlistResult> run(WatchlistApiService &api, const QString &operation)
{
    // The names are those in the "operation" column of the faults table. A name that matches none
    // of them falls through to the removal at the end.
    if (operation == u"list")
        co_return co_await api.listTitles(QString(), 1, QString(), std::nullopt);
    if (operation == u"search")
        co_return co_await api.searchTitles(QString(), 1, u"demo"_s, QString(), std::nullopt);
    if (operation == u"latest")
        co_return co_await api.getLatestReleases();
    if (operation == u"watchlist")
        co_return co_await api.getUserWatchlist(u"demo"_s);
    if (operation == u"add")
        co_return co_await api.addToWatchlist(101, u"demo"_s);
    co_return co_await api.removeFromWatchlist(101, u"demo"_s);
}

} // namespace

class TestWatchlistApiService : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // One portal serves all the tests and keeps its watchlists between them, so each test that
    // changes a watchlist uses a user name of its own.
    std::unique_ptr<DemoPortal> _portal;
    Settings _portalSettings;
    QNetworkAccessManager _network;

    // A client of the portal, or of one of its faults.
    [[nodiscard]] Settings withFault(const QString &fault) const
    {
        // The fault is a path put in front of the one the client adds, so the same running portal
        // answers both with and without faults.
        return portalAt(_portalSettings.portalHttpsBase + u"/test/watchlist/"_s + fault);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // The portal starts before the settings are read from the environment, as nothing else
        // here tells them its address. If it fails to start, Qt Test skips the test functions.
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        _portalSettings = Settings::fromEnvironment();
        // The loopback portal speaks HTTPS, and its certificate has to be accepted before the
        // first request.
        NetworkAccess::trustCertificates(_portalSettings.extraCaCertificates);
    }

    void theCatalogue()
    {
        WatchlistApiService api(_portalSettings, _network);
        WatchlistResult result = blockingWait(api.listTitles(u"english"_s, 1, u"movie"_s, std::nullopt));
        QVERIFY2(result.success, qPrintable(result.error));
        QCOMPARE(result.page, 1);
        QCOMPARE(result.titles->size(), 6);
        // The language is trimmed and put in lower case before it is sent, so " Tamil " finds what
        // "tamil" would.
        result = blockingWait(api.listTitles(u" Tamil "_s, 1, QString(), std::nullopt));
        QCOMPARE(titlesOf(result.titles), QStringList{u"Demo Classic (1999)"_s});
        // 8 titles of the playlist and 40 of the back catalogue: 15, 15, 15 and 3.
        result = blockingWait(api.listTitles(QString(), 4, QString(), std::nullopt));
        QVERIFY(result.success);
        QCOMPARE(result.page, 4);
        QCOMPARE(result.titles->size(), 3);
        // Asking beyond the last page brings a list without titles, not a missing list.
        result = blockingWait(api.listTitles(QString(), 5, QString(), std::nullopt));
        QVERIFY(result.titles->isEmpty());
        // Empty texts for language and type mean no filter; only the year narrows the search here.
        result = blockingWait(api.searchTitles(QString(), 1, u"mirror"_s, QString(), 2020));
        QCOMPARE(titlesOf(result.titles), (QStringList{u"The Slow Mirror (2020)"_s, u"The Broken Mirror (2020)"_s}));
        // A search without a query fails, yet still carries an empty list, so a caller may read
        // the titles of a failed search.
        result = blockingWait(api.searchTitles(QString(), 1, QString(), QString(), std::nullopt));
        QCOMPARE(result.success, false);
        QCOMPARE(result.error, u"Missing search query"_s);
        QCOMPARE(result.titles, QJsonArray());
        result = blockingWait(api.getLatestReleases());
        QCOMPARE(titlesOf(result.titles), (QStringList{u"Demo Film One (2023)"_s, u"Demo Voyage (2024)"_s, u"Demo Show"_s}));
    }

    void aUsersWatchlist()
    {
        WatchlistApiService api(_portalSettings, _network);
        const QString user = u"api-test"_s;
        WatchlistResult result = blockingWait(api.addToWatchlist(201, user));
        QVERIFY2(result.success, qPrintable(result.error));
        QCOMPARE(result.message, u"Added to library"_s);
        // Added after 201, and the watchlist comes back in the order of adding: the show first,
        // then the film.
        blockingWait(api.addToWatchlist(104, user));
        QCOMPARE(titlesOf(blockingWait(api.getUserWatchlist(user)).titles), (QStringList{u"Demo Show"_s, u"Demo Voyage (2024)"_s}));
        QCOMPARE(titlesOf(blockingWait(api.getUserWatchlist(user, u"series"_s)).titles), QStringList{u"Demo Show"_s});

        result = blockingWait(api.removeFromWatchlist(201, user));
        QVERIFY(result.success);
        QCOMPARE(result.message, u"Removed from library"_s);
        // The portal's count of removed entries is passed on as a JSON value, here the number 1.
        QCOMPARE(result.deleted, QJsonValue(1));
        QCOMPARE(titlesOf(blockingWait(api.getUserWatchlist(user)).titles), QStringList{u"Demo Voyage (2024)"_s});

        result = blockingWait(api.addToWatchlist(9999, user));
        QCOMPARE(result.error, u"Content not found"_s);
        // A user without a watchlist gives the same error as an unknown title, so the text alone
        // does not tell the two apart.
        result = blockingWait(api.getUserWatchlist(u"nobody"_s));
        QCOMPARE(result.error, u"Content not found"_s);
        QCOMPARE(result.titles, std::nullopt); // no list on this failure
        QCOMPARE(blockingWait(api.getUserWatchlist(QString())).error, u"Missing parameter"_s);
    }

    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("emptyTitles"); // the failure carries an empty list
        const QString invalid = u"Invalid response format"_s;
        // A failed answer gives the operation's own opening words and the status. The catalogue
        // operations add an empty list; the user's watchlist and the two changes add none.
        QTest::newRow("list, 500") << u"fail"_s << u"list"_s << u"Error loading titles: the server answered 500"_s << true;
        QTest::newRow("search, 500") << u"fail"_s << u"search"_s << u"Error searching titles: the server answered 500"_s << true;
        QTest::newRow("latest, 500") << u"fail"_s << u"latest"_s << u"Error loading latest releases: the server answered 500"_s << true;
        QTest::newRow("watchlist, 500") << u"fail"_s << u"watchlist"_s << u"Error fetching library: the server answered 500"_s << false;
        QTest::newRow("add, 500") << u"fail"_s << u"add"_s << u"Error adding to library: the server answered 500"_s << false;
        QTest::newRow("remove, 500") << u"fail"_s << u"remove"_s << u"Error removing from library: the server answered 500"_s << false;
        // The answer is readable JSON, but an object where a list is expected, and it counts as an
        // invalid response.
        QTest::newRow("list, an object") << u"object"_s << u"list"_s << invalid << true;
        QTest::newRow("watchlist, an object") << u"object"_s << u"watchlist"_s << invalid << false;
        QTest::newRow("latest, HTML") << u"malformed"_s << u"latest"_s << invalid << true;
        // The body alone is not enough: JSON sent with the type text/plain is refused as well.
        QTest::newRow("search, JSON as text/plain") << u"plaintype"_s << u"search"_s << invalid << true;
        // Success has to be the JSON value true. The text "true" counts as a failure, with the
        // operation's general message because the portal gave no error of its own.
        QTest::newRow("add, the text true") << u"strtrue"_s << u"add"_s << u"Failed to add to library"_s << false;
        QTest::newRow("remove, the text true") << u"strtrue"_s << u"remove"_s << u"Failed to remove from library"_s << false;
        // An unreadable answer to a change gives that same general message, not the "Invalid
        // response format" of the operations that read lists.
        QTest::newRow("remove, HTML") << u"malformed"_s << u"remove"_s << u"Failed to remove from library"_s << false;
    }
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, operation);
        QFETCH(QString, error);
        QFETCH(bool, emptyTitles);
        WatchlistApiService api(withFault(fault), _network);
        const WatchlistResult result = blockingWait(run(api, operation));
        QCOMPARE(result.success, false);
        QCOMPARE(result.error, error);
        // Comparing the optionals keeps an empty list apart from no list, which titlesOf would
        // blur.
        QCOMPARE(result.titles, emptyTitles ? std::optional(QJsonArray()) : std::nullopt);
    }

    void aRemovalWithoutACount()
    {
        WatchlistApiService api(withFault(u"nodeleted"_s), _network);
        // Added first so that there is an entry to remove. The name serves both as the fault and
        // as the user, which keeps this watchlist apart from the other tests.
        blockingWait(api.addToWatchlist(103, u"nodeleted"_s));
        const WatchlistResult result = blockingWait(api.removeFromWatchlist(103, u"nodeleted"_s));
        QVERIFY(result.success);
        // When the answer leaves out the count, the result holds 0 and the removal is still a
        // success.
        QCOMPARE(result.deleted, QJsonValue(0));
    }

    void aSilentPortalTimesOut()
    {
        // Time-outs of 5 seconds and 300 milliseconds replace the client's defaults, so that the
        // wait for the silent portal ends soon.
        WatchlistApiService api(withFault(u"slow"_s), _network, {5s, 300ms});
        const WatchlistResult result = blockingWait(api.listTitles(QString(), 1, QString(), std::nullopt));
        // The opening words with their final space are 22 characters long, so a longer text means
        // that a reason follows them. The reason itself is not compared.
        QVERIFY2(result.error.startsWith(u"Error loading titles: "_s) && result.error.size() > 22, qPrintable(result.error));
        QCOMPARE(result.titles, QJsonArray());
    }

    // The query keys in their order, empty filters left out, and the JSON body of a change.
    void theRequestsSent()
    {
        CannedHttpServer server;
        // An empty list satisfies the four reading calls; what matters here is what the server
        // received.
        server.answerWith(200, {{"Content-Type", "application/json"}}, "[]");
        WatchlistApiService api(portalAt(server.base()), _network);
        blockingWait(api.listTitles(u" Tamil "_s, 2, u"movie"_s, 2020));
        blockingWait(api.listTitles(QString(), 1, QString(), std::nullopt));
        // The space and the ampersand must arrive encoded, as %20 and %26; a bare ampersand would
        // end the value of q after "a b".
        blockingWait(api.searchTitles(QString(), 3, u"a b&c"_s, QString(), std::nullopt));
        blockingWait(api.getUserWatchlist(u"demo"_s, u"series"_s));
        // A change expects an object with its success, so the canned answer is switched before the
        // add.
        server.answerWith(200, {{"Content-Type", "application/json"}}, R"({"success":true})");
        blockingWait(api.addToWatchlist(42, u"demo"_s));
        // A failed comparison leaves the test, so the requests below are read by index only when
        // all five are there.
        QCOMPARE(server.requests.size(), 5);
        // The portal's order differs from that of the arguments: the type goes before the
        // language, and the year comes last.
        QCOMPARE(server.requests.at(0).target(),
                 "/kodi/watchlistapi/api.php?action=list_titles&page=2&type=movie&language=tamil&year=2020"_ba);
        QCOMPARE(server.requests.at(1).target(), "/kodi/watchlistapi/api.php?action=list_titles&page=1"_ba);
        QCOMPARE(server.requests.at(2).target(), "/kodi/watchlistapi/api.php?action=search_titles&q=a%20b%26c&page=3"_ba);
        QCOMPARE(server.requests.at(3).target(),
                 "/kodi/watchlistapi/api.php?action=user_watchlist&username=demo&page=1&type=series"_ba);
        const CannedHttpServer::Request &add = server.requests.at(4);
        // The space after add_watchlist ends the target, so this also shows that user and title
        // are not in the address.
        QVERIFY(add.head.startsWith("POST /kodi/watchlistapi/api.php?action=add_watchlist "));
        QCOMPARE(add.header("content-type"), "application/json"_ba);
        // Compared as objects, since the order of the keys in the body does not matter. The
        // title's id has to be a number, not a text.
        QCOMPARE(QJsonDocument::fromJson(add.body).object(),
                 (QJsonObject{{u"username"_s, u"demo"_s}, {u"title_id"_s, 42}}));
        // Nothing but the user name names the user.
        QVERIFY(!add.hasHeader("authorization") && !add.hasHeader("cookie"));
    }
};

QTEST_GUILESS_MAIN(TestWatchlistApiService)
#include "tst_watchlist_api_service.moc"
