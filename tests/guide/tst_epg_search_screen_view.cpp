// The guide search as the user meets it, through the real root offscreen against the demo
// portal: reached from the drawer, it says what is missing without a saved sign-in; signed in, a
// search shows the programme's card, "More" opens its streams, and choosing one opens the player
// on that stream, named after the programme and the stream.

#include "app_services.h"
#include "custom_drawer/drawer_user_controller.h"
#include "navigation_home_screen.h"
#include "velmo_mova_player_screen.h"
#include "tests/support/app_under_test.h"
#include "tests/support/demo_portal_fixture.h"
#include "tests/support/quick_items.h"
#include "tools/demo_portal/demo_catalog.h"
#include "blocking_wait.h"

#include <QPointer>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using QuickItems::click;
using QuickItems::find;

class TestEpgSearchScreenView : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    // One data folder serves both tests. Qt runs test slots in the order they are declared, so the
    // test without a sign-in has to stay ahead of the one that saves one.
    QTemporaryDir _dataDir;
    std::unique_ptr<DemoPortal> _portal;

    // The guide search from the drawer, as the user opens it.
    static QQuickItem *openSearch(QQuickWindow *window)
    {
        auto *drawer = window->findChild<DrawerUserController *>(u"drawerController"_s);
        click(window, find(window, u"menuButton"_s));
        // A click goes to where the entry is at that moment, so the drawer must be open and at
        // scroll position 0 first; an entry still moving could be missed.
        if (!QTest::qWaitFor([&] { return drawer->isOpen() && drawer->scrollPosition() == 0; }))
            return nullptr;
        // The entry's object name ends in the number of its enumeration value, so the lookup
        // follows the enumeration if its values shift.
        click(window, find(window, u"drawerEntry_%1"_s.arg(int(NavigationHomeScreen::EPGSEARCH))));
        // The screen can exist while the drawer is still closing over it, and later clicks would
        // then land on the drawer. Callers check for the null returned on a timeout.
        if (!QTest::qWaitFor([&] { return find(window, u"epgSearchScreen"_s) && !drawer->isOpen(); }))
            return nullptr;
        return find(window, u"epgSearchScreen"_s);
    }

    // Every item of that name below `parent`, from the top down.
    static QList<QQuickItem *> allNamed(QQuickItem *parent, const QString &name)
    {
        QList<QQuickItem *> found;
        for (QQuickItem *child : parent->childItems()) {
            if (child->objectName() == name)
                found.append(child);
            found += allNamed(child, name);
        }
        // Child order need not be the order on the screen, so the items are sorted by their height
        // in the scene. Each level of the recursion sorts its own part, and the outermost sort
        // settles the result.
        std::sort(found.begin(), found.end(),
                  [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        return found;
    }

    // False both for an item that does not exist and for one hidden by itself or a parent, so a
    // negated check accepts either.
    static bool shown(QQuickItem *parent, const QString &name)
    {
        QQuickItem *item = find(parent, name);
        return item && item->isVisible();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        // Set before any AppUnderTest is constructed, so that both tests run on this folder rather
        // than the user's own.
        AppUnderTest::useDataFolderPastAgreement(_dataDir.path());
    }

    void withoutASignInItSaysWhatIsMissing()
    {
        AppUnderTest app;
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QQuickItem *screen = openSearch(window);
        QVERIFY(screen);
        QCOMPARE(find(screen, u"epgSearchTitle"_s)->property("text").toString(), u"EPG Search"_s);
        QVERIFY(shown(screen, u"epgNotSignedIn"_s));
        QCOMPARE(find(screen, u"epgNotSignedInText"_s)->property("text").toString(),
                 u"Add a playlist to access EPG search"_s);
        QVERIFY(!shown(screen, u"epgSignedIn"_s));
    }

    void aStreamOfAProgrammeFoundOpensThePlayer()
    {
        // Options for the playback engine: no sound device is needed, and addresses are not handed
        // to youtube-dl.
        AppUnderTest app(PlaybackEngine::OptionList{{"ao", "null"}, {"ytdl", "no"}});
        // Saved before the window is shown, so that the guide search finds the sign-in when it
        // opens.
        blockingWait(app.services->guide()->appPreferences().saveDisplayConfig(u"demo"_s, u"demo-password"_s));
        QQuickWindow *window = app.show();
        QVERIFY(window);
        QQuickItem *screen = openSearch(window);
        QVERIFY(screen);
        QTRY_VERIFY(shown(screen, u"epgSignedIn"_s));
        QVERIFY(!shown(screen, u"epgNotSignedIn"_s));
        QVERIFY(shown(screen, u"epgSearchHint"_s));
        QCOMPARE(find(screen, u"epgSearchInput"_s)->property("placeholderText").toString(), u"Search programs..."_s);

        // The keys below are sent to the window, which passes them to the item with focus.
        find(screen, u"epgSearchInput"_s)->forceActiveFocus();
        for (const char c : QByteArray("evening"))
            QTest::keyClick(window, c);
        click(window, find(screen, u"epgSearchSend"_s));
        QTRY_VERIFY(shown(screen, u"epgResultCard"_s));
        QQuickItem *card = find(screen, u"epgResultCard"_s);
        QCOMPARE(find(card, u"epgResultTitle"_s)->property("text").toString(), u"Evening News"_s);
        QCOMPARE(find(card, u"epgResultChannel"_s)->property("text").toString(), u"Demo News 24"_s);
        QCOMPARE(find(card, u"epgResultStreams"_s)->property("text").toString(), u"Available Streams: 2"_s);
        // The date before the time changes from day to day, so only the ending is compared.
        QVERIFY(find(card, u"epgResultStart"_s)->property("text").toString().endsWith(u" 20:30"_s));

        click(window, find(card, u"epgResultMore"_s));
        QObject *sheet = nullptr;
        // The sheet may not exist until "More" is pressed, so it is looked up anew on each try,
        // and its rows are clicked only once it has opened fully.
        QTRY_VERIFY((sheet = window->findChild<QObject *>(u"epgStreamSheet"_s)) && sheet->property("opened").toBool());
        QCOMPARE(find(window, u"epgStreamSheetTitle"_s)->property("text").toString(), u"Evening News"_s);
        QCOMPARE(find(window, u"epgStreamSheetChannel"_s)->property("text").toString(), u"Demo News 24"_s);
        QList<QQuickItem *> rows;
        // Searched from the window's content item because a sheet is not necessarily a child of
        // the screen that opens it.
        QTRY_VERIFY((rows = allNamed(window->contentItem(), u"epgStreamRow"_s)).size() == 2);
        // The second row from the top is stream 1, "News Replay", which has a stream_url only.
        click(window, rows.at(1));

        QQuickItem *stack = find(window, u"rootStack"_s);
        // The player is pushed on top of the page holding the search, which takes the depth from 1
        // to 2.
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QQuickItem *player = nullptr;
        QTRY_VERIFY((player = find(window, u"playerPage"_s)));
        QCOMPARE(player->property("title").toString(), u"Evening News - News Replay"_s);
        QCOMPARE(player->property("url").toString(),
                 _portal->httpsBaseUrl().toString() + u"/media/"_s + DemoCatalog::filmPlainMp4());
        // The programme has a logo, but the player is opened without one.
        QCOMPARE(player->property("logoUrl").toString(), QString());
        QTRY_VERIFY(!sheet->property("visible").toBool());

        // Back to the search: the player ends before the application does.
        const QPointer<VelmoMovaPlayerScreen> playing = player->findChild<VelmoMovaPlayerScreen *>();
        QVERIFY(playing);
        // Evaluated in the stack's own QML context; pop(null) takes off everything above the
        // bottom page.
        QQmlExpression(qmlContext(stack), stack, u"pop(null)"_s).evaluate();
        // The QPointer turns null once the player object is destroyed. Ending playback can take a
        // while, hence the long limit.
        QTRY_VERIFY_WITH_TIMEOUT(!playing, 20000);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
    }

    // A closed screen cancels its requests; their coroutines end on the next turns of the loop.
    void cleanup()
    {
        // The test's AppUnderTest is already gone when this slot runs; these turns let its
        // cancelled work end before the next test starts.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestEpgSearchScreenView)
#include "tst_epg_search_screen_view.moc"
