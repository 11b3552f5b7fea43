// The series hub against the demo portal with the real stores: nothing without a full portal
// sign-in; the carousel, the airing row and the seven category rows with one; the catalog failing.

#include "blocking_wait.h"
#include "catalog_query_map.h"
#include "tests/support/browse_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"
#include "tv_series_hub_tab.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestTvSeriesHubTab : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    std::unique_ptr<DemoPortal> _portal;
    Settings _settings;

    // Stores the user name "demo" with the given password and blocks until that is done. The tests
    // call it before setServices(), so the hub meets the final sign-in state; an empty password
    // stands for an incomplete sign-in.
    static void signIn(BrowseServicesFixture &fixture, const QString &password)
    {
        blockingWait(fixture.services.appPreferences().saveDisplayConfig(u"demo"_s, password));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        // Read after the start, so that the addresses are those of the portal just started.
        _settings = Settings::fromEnvironment();
    }

    void nothingWithoutAPassword()
    {
        // Declared before the hub, which is handed a pointer to its services; the hub is thus
        // destroyed first.
        BrowseServicesFixture fixture(_settings);
        signIn(fixture, QString());
        TvSeriesHubTab hub;
        hub.setServices(&fixture.services);
        QTRY_COMPARE(hub.loginMessage(), u"Add your playlist login on Home to browse Series."_s);
        QCOMPARE(hub.loading(), false);
        QCOMPARE(hub.hero()->rowCount(), 0);
    }

    void theHub()
    {
        BrowseServicesFixture fixture(_settings);
        signIn(fixture, u"demo-password"_s);
        TvSeriesHubTab hub;
        // Attached while the carousel is still empty, so that its filling is checked too.
        QAbstractItemModelTester heroTester(hub.hero());
        hub.setServices(&fixture.services);
        QTRY_COMPARE_WITH_TIMEOUT(hub.loading(), false, 20'000);
        QCOMPARE(hub.errorMessage(), QString());
        QVERIFY(hub.hero()->rowCount() > 0);
        QVERIFY(hub.airing()->rowCount() > 0);
        const QVariantMap hero = hub.hero()->titleAt(0);
        QVERIFY(!hero.value(u"title"_s).toString().isEmpty());
        QVERIFY(hero.value(u"localId"_s).toLongLong() > 0);
        QVERIFY(!hub.hero()->index(0).data(CatalogBannerModel::PictureUrlRole).toString().isEmpty());

        const QVariantList rows = hub.categoryRows();
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows.at(0).toMap().value(u"title"_s).toString(), u"Recently Added Indian TV Series"_s);
        QCOMPARE(rows.at(6).toMap().value(u"title"_s).toString(), u"Horror"_s);
        QSignalSpy grids(&hub, &TvSeriesHubTab::gridRequested);
        // Rows count from 0, so this is the third of the seven. The signal carries the row's title
        // and the query its grid should run.
        hub.showMore(2);
        QCOMPARE(grids.size(), 1);
        QCOMPARE(grids.at(0).at(0).toString(), u"Kids Cove"_s);
        QCOMPARE(grids.at(0).at(1).toMap(),
                 catalogQueryMap({u"series"_s, std::nullopt, std::nullopt, 152, u"added,DESC"_s, 20}));
        // The last valid index is 6; one past it is ignored, and the spy still holds the single
        // earlier request.
        hub.showMore(7);
        QCOMPARE(grids.size(), 1);
    }

    // The catalog failing: the category rows are empty and the hub says so; the carousel shows.
    void theCatalogFailing()
    {
        // A copy, so that the broken address stays out of the other tests. Only the catalog's base
        // address changes, which is why the carousel can still fill.
        Settings settings = _settings;
        settings.catalogApiBaseUrl = _portal->httpsBaseUrl().toString() + u"/test/catalog/malformed/catalog/"_s;
        BrowseServicesFixture fixture(settings);
        signIn(fixture, u"demo-password"_s);
        TvSeriesHubTab hub;
        hub.setServices(&fixture.services);
        // The carousel is read after this wait, when the failure has been reported, to show that
        // the error did not empty it.
        QTRY_COMPARE_WITH_TIMEOUT(hub.errorMessage(), u"Could not load series. Pull to retry."_s, 20'000);
        QVERIFY(hub.hero()->rowCount() > 0);
        // The row's model exists even when its catalog request failed; it just has no titles.
        QCOMPARE(hub.categoryRow(0)->rowCount(), 0);
    }
};

QTEST_MAIN(TestTvSeriesHubTab)
#include "tst_tv_series_hub_tab.moc"
