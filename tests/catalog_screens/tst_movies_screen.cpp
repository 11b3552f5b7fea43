// The movies screen against the demo portal with the real stores: no rows without a full portal
// sign-in, six rows with one; the filter bar's chips and the grids they open, by the local year.

#include "blocking_wait.h"
#include "catalog_query_map.h"
#include "movies_screen.h"
#include "tests/support/browse_services_fixture.h"
#include "tests/support/demo_portal_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Taps = QList<QPair<int, int>>; // (strip 1..3, chip)

// A fixed clock: the current year is 2025 and the previous one 2024 whatever day the tests run, so
// labels and queries can be compared with literals.
const MoviesFilterBar::Today in2025 = [] { return QDate(2025, 6, 1); };

// What a grid request holds.
struct Grid
{
    QString title;
    QVariantMap query;
};

// Reads the latest emission, with the title as first argument and the query as second. The spy
// must hold at least one emission, because constLast() may not be called on an empty list.
Grid gridOf(const QSignalSpy &spy)
{
    const QList<QVariant> arguments = spy.constLast();
    return {arguments.at(0).toString(), arguments.at(1).toMap()};
}

// Keeps the order and number of the chips; one without a label would appear as an empty string and
// fail the comparison.
QStringList labelsOf(const QVariantList &chips)
{
    QStringList labels;
    for (const QVariant &chip : chips)
        labels << chip.toMap().value(u"label"_s).toString();
    return labels;
}

} // namespace

// The filter bar is tested alone, through its taps and signals, since it needs only a clock. The
// screen tests build their own services from the settings and hand them to a new screen, so no
// sign-in or selection is passed on through a member of this class. The demo portal is started
// once and stays up for all tests.
class TestMoviesScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    std::unique_ptr<DemoPortal> _portal;
    Settings _settings;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        // Read once and left unchanged afterwards; a test that needs another address alters its
        // own copy.
        _settings = Settings::fromEnvironment();
    }

    // The chips: each opens its grid under its own title, newest additions first, 20
    // to a page; a language chip of the language tab opens one at once, that of the year tab only
    // selects. The grid opened last is compared.
    void theFilterBar_data()
    {
        QTest::addColumn<Taps>("taps");
        QTest::addColumn<int>("opened");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<int>>("category");
        QTest::addColumn<std::optional<int>>("year");
        QTest::addColumn<std::optional<int>>("language");
        const std::optional<int> none;
        QTest::newRow("latest") << Taps{{2, 0}} << 1 << u"Latest Movies"_s << none << none << none;
        QTest::newRow("English") << Taps{{2, 1}} << 1 << u"English Movies"_s << std::optional(122) << none << none;
        QTest::newRow("4K") << Taps{{2, 6}} << 1 << u"4K Movies"_s << std::optional(202) << none << none;
        // Strip 2 depends on the tab chosen on strip 1: under the language tab chip 3 is Hindi
        // (54), while under the year tab the same chip is Telugu.
        QTest::newRow("Hindi, at once") << Taps{{1, 1}, {2, 3}} << 1 << u"Hindi \u00B7 Last Added"_s << none << none << std::optional(54);
        // Two grids open here: Telugu opens one at once, then the second chip of strip 3 opens
        // that of 2024. The later one keeps the language and adds the year.
        QTest::newRow("a year of the language") << Taps{{1, 1}, {2, 1}, {3, 1}} << 2 << u"Telugu \u00B7 2024"_s << none
                                                << std::optional(2024) << std::optional(56);
        // No language is tapped, so Tamil (55) is the one selected from the start.
        QTest::newRow("last added of the language") << Taps{{1, 1}, {3, 2}} << 1 << u"Tamil \u00B7 Last Added"_s << none
                                                    << none << std::optional(55);
        // On the year tab the languages begin at chip 2, after the two years. Chip 3 selects
        // Telugu (56) without opening anything, then chip 1 opens 2024 for it, which makes one
        // grid.
        QTest::newRow("previous year in Telugu") << Taps{{1, 2}, {2, 3}, {2, 1}} << 1 << u"Previous year \u00B7 Telugu"_s
                                                 << none << std::optional(2024) << std::optional(56);
        QTest::newRow("current year") << Taps{{1, 2}, {2, 0}} << 1 << u"Current year \u00B7 Tamil"_s << none
                                      << std::optional(2025) << std::optional(55);
    }
    void theFilterBar()
    {
        QFETCH(Taps, taps);
        QFETCH(int, opened);
        QFETCH(QString, title);
        QFETCH(std::optional<int>, category);
        QFETCH(std::optional<int>, year);
        QFETCH(std::optional<int>, language);
        // A new bar for each row, so the taps start from the Movies tab with the default language.
        MoviesFilterBar bar(in2025);
        QSignalSpy grids(&bar, &MoviesFilterBar::gridRequested);
        for (const auto &[strip, chip] : taps) {
            if (strip == 1)
                bar.choosePrimary(chip);
            else if (strip == 2)
                bar.chooseSecond(chip);
            else
                bar.chooseThird(chip);
        }
        // Checked before the grid is read: it counts unwanted openings too and guarantees that
        // gridOf() finds an emission.
        QCOMPARE(grids.size(), opened);
        const Grid grid = gridOf(grids);
        QCOMPARE(grid.title, title);
        // Whole maps are compared, so a filter left over from an earlier tap fails the row just as
        // a missing one does.
        QCOMPARE(grid.query, catalogQueryMap({u"movies"_s, year, language, category, u"added,DESC"_s, 20}));
    }

    // One bar goes through the tabs in turn, so a language chosen on one tab is still selected on
    // the next; the order of the steps matters.
    void theChipsOfEachTab()
    {
        MoviesFilterBar bar(in2025);
        QSignalSpy stars(&bar, &MoviesFilterBar::starsRequested);
        QCOMPARE(labelsOf(bar.primaryChips()), (QStringList{u"Movies"_s, u"By Language"_s, u"By Year"_s, u"By Stars"_s}));
        QVERIFY(bar.thirdChips().isEmpty());
        bar.choosePrimary(MoviesFilterBar::ByLanguage);
        QCOMPARE(labelsOf(bar.secondChips()), (QStringList{u"Tamil"_s, u"Telugu"_s, u"Malayalam"_s, u"Hindi"_s}));
        // The first two labels come from the clock passed in: 2025 and the year before it.
        QCOMPARE(labelsOf(bar.thirdChips()), (QStringList{u"Movies from 2025"_s, u"Movies from 2024"_s, u"Last Added"_s}));
        // Hindi chosen stays selected.
        bar.chooseSecond(3);
        QCOMPARE(bar.selectedLanguage(), 54);
        QVERIFY(bar.secondChips().at(3).toMap().value(u"selected"_s).toBool());
        // A language chip of the year tab selects and opens nothing.
        bar.choosePrimary(MoviesFilterBar::ByYear);
        // Created only now, because choosing Hindi on the language tab has already opened a grid
        // that must not be counted.
        QSignalSpy grids(&bar, &MoviesFilterBar::gridRequested);
        bar.chooseSecond(2);
        // Chip 2 is the first language after the two year chips, so the selection moves from Hindi
        // (54) to Tamil (55).
        QCOMPARE(bar.selectedLanguage(), 55);
        QCOMPARE(grids.size(), 0);
        // Positions below and beyond the strip are ignored: no grid opens and nothing crashes.
        bar.chooseSecond(-1);
        bar.chooseSecond(99);
        QCOMPARE(grids.size(), 0);
        bar.choosePrimary(MoviesFilterBar::ByStars);
        bar.chooseSecond(0);
        bar.chooseSecond(1);
        // This spy has listened since the start, so two emissions also mean that none of the other
        // tabs asked for stars.
        QCOMPARE(stars.size(), 2);
        QCOMPARE(stars.at(1).at(0).toString(), u"Actress"_s);
    }

    // Without a full sign-in the screen only says so; nothing is asked of the catalog.
    void noRowsWithoutASignIn_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("no sign-in") << QString();
        QTest::newRow("an empty password") << u"-"_s;
    }
    void noRowsWithoutASignIn()
    {
        QFETCH(QString, password);
        BrowseServicesFixture fixture(_settings);
        // The column works as a switch: its text is never saved. A non-empty value stores a user
        // name with an empty password, an empty one stores nothing at all.
        if (!password.isEmpty())
            blockingWait(fixture.services.appPreferences().saveDisplayConfig(u"demo"_s, QString()));
        MoviesScreen screen(in2025);
        screen.setServices(&fixture.services);
        // The message is awaited because the sign-in is looked up asynchronously; the checks after
        // it rely on that answer having arrived.
        QTRY_COMPARE(screen.loginMessage(), u"Add your playlist login on Home to browse Movies."_s);
        QCOMPARE(screen.loading(), false);
        QCOMPARE(screen.recentlyAdded()->rowCount(), 0);
    }

    void theRows()
    {
        BrowseServicesFixture fixture(_settings);
        // Saved before the screen gets its services, so that its first load already finds the
        // sign-in.
        blockingWait(fixture.services.appPreferences().saveDisplayConfig(u"demo"_s, u"demo-password"_s));
        MoviesScreen screen(in2025);
        // Attached while the model is still empty, so it watches the rows being filled in and
        // fails the test on inconsistent model signals.
        QAbstractItemModelTester tester(screen.recentlyAdded());
        QSignalSpy loading(&screen, &MoviesScreen::loadingChanged);
        screen.setServices(&fixture.services);
        QTRY_COMPARE_WITH_TIMEOUT(screen.loading(), false, 20'000);
        QCOMPARE(screen.errorMessage(), QString());
        QVERIFY(screen.justIn()->rowCount() > 0);
        QVERIFY(screen.recentlyAdded()->rowCount() > 0);
        // The row is a preview of at most 14 titles; the full list is left to the grid behind it.
        QVERIFY(screen.recentlyAdded()->rowCount() <= 14);
        QVERIFY(screen.true4k()->rowCount() == 0 || screen.true4k()->rowCount() <= 20);
        QVERIFY(screen.actors()->rowCount() > 0);
        const QVariantMap title = screen.recentlyAdded()->titleAt(0);
        QVERIFY(!title.value(u"title"_s).toString().isEmpty());
        QVERIFY(title.value(u"localId"_s).toLongLong() > 0);

        QSignalSpy grids(&screen, &MoviesScreen::gridRequested);
        screen.showMore(MoviesScreen::PreviousYearRow);
        QCOMPARE(gridOf(grids).title, u"Previous year"_s);
        // The row's query carries the year itself, 2025 - 1, and not just a title that says so.
        QCOMPARE(gridOf(grids).query.value(u"year"_s).toInt(), 2024);
        screen.showMore(MoviesScreen::RecentlyAddedRow);
        QCOMPARE(gridOf(grids).query.value(u"perPage"_s).toInt(), 20);
        QSignalSpy actors(&screen, &MoviesScreen::actorRequested);
        // Position 0 exists because the actors row was found non-empty above.
        screen.openActor(0);
        QCOMPARE(actors.size(), 1);
        QVERIFY(!actors.at(0).at(0).toString().isEmpty());
    }

    // The catalog failing: its rows are empty and the screen says so; the portal's rows still show.
    void theCatalogFailing()
    {
        // A copy, so the failing address stays within this test. Only the catalog's address
        // changes, which is why the rows from the portal can still fill.
        Settings settings = _settings;
        settings.catalogApiBaseUrl = _portal->httpsBaseUrl().toString() + u"/test/catalog/fail/catalog/"_s;
        BrowseServicesFixture fixture(settings);
        blockingWait(fixture.services.appPreferences().saveDisplayConfig(u"demo"_s, u"demo-password"_s));
        MoviesScreen screen(in2025);
        screen.setServices(&fixture.services);
        // Waiting for the message comes first: the catalog row is empty before loading as well, so
        // its count proves something only after the failure is known.
        QTRY_COMPARE_WITH_TIMEOUT(screen.errorMessage(), u"Could not load movies. Pull to retry."_s, 20'000);
        QCOMPARE(screen.loading(), false);
        QCOMPARE(screen.recentlyAdded()->rowCount(), 0);
        QVERIFY(screen.justIn()->rowCount() > 0);
        QVERIFY(screen.actors()->rowCount() > 0);
    }
};

QTEST_MAIN(TestMoviesScreen)
#include "tst_movies_screen.moc"
