// The catalog's pages through the real root, offscreen, against the demo portal: a feed's grid
// shows its cards and fetches the next page once scrolled to the end, a tap on a card opens the
// title; the actor list leads to an actor's movies; the Movies page shows its rows' cards and opens
// grids from "Show More" and its chips; the Series page shows its carousel and its "TV Shows" grid.

#include "blocking_wait.h"
#include "tests/support/app_under_test.h"
#include "tests/support/demo_portal_fixture.h"
#include "tests/support/quick_items.h"

#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::click;
using QuickItems::find;
using QuickItems::findText;
using QuickItems::shown;

class TestCatalogGridView : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    QTemporaryDir _dataDir;
    std::unique_ptr<DemoPortal> _portal;
    std::unique_ptr<AppUnderTest> _app;
    QQuickWindow *_window = nullptr;

    QQuickItem *currentPage() const
    {
        return find(_window, u"rootStack"_s)->property("currentItem").value<QQuickItem *>();
    }
    void open(const char *function, const QVariant &argument, const QVariant &more = {}, const QVariant &last = {})
    {
        QVariant page;
        const bool called = more.isValid()
            ? QMetaObject::invokeMethod(_window, function, Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, argument),
                                        Q_ARG(QVariant, more), Q_ARG(QVariant, last))
            : QMetaObject::invokeMethod(_window, function, Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, argument));
        QVERIFY(called);
        waitForTheStack();
    }
    // Pages take clicks once they have moved in.
    void waitForTheStack()
    {
        QTRY_VERIFY(!find(_window, u"rootStack"_s)->property("busy").toBool());
    }
    // A card's caption the user can see (the grid makes cards beyond its edges too).
    QQuickItem *captionInSight(QQuickItem *grid) const
    {
        const QRectF sight = grid->mapRectToScene(grid->boundingRect());
        for (QQuickItem *caption : shown(grid, u"posterCaption"_s)) {
            if (sight.contains(caption->mapRectToScene(caption->boundingRect())))
                return caption;
        }
        return nullptr;
    }
    void backHome()
    {
        while (currentPage()->objectName() != u"navigationView"_s) {
            const QString leaving = currentPage()->objectName();
            click(_window, find(currentPage(), u"pageBack"_s));
            QTRY_VERIFY(currentPage()->objectName() != leaving);
            waitForTheStack();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        AppUnderTest::useDataFolderPastAgreement(_dataDir.path());
        _app = std::make_unique<AppUnderTest>(PlaybackEngine::OptionList{{"ao", "null"}, {"ytdl", "no"}});
        QVERIFY((_window = _app->show()));
        blockingWait(_app->services->browse()->appPreferences().saveDisplayConfig(u"demo"_s, u"demo-password"_s));
    }

    void theGridPagesAsItScrolls()
    {
        const QVariantMap query{{u"kind"_s, u"movies"_s}, {u"category"_s, 202}, {u"perPage"_s, 20}};
        open("openCatalogGrid", u"4K Movies"_s, query, u"movie"_s);
        QTRY_COMPARE(currentPage()->objectName(), u"catalogGridScreen"_s);
        QVERIFY(findText(currentPage(), u"4K Movies"_s));
        QQuickItem *grid = find(currentPage(), u"catalogGrid"_s);
        QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible() && grid->property("count").toInt() == 20, 20000);
        QTRY_VERIFY(!shown(grid, u"posterCaption"_s).isEmpty());
        QCOMPARE(shown(grid, u"posterCaption"_s).at(0)->property("text").toString().left(15), u"Shelf Film 0001"_s);

        QVERIFY(QMetaObject::invokeMethod(grid, "positionViewAtEnd"));
        QVERIFY(find(grid, u"loadingMoreCell"_s)->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("count").toInt(), 40, 20000);
        QTRY_VERIFY(!find(grid, u"loadingMoreCell"_s)->isVisible());

        // These titles have no TMDB data and there is no playlist: the tap tells what is missing.
        QQuickItem *caption = captionInSight(grid);
        QVERIFY(caption);
        click(_window, caption);
        QTRY_COMPARE(find(_window, u"noticeBar"_s)->property("text").toString(),
                     u"Add a playlist login on Home to play, or open a title with TMDB data."_s);
        backHome();
    }

    void theMoviesPage()
    {
        open("openCatalogHome", u"Movies"_s);
        QTRY_COMPARE(currentPage()->objectName(), u"moviesScreen"_s);
        QQuickItem *rows = find(currentPage(), u"moviesRows"_s);
        QTRY_VERIFY_WITH_TIMEOUT(rows->isVisible(), 20000);
        // The cards of a row show their titles.
        QTRY_VERIFY(findText(rows, u"Demo Film One (2023)"_s));
        // The first "Show More" shown: that of "Recently Added Movies" ("Just in" has none).
        QTRY_VERIFY(!shown(rows, u"showMoreButton"_s).isEmpty());
        click(_window, shown(rows, u"showMoreButton"_s).constFirst());
        QTRY_COMPARE(currentPage()->objectName(), u"catalogGridScreen"_s);
        QVERIFY(findText(currentPage(), u"Recently Added Movies"_s));
        waitForTheStack();
        click(_window, find(currentPage(), u"pageBack"_s));
        QTRY_COMPARE(currentPage()->objectName(), u"moviesScreen"_s);
        waitForTheStack();
        // A language chip opens its grid at once.
        click(_window, findText(find(currentPage(), u"moviesPrimaryChips"_s), u"By Language"_s));
        QTRY_VERIFY(findText(find(currentPage(), u"moviesSecondChips"_s), u"Hindi"_s));
        click(_window, findText(find(currentPage(), u"moviesSecondChips"_s), u"Hindi"_s));
        QTRY_COMPARE(currentPage()->objectName(), u"catalogGridScreen"_s);
        QVERIFY(findText(currentPage(), u"Hindi \u00B7 Last Added"_s));
        waitForTheStack();
        backHome();
    }

    void theSeriesPage()
    {
        open("openCatalogHome", u"Series"_s);
        QTRY_COMPARE(currentPage()->objectName(), u"seriesScreen"_s);
        QQuickItem *rows = find(currentPage(), u"seriesRows"_s);
        QTRY_VERIFY_WITH_TIMEOUT(rows->isVisible(), 20000);
        QTRY_VERIFY(find(rows, u"heroPager"_s)->property("count").toInt() > 0);
        QTRY_VERIFY(findText(rows, u"Watch Now"_s));
        click(_window, findText(find(currentPage(), u"seriesTabs"_s), u"TV Shows"_s));
        QQuickItem *grid = nullptr;
        QTRY_VERIFY((grid = find(currentPage(), u"catalogGrid"_s)));
        // The "TV Shows" grid asks 40 to a page.
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("count").toInt(), 40, 20000);
        backHome();
    }

    void theActorListLeadsToTheirMovies()
    {
        open("openStars", u"Actress"_s);
        QTRY_COMPARE(currentPage()->objectName(), u"starsListScreen"_s);
        QQuickItem *list = find(currentPage(), u"starsList"_s);
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible() && list->property("count").toInt() == 3, 20000);
        QTRY_VERIFY(findText(list, u"Mira Demo"_s));
        click(_window, findText(list, u"Mira Demo"_s));
        QTRY_COMPARE(currentPage()->objectName(), u"catalogActorGridScreen"_s);
        waitForTheStack();
        QQuickItem *grid = find(currentPage(), u"actorGrid"_s);
        QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible() && grid->property("count").toInt() > 0, 20000);
        backHome();
    }
};

QTEST_MAIN(TestCatalogGridView)
#include "tst_catalog_grid_view.moc"
