// An actor's movies and the lists of actors and actresses against the demo portal, with the real
// stores over a temporary data folder: the login the movies need (a user name is enough), an
// actor without movies, and what a failure shows.

#include "blocking_wait.h"
#include "catalog_actor_grid_screen.h"
#include "stars_list_screen.h"
#include "tests/support/browse_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives each screen the way a view would: hand it the services and the name or gender, call
// load(), wait until loading() falls, then read the message and the model. One portal serves every
// row, while each row gets its own copy of the settings, its own fixture and its own screen. A
// fault is chosen by address alone: the copy's base address is pointed at a portal path that fails
// or sends malformed text.
class TestCatalogActorScreens : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // Declared after the folder it was started in, so it is destroyed before that folder is
    // removed.
    std::unique_ptr<DemoPortal> _portal;
    Settings _settings;

    static QStringList namesOf(const CatalogStarsModel &model)
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.nameAt(row);
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        // Read after the portal has started: rows without a fault use these settings as they are,
        // so they must already lead to it.
        _settings = Settings::fromEnvironment();
    }

    // `password` null: no login at all. `catalogFault` set: the catalog API fails that way.
    void actorMovies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("catalogFault");
        QTest::addColumn<bool>("hasMovies");
        QTest::addColumn<QString>("message");
        QTest::newRow("movies") << u"Arjun Demo"_s << u"demo-password"_s << QString() << true << QString();
        QTest::newRow("a login without its password still loads")
            << u"Mira Demo"_s << u""_s << QString() << true << QString();
        QTest::newRow("no login") << u"Arjun Demo"_s << QString() << QString() << false
                                  << u"Add your playlist login on Home to browse actor movies."_s;
        QTest::newRow("no movies") << u"Nobody Known"_s << u"demo-password"_s << QString() << false
                                   << u"No movies found for Nobody Known."_s;
        QTest::newRow("server error") << u"Lena Demo"_s << u"demo-password"_s << u"fail"_s << false
                                      << u"Could not load movies for Lena Demo."_s;
        QTest::newRow("no JSON") << u"Lena Demo"_s << u"demo-password"_s << u"malformed"_s << false
                                 << u"Could not load movies for Lena Demo."_s;
    }
    void actorMovies()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, catalogFault);
        QFETCH(bool, hasMovies);
        QFETCH(QString, message);
        Settings settings = _settings;
        // With the fault "fail" the address ends in /test/catalog/fail/catalog/; the other
        // addresses in the copy are left alone.
        if (!catalogFault.isEmpty())
            settings.catalogApiBaseUrl =
                _portal->httpsBaseUrl().toString() + u"/test/catalog/%1/catalog/"_s.arg(catalogFault);
        BrowseServicesFixture fixture(settings);
        // A null password skips the save and so leaves no login; an empty one is still saved with
        // the user name, which is why isNull() is asked and not isEmpty().
        if (!password.isNull())
            blockingWait(fixture.services.appPreferences().saveDisplayConfig(u"demo"_s, password));
        CatalogActorGridScreen screen;
        // Attached before the first load, so the tester sees the model's changes too and reports a
        // broken one as a test failure.
        QAbstractItemModelTester tester(screen.movies(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        screen.setServices(&fixture.services);
        screen.setName(name);

        screen.load();
        // load() has to raise loading() before it returns, even without a login; otherwise the
        // wait below would end at once on the old state.
        QVERIFY(screen.loading());
        QTRY_VERIFY_WITH_TIMEOUT(!screen.loading(), 20000);
        QCOMPARE(screen.message(), message);
        QCOMPARE(screen.movies()->rowCount() > 0, hasMovies);
        if (hasMovies) {
            // These come without TMDB ids: a tap opens them by their catalog id.
            const QVariantMap title = screen.movies()->titleAt(0);
            // A missing key gives an invalid QVariant: it fails here as 0, but passes for tmdbId,
            // where it counts as null.
            QVERIFY(title.value(u"localId"_s).toLongLong() > 0);
            QVERIFY(title.value(u"tmdbId"_s).isNull());
        }

        // "Retry" starts over.
        screen.load();
        QVERIFY(screen.loading());
        // The old message has to go as soon as the retry starts, not when its answer comes; the
        // same row then ends as before.
        QCOMPARE(screen.message(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!screen.loading(), 20000);
        QCOMPARE(screen.message(), message);
    }

    void starsList_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("portalFault");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        QTest::newRow("actors") << u"Actors"_s << QString()
                                << QStringList{u"Arjun Demo"_s, u"Ravi Demo"_s, u"Kiran Demo"_s} << QString();
        QTest::newRow("actresses") << u"Actress"_s << QString()
                                   << QStringList{u"Mira Demo"_s, u"Lena Demo"_s, u"Sara Demo"_s} << QString();
        QTest::newRow("server error") << u"Actress"_s << u"fail"_s << QStringList() << u"Could not load Actress."_s;
        QTest::newRow("no JSON") << u"Actors"_s << u"malformed"_s << QStringList() << u"Could not load Actors."_s;
    }
    void starsList()
    {
        QFETCH(QString, gender);
        QFETCH(QString, portalFault);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        Settings settings = _settings;
        // Here the portal's own address is changed, not the catalog's, because the list of stars
        // is asked for there.
        if (!portalFault.isEmpty())
            settings.portalHttpsBase = _portal->httpsBaseUrl().toString() + u"/test/stars/"_s + portalFault;
        // The list needs no login.
        BrowseServicesFixture fixture(settings);
        StarsListScreen screen;
        QAbstractItemModelTester tester(screen.actors(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        screen.setServices(&fixture.services);
        screen.setGender(gender);

        screen.load();
        QVERIFY(screen.loading());
        QTRY_VERIFY_WITH_TIMEOUT(!screen.loading(), 20000);
        QCOMPARE(screen.error(), error);
        // Compares names in row order; after a failure the list must be empty.
        QCOMPARE(namesOf(*screen.actors()), names);
    }
};

// A QCoreApplication is enough: its event loop carries the network answers while QTRY waits.
QTEST_GUILESS_MAIN(TestCatalogActorScreens)
#include "tst_catalog_actor_screens.moc"
