// Drawer navigation: which main screen is shown, the drawer's entries and sign-in tile, the
// strip's open/close and snap arithmetic, and the root driving it all offscreen.

#include "custom_drawer/drawer_user_controller.h"
#include "custom_drawer/home_drawer.h"
#include "app_services.h"
#include "blocking_wait.h"
#include "main.h"
#include "navigation_home_screen.h"
#include "tests/support/quick_items.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Index = NavigationHomeScreen::DrawerIndex;

// Test columns and recorded signal arguments are held by metatype, so the enum is declared as one
// before a column uses it.
Q_DECLARE_METATYPE(NavigationHomeScreen::DrawerIndex)

class TestNavigation : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataDir;
    // One set of services for the whole run, so stored preferences carry over from test to test; a
    // test that depends on them sets them itself.
    std::unique_ptr<AppServices> _services;

    // Walks the visual tree: loaded and stacked items are not always QObject children.
    static QQuickItem *item(QQuickWindow *window, const QString &name) { return QuickItems::find(window, name); }
    static void click(QQuickWindow *window, QQuickItem *target) { QuickItems::click(window, target); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_dataDir.isValid());
        qputenv("VELMO_DATA_DIR", _dataDir.path().toUtf8());
        // Built only now, after the variable is set, so that the stores work in the temporary
        // folder.
        _services = std::make_unique<AppServices>();
    }

    void changeIndex_data()
    {
        // Each row starts on Home and chooses the entries in order.
        QTest::addColumn<QList<Index>>("choices");
        // The title is that of the screen after the last choice; `replacements` counts the choices
        // that really changed the screen.
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("replacements");

        QTest::newRow("same screen keeps it") << QList<Index>{Index::HOME} << u"Home"_s << 0;
        QTest::newRow("epg search") << QList<Index>{Index::EPGSEARCH} << u"Epg Search"_s << 1;
        QTest::newRow("watchlist is called Search") << QList<Index>{Index::WATCHLIST} << u"Search"_s << 1;
        QTest::newRow("offline library") << QList<Index>{Index::Testing} << u"Offline content"_s << 1;
        QTest::newRow("repeat is ignored") << QList<Index>{Index::MOVIES, Index::MOVIES} << u"Movies"_s << 1;
        // Home to Series, back to Home and to Series again makes three replacements: returning to
        // a screen counts like the first visit.
        QTest::newRow("back again is a fresh screen")
            << QList<Index>{Index::SERIES, Index::HOME, Index::SERIES} << u"Series"_s << 3;
        // 42 stands for a value outside the enum; it must leave both the screen and the signals
        // alone.
        QTest::newRow("out of range is ignored") << QList<Index>{Index(42)} << u"Home"_s << 0;
    }

    void changeIndex()
    {
        QFETCH(QList<Index>, choices);
        QFETCH(QString, title);
        QFETCH(int, replacements);

        NavigationHomeScreen screen;
        QSignalSpy replaced(&screen, &NavigationHomeScreen::screenReplaced);
        // Both signals are counted because they must go together: an ignored choice fires neither,
        // a real change fires each once.
        QSignalSpy changed(&screen, &NavigationHomeScreen::drawerIndexChanged);
        for (Index choice : choices)
            screen.changeIndex(choice);
        QCOMPARE(screen.screenTitle(), title);
        QCOMPARE(replaced.size(), replacements);
        QCOMPARE(changed.size(), replacements);
    }

    void entriesInOrder()
    {
        HomeDrawer drawer;
        drawer.setServices(_services.get());
        // Checks the model's own consistency from here on, through the selection change below too,
        // and reports a violation as a test failure.
        QAbstractItemModelTester tester(&drawer, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<std::tuple<QString, QString, Index>> expected{
            {u"Home"_s, u"home"_s, Index::HOME},
            {u"Epg Search"_s, u"search"_s, Index::EPGSEARCH},
            {u"Search"_s, u"movie"_s, Index::WATCHLIST},
            {u"Movies"_s, u"theaters"_s, Index::MOVIES},
            {u"Series"_s, u"tv"_s, Index::SERIES},
            {u"My Watchlist"_s, u"bookmark"_s, Index::MY_WATCHLIST},
            {u"My Channels"_s, u"favorite"_s, Index::MY_CHANNELS},
            {u"Offline content"_s, u"download"_s, Index::Testing},
        };
        // Ends the test on a wrong count, so the loop does not ask for rows that are not there.
        QCOMPARE(drawer.rowCount(), expected.size());
        for (int row = 0; row < expected.size(); ++row) {
            const auto &[label, icon, index] = expected.at(row);
            const QModelIndex at = drawer.index(row);
            QCOMPARE(at.data(HomeDrawer::LabelRole).toString(), label);
            QCOMPARE(at.data(HomeDrawer::IconRole).toString(), icon);
            QCOMPARE(at.data(HomeDrawer::DrawerIndexRole).toInt(), int(index));
        }

        // Exactly the selected entry is highlighted, and it follows the selection.
        const auto highlighted = [&drawer] {
            QList<int> rows;
            for (int row = 0; row < drawer.rowCount(); ++row)
                if (drawer.index(row).data(HomeDrawer::SelectedRole).toBool())
                    rows.append(row);
            return rows;
        };
        // Home, row 0, is selected before anything is chosen; My Channels is row 6 of the table
        // above.
        QCOMPARE(highlighted(), QList<int>{0});
        QSignalSpy dataChanged(&drawer, &QAbstractItemModel::dataChanged);
        drawer.setSelectedIndex(Index::MY_CHANNELS);
        QCOMPARE(highlighted(), QList<int>{6});
        // Two rows change their look, 0 and 6, but one signal has to cover them.
        QCOMPARE(dataChanged.size(), 1);
    }

    // The drawer looks up the stored sign-in by itself once it has its services, so the first half
    // has to prove that nothing comes, while the second can simply wait for it.
    void resetEntryOnlyWithSignIn()
    {
        // Starts from no stored sign-in, whatever other tests have left.
        blockingWait(_services->browse()->appPreferences().clearDisplayConfig());
        {
            HomeDrawer drawer;
            drawer.setServices(_services.get());
            QSignalSpy configured(&drawer, &HomeDrawer::configuredChanged);
            // The sign-in check has finished once a second load through the same stores is done.
            blockingWait(_services->browse()->appPreferences().loadDisplayConfig());
            // Delivers an answer still queued for the drawer; without this the two checks could
            // pass merely because it had not arrived yet.
            QCoreApplication::processEvents();
            QVERIFY(!drawer.configured());
            QCOMPARE(configured.size(), 0);
        }

        // Saved before the second drawer gets its services, so that its look-up finds the sign-in.
        // The first drawer is gone with its block.
        blockingWait(_services->browse()->appPreferences().saveDisplayConfig(u"alice"_s, u"secret"_s));
        HomeDrawer drawer;
        drawer.setServices(_services.get());
        QTRY_VERIFY(drawer.configured());

        drawer.resetPreferences();
        QTRY_VERIFY(!drawer.configured());
        QCOMPARE(drawer.notice(), u"Preferences reset"_s);
        // The stored name and password must be gone too, not just the drawer's flag: a load now
        // finds nothing.
        QCOMPARE(blockingWait(_services->browse()->appPreferences().loadDisplayConfig()), std::nullopt);
        drawer.dismissNotice();
        QVERIFY(drawer.notice().isEmpty());
    }

    void versionLine_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("buildNumber");
        QTest::addColumn<QString>("line");
        QTest::newRow("both") << u"1.4.0"_s << u"27"_s << u"Version 1.4.0+27"_s;
        QTest::newRow("no build number") << u"1.4.0"_s << QString() << u"Version 1.4.0"_s;
        // A build number alone is dropped, since there is no version for it to follow.
        QTest::newRow("nothing known") << QString() << u"27"_s << u"Version"_s;
    }

    void versionLine()
    {
        QFETCH(QString, version);
        QFETCH(QString, buildNumber);
        QFETCH(QString, line);
        QCOMPARE(HomeDrawer::versionLine(version, buildNumber), line);
    }

    void snapTarget_data()
    {
        // Drawer 750 px wide in a 1000 px window: pages at 0 (open) and 750 (closed, cut short).
        QTest::addColumn<qreal>("position");
        QTest::addColumn<qreal>("velocity");
        QTest::addColumn<qreal>("target");
        // Without speed the nearest page wins, counted in window widths: 600 / 1000 is nearer to
        // page 1, whose start at 1000 is cut to the drawer's 750. The turning point is therefore
        // 500, not 375, the middle of the drawer.
        QTest::newRow("slow, mostly closed") << 600.0 << 0.0 << 750.0;
        QTest::newRow("slow, just under half a window") << 499.0 << 0.0 << 0.0;
        QTest::newRow("slow, half a window") << 500.0 << 0.0 << 750.0;
        QTest::newRow("slow, mostly open") << 100.0 << 0.0 << 0.0;
        // 300 is still treated as slow and 400 as a fling, so the limit lies between them. The
        // direction of a fling outweighs the position, and positive is towards closed: from 100 it
        // goes to 750.
        QTest::newRow("below fling speed") << 100.0 << 300.0 << 0.0;
        QTest::newRow("fling towards closed") << 100.0 << 400.0 << 750.0;
        QTest::newRow("fling towards open") << 700.0 << -400.0 << 0.0;
        // However fast the fling, the target stays within 0 and 750.
        QTest::newRow("fling past the closed end") << 750.0 << 5000.0 << 750.0;
        QTest::newRow("fling past the open end") << 0.0 << -5000.0 << 0.0;
    }

    void snapTarget()
    {
        QFETCH(qreal, position);
        QFETCH(qreal, velocity);
        QFETCH(qreal, target);
        DrawerUserController drawer;
        // The width comes first, as the closed end is derived from it; the 1000 below is the
        // window's width.
        drawer.setDrawerWidth(750);
        QCOMPARE(drawer.snapTarget(position, velocity, 1000), target);
    }

    // The test plays the view: it hands positions straight to the controller and reads what the
    // controller asks for from its signals.
    void scrollPositionDrivesState()
    {
        DrawerUserController drawer;
        QSignalSpy requests(&drawer, &DrawerUserController::scrollRequested);
        QSignalSpy openChanges(&drawer, &DrawerUserController::isOpenChanged);
        // A width with a fraction shows where rounding matters: 750 has to count as closed
        // although it is short of 750.6.
        drawer.setDrawerWidth(750.6);
        // It starts hidden: the view is told to jump to the closed end.
        QCOMPARE(requests.size(), 1);
        // The second value is false for a jump; the requests made by buttons and entries carry
        // true.
        QCOMPARE(requests.takeFirst(), (QVariantList{750.6, false}));

        struct Step
        {
            qreal position;
            bool open;
            qreal icon;
            // The total since the start, not the change made by this step.
            int openChanges;
        };
        // In between the ends only the icon follows; the closed end is the width rounded down.
        const Step steps[] = {
            {750.6, false, 1.0, 0}, {375.3, false, 0.5, 0}, {0, true, 0.0, 1},   {-3, true, 0.0, 1},
            {375.3, true, 0.5, 1},  {750, false, 1.0, 2},   {749, false, 749 / 750.6, 2},
        };
        // One drawer goes through the steps in order, so 375.3 gives closed at the second step and
        // open at the fifth: between the ends the last state holds. The icon is position over
        // width, 375.3 / 750.6 = 0.5, kept within 0 and 1: -3 gives 0. 750 gives 1.0 because it
        // already counts as closed, while 749 gives the plain quotient and leaves the state as it
        // was.
        for (const Step &step : steps) {
            drawer.setScrollPosition(step.position);
            QCOMPARE(drawer.isOpen(), step.open);
            QCOMPARE(drawer.menuIconValue(), step.icon);
            QCOMPARE(openChanges.size(), step.openChanges);
        }
    }

    void buttonsAndEntriesAskForScrolls()
    {
        DrawerUserController drawer;
        drawer.setDrawerWidth(750);
        drawer.setScrollPosition(750);
        // Made after the width is set, so the first jump to the closed end is not among the
        // requests.
        QSignalSpy requests(&drawer, &DrawerUserController::scrollRequested);
        QSignalSpy selects(&drawer, &DrawerUserController::drawerSelect);

        drawer.close(); // already closed
        drawer.onDrawerClick();
        // The controller only asks for a scroll; its position changes when the view reports one,
        // here by hand.
        drawer.setScrollPosition(0);
        drawer.onDrawerClick();
        drawer.setScrollPosition(300);
        drawer.selectEntry(Index::MOVIES); // half open: still closes
        drawer.close();

        // At 750 a click asks for 0, at 0 a click asks for 750, and at 300 both the chosen entry
        // and close() ask for 750. The first close(), at 750, asks for nothing.
        const QList<QVariantList> expected{
            {0.0, true}, {750.0, true}, {750.0, true}, {750.0, true}};
        QCOMPARE(QList<QVariantList>(requests.cbegin(), requests.cend()), expected);
        QCOMPARE(selects.size(), 1);
        QCOMPARE(selects.at(0).at(0).toInt(), int(Index::MOVIES));
    }

    void rootNavigatesThroughTheDrawer()
    {
        _services->browse()->agreement().acceptWatchlistAgreement(); // no agreement dialog over the drawer
        // Local to the test, so the window goes before the services it works on, which the class
        // holds.
        QQmlApplicationEngine engine;
        QVERIFY(VelmoApp::main(engine, *_services));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        auto *controller = window->findChild<DrawerUserController *>(u"drawerController"_s);
        QVERIFY(controller);
        QCOMPARE(controller->drawerWidth(), window->width() * 0.75);
        // Every main screen's view is given its title.
        const auto shownTitle = [window] {
            QQuickItem *screen = item(window, u"mainScreen"_s);
            // A view that is not loaded yet gives an empty title, which lets the waiting
            // comparisons below try again.
            auto *view = screen ? screen->property("item").value<QQuickItem *>() : nullptr;
            return view ? view->property("title").toString() : QString();
        };
        QTRY_COMPARE(shownTitle(), u"Home"_s);
        QTRY_COMPARE(controller->scrollPosition(), controller->drawerWidth());

        // The menu button opens the drawer; Escape closes it.
        click(window, item(window, u"menuButton"_s));
        QTRY_VERIFY(controller->isOpen());
        QTRY_COMPARE(controller->scrollPosition(), 0.0);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(controller->scrollPosition(), controller->drawerWidth());
        QVERIFY(!controller->isOpen());

        // Open again and pick "Movies": the drawer closes and the Movies screen is shown.
        click(window, item(window, u"menuButton"_s));
        QTRY_COMPARE(controller->scrollPosition(), 0.0);
        // Entries are named after the number of their enum value, not after their row.
        QQuickItem *movies = item(window, u"drawerEntry_%1"_s.arg(int(Index::MOVIES)));
        QVERIFY(movies);
        click(window, movies);
        QTRY_COMPARE(shownTitle(), u"Movies"_s);
        QTRY_COMPARE(controller->scrollPosition(), controller->drawerWidth());
        auto *navigation = window->findChild<NavigationHomeScreen *>(u"navigationHomeScreen"_s);
        QVERIFY(navigation);
        QCOMPARE(navigation->drawerIndex(), Index::MOVIES);
    }
};

// The application outlives the test object, so the services that object holds are destroyed while
// the application still exists.
int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    TestNavigation test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_navigation.moc"
