// A catalog grid against the demo portal, with the real stores over a temporary data folder: the
// login it needs, its first page, the further pages a scroll near the end asks for, and what a
// failure, a refresh or a new query does to them. The portal's shelves (category 202 of films)
// hold 1,000 titles; its other films are a handful.

#include "blocking_wait.h"
#include "catalog_grid_body.h"
#include "catalog_requests.h"
#include "tests/support/browse_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"
#include "tests/support/unreachable_proxy.h"

#include <QAbstractItemModelTester>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const CatalogFeedQuery shelf{u"movies"_s, std::nullopt, std::nullopt, 202, std::nullopt, 20};

} // namespace

class TestCatalogGridBody : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    std::unique_ptr<DemoPortal> _portal;
    Settings _settings;

    // A grid on `query` with the portal's user signed in (unless `password` is null), its model
    // checked throughout.
    struct Grid
    {
        Grid(const Settings &settings, const CatalogFeedQuery &query, const QString &password = u"demo-password"_s)
            : fixture(settings)
        {
            if (!password.isNull())
                blockingWait(fixture.services.appPreferences().saveDisplayConfig(u"demo"_s, password));
            body.setServices(&fixture.services);
            body.setQuery(query);
            body.setClock([this] { return now; });
        }

        BrowseServicesFixture fixture;
        CatalogRequests requests{fixture.network};
        CatalogGridBody body;
        QAbstractItemModelTester tester{body.items(), QAbstractItemModelTester::FailureReportingMode::QtTest};
        std::chrono::steady_clock::time_point now{};
    };

    // Loads the first page and waits for it.
    static void loadFirstPage(Grid &grid)
    {
        grid.body.loadInitial();
        QVERIFY(grid.body.loading());
        QTRY_VERIFY_WITH_TIMEOUT(!grid.body.loading(), 20000);
        QCOMPARE(grid.body.error(), QString());
    }

    // Scrolls near the end and waits for the next page.
    static void loadNextPage(Grid &grid)
    {
        const int page = grid.body.page();
        grid.body.scrolledNearEnd();
        QVERIFY(grid.body.loadingMore());
        QTRY_VERIFY_WITH_TIMEOUT(!grid.body.loadingMore(), 20000);
        QCOMPARE(grid.body.page(), page + 1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        _settings = Settings::fromEnvironment();
    }

    // The feeds are the portal user's: without both halves of a login nothing is asked.
    void withoutLoginAsksNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("no login") << QString();
        QTest::newRow("a login without its password") << u""_s;
    }
    void withoutLoginAsksNothing()
    {
        QFETCH(QString, password);
        Grid grid(_settings, shelf, password);
        grid.body.loadInitial();
        QTRY_VERIFY(!grid.body.loading());
        QCOMPARE(grid.body.loginMessage(), u"Add your playlist login on Home to browse this catalog."_s);
        QCOMPARE(grid.body.error(), QString());
        QCOMPARE(grid.body.items()->rowCount(), 0);
        grid.body.scrolledNearEnd();
        grid.body.loadMore();
        QVERIFY(!grid.body.loadingMore());
        QCOMPARE(grid.requests.pagesInFlight(), QList<int>());
        QCOMPARE(grid.requests.endedPages(), QList<int>());
    }

    void firstPage()
    {
        Grid grid(_settings, shelf);
        loadFirstPage(grid);
        QCOMPARE(grid.body.loginMessage(), QString());
        QCOMPARE(grid.body.items()->rowCount(), 20);
        QCOMPARE(grid.body.items()->itemAt(0).title, u"Shelf Film 0001"_s);
        QCOMPARE(grid.body.items()->itemAt(19).title, u"Shelf Film 0020"_s);
        QCOMPARE(grid.body.page(), 1);
        QVERIFY(grid.body.hasMore());
        QCOMPARE(grid.requests.endedPages(), QList<int>{1});
    }

    // A page shorter than the page size is the last one.
    void aShortPageIsTheLast_data()
    {
        QTest::addColumn<int>("category"); // 0: none
        QTest::addColumn<int>("year");     // 0: none
        QTest::newRow("the few films") << 0 << 0;
        QTest::newRow("a year of the shelf") << 202 << 2000;
    }
    void aShortPageIsTheLast()
    {
        QFETCH(int, category);
        QFETCH(int, year);
        CatalogFeedQuery query{u"movies"_s, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 40};
        if (category)
            query.category = category;
        if (year)
            query.year = year;
        Grid grid(_settings, query);
        loadFirstPage(grid);
        QVERIFY(grid.body.items()->rowCount() > 0);
        QVERIFY(grid.body.items()->rowCount() < 40);
        QVERIFY(!grid.body.hasMore());
        grid.body.scrolledNearEnd();
        grid.body.loadMore();
        QVERIFY(!grid.body.loadingMore());
        QCOMPARE(grid.requests.pagesInFlight(), QList<int>());
        QCOMPARE(grid.requests.endedPages(), QList<int>{1});
    }

    // A full page may have a next one: a scroll near the end asks for it, once however often the
    // view says so meanwhile.
    void aFullPageLeadsToTheNext()
    {
        Grid grid(_settings, shelf);
        loadFirstPage(grid);
        grid.body.scrolledNearEnd();
        QVERIFY(grid.body.loadingMore());
        grid.body.scrolledNearEnd();
        grid.body.loadMore();
        QCOMPARE(grid.requests.pagesInFlight(), QList<int>{2});
        QTRY_VERIFY_WITH_TIMEOUT(!grid.body.loadingMore(), 20000);
        QCOMPARE(grid.body.page(), 2);
        QVERIFY(grid.body.hasMore());
        QCOMPARE(grid.body.items()->rowCount(), 40);
        QCOMPARE(grid.body.items()->itemAt(20).title, u"Shelf Film 0021"_s);
        QCOMPARE(grid.requests.endedPages(), (QList<int>{1, 2}));
    }

    void aFailedFirstPage_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << u"fail"_s;
        QTest::newRow("no JSON") << u"malformed"_s;
    }
    void aFailedFirstPage()
    {
        QFETCH(QString, fault);
        Settings settings = _settings;
        settings.catalogApiBaseUrl = _portal->httpsBaseUrl().toString() + u"/test/catalog/%1/catalog/"_s.arg(fault);
        Grid grid(settings, shelf);
        grid.body.loadInitial();
        QTRY_VERIFY_WITH_TIMEOUT(!grid.body.loading(), 20000);
        QCOMPARE(grid.body.error(), u"Could not load catalog."_s);
        QCOMPARE(grid.body.items()->rowCount(), 0);
        // Nothing follows a page that did not come.
        QVERIFY(!grid.body.hasMore());
        grid.body.scrolledNearEnd();
        QVERIFY(!grid.body.loadingMore());
    }

    // A failed further page keeps the pages loaded; the same page is asked for again by a scroll
    // near the end once the back-off has passed, not by the scroll events before.
    void aFailedFurtherPageIsAskedForAgainLater()
    {
        Grid grid(_settings, shelf);
        loadFirstPage(grid);
        loadNextPage(grid);

        grid.fixture.network.setProxy(unreachableProxy());
        grid.body.scrolledNearEnd();
        QVERIFY(grid.body.loadingMore());
        QTRY_VERIFY_WITH_TIMEOUT(!grid.body.loadingMore(), 20000);
        QCOMPARE(grid.body.page(), 2);
        QVERIFY(grid.body.hasMore());
        QCOMPARE(grid.body.items()->rowCount(), 40);
        QCOMPARE(grid.requests.endedPages(), (QList<int>{1, 2, 3}));

        grid.fixture.network.setProxy(QNetworkProxy::NoProxy);
        grid.now += CatalogGridBody::retryBackoff - 1ms;
        grid.body.scrolledNearEnd();
        QVERIFY(!grid.body.loadingMore());
        QCOMPARE(grid.requests.pagesInFlight(), QList<int>());

        grid.now += 1ms;
        loadNextPage(grid);
        QCOMPARE(grid.body.items()->rowCount(), 60);
        QCOMPARE(grid.body.items()->itemAt(40).title, u"Shelf Film 0041"_s);
        QCOMPARE(grid.requests.endedPages(), (QList<int>{1, 2, 3, 3}));
    }

    // A further page on its way when the first page is loaded anew belongs to the list replaced:
    // whenever it arrives, it is dropped.
    void aNewFirstPageDropsTheFurtherPageOnItsWay_data()
    {
        QTest::addColumn<int>("newPageSize");
        QTest::newRow("refresh") << shelf.perPage;
        QTest::newRow("another query") << 25;
    }
    void aNewFirstPageDropsTheFurtherPageOnItsWay()
    {
        QFETCH(int, newPageSize);
        Grid grid(_settings, shelf);
        loadFirstPage(grid);
        grid.body.scrolledNearEnd();
        QCOMPARE(grid.requests.pagesInFlight(), QList<int>{2});

        if (newPageSize == shelf.perPage) {
            grid.body.loadInitial();
        } else {
            CatalogFeedQuery query = shelf;
            query.perPage = newPageSize;
            grid.body.setQuery(query);
        }
        QVERIFY(grid.body.loading());
        QVERIFY(!grid.body.loadingMore());
        QTRY_VERIFY_WITH_TIMEOUT(grid.requests.endedPages().size() == 3 && !grid.body.loading(), 20000);
        QCOMPARE(grid.body.items()->rowCount(), newPageSize);
        QCOMPARE(grid.body.page(), 1);
        QVERIFY(!grid.body.loadingMore());
        QVERIFY(grid.body.hasMore());
    }

    // Handing the grid its own query again changes nothing; another query starts it afresh.
    void anEqualQueryKeepsTheItems()
    {
        Grid grid(_settings, shelf);
        loadFirstPage(grid);
        loadNextPage(grid);
        QSignalSpy resets(grid.body.items(), &QAbstractItemModel::modelReset);

        const CatalogFeedQuery same = shelf;
        grid.body.setQuery(same);
        QVERIFY(!grid.body.loading());
        QCOMPARE(grid.body.page(), 2);
        QCOMPARE(grid.body.items()->rowCount(), 40);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(grid.requests.pagesInFlight(), QList<int>());

        CatalogFeedQuery newest = shelf;
        newest.sort = u"added,DESC"_s;
        grid.body.setQuery(newest);
        QVERIFY(grid.body.loading());
        QCOMPARE(grid.body.items()->rowCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!grid.body.loading(), 20000);
        QCOMPARE(grid.body.page(), 1);
        QCOMPARE(grid.body.items()->itemAt(0).title, u"Shelf Film 1000"_s);
    }
};

QTEST_GUILESS_MAIN(TestCatalogGridBody)
#include "tst_catalog_grid_body.moc"
