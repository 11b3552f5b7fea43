// A catalog title opened through the real root, offscreen, against the demo portal: without a
// sign-in the notice at the foot of the window says what is missing; with one the sheet lists the
// sources and a tap opens the player; a series shows its season chips; the only match opens the
// player without a list.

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

class TestPlayFromPlaylistSheetView : public QObject
{
    Q_OBJECT

    QTemporaryDir _portalDir;
    QTemporaryDir _dataDir;
    std::unique_ptr<DemoPortal> _portal;
    // Declared after the folders and the portal, so the app is destroyed first, while both still
    // exist.
    std::unique_ptr<AppUnderTest> _app;
    QQuickWindow *_window = nullptr;

    void openTitle(const QString &title)
    {
        QVariant ignored;
        // A QML function is found by name and takes and returns QVariant, so each argument is
        // wrapped and the return value is fetched even though it is ignored. Just the title and
        // the kind are filled in; the kind stays "movie" for the series too.
        QVERIFY(QMetaObject::invokeMethod(_window, "openTitle", Q_RETURN_ARG(QVariant, ignored),
                                          Q_ARG(QVariant, title), Q_ARG(QVariant, QVariant()),
                                          Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, u"movie"_s),
                                          Q_ARG(QVariant, QVariant())));
    }
    // Looked up anew on each call, because the sheet object disappears after closing: the tests
    // wait for this to become null, and a kept pointer would dangle.
    QObject *sheet() const { return _window->findChild<QObject *>(u"playFromPlaylistSheet"_s); }
    bool sheetOpen() const { return sheet() && sheet()->property("opened").toBool(); }
    QQuickItem *currentPage() const
    {
        return find(_window, u"rootStack"_s)->property("currentItem").value<QQuickItem *>();
    }
    // The back key closes the player.
    void backHome()
    {
        QTest::keyClick(_window, Qt::Key_Back);
        // Waiting for the home page here lets the next test start from it.
        QTRY_COMPARE(currentPage()->objectName(), u"navigationView"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        _portal = DemoPortalFixture::start(_portalDir.path(), &error);
        QVERIFY2(_portal, qPrintable(error));
        // Set before the app is constructed, so that it starts on the test's own folder.
        AppUnderTest::useDataFolderPastAgreement(_dataDir.path());
        // These mpv options keep the player from opening an audio device and from calling its
        // youtube-dl hook.
        _app = std::make_unique<AppUnderTest>(PlaybackEngine::OptionList{{"ao", "null"}, {"ytdl", "no"}});
        QVERIFY((_window = _app->show()));
    }

    // Dismissed with the mouse, the notice leaves the keys to the pages (the back key below).
    void withoutASignInTheNoticeSaysWhatIsMissing()
    {
        // Has to run before the next test, which saves a sign-in that stays for the rest of the
        // run. Qt Test calls the slots in the order of their declaration.
        openTitle(u"Demo Voyage (2024)"_s);
        QTRY_COMPARE(find(_window, u"noticeBar"_s)->property("text").toString(),
                     u"Add a playlist login on Home to play, or open a title with TMDB data."_s);
        QVERIFY(!sheet());
        click(_window, findText(find(_window, u"noticeBar"_s), u"Dismiss"_s));
        QTRY_COMPARE(find(_window, u"noticeBar"_s)->property("text").toString(), QString());
    }

    void theSourcesAreListedAndATapPlays()
    {
        BrowseServices *services = _app->services->browse();
        // Blocks until the sign-in is stored, so that opening the title below already finds it.
        blockingWait(services->appPreferences().saveDisplayConfig(u"demo"_s, u"demo-password"_s));
        services->playlists().addPlaylist(u"demo"_s, u"Demo"_s);

        openTitle(u"Demo Voyage (2024)"_s);
        QTRY_VERIFY(sheetOpen());
        QCOMPARE(sheet()->property("height").toReal(), _window->height() * 0.6);
        // The rows appear only after the playlist has been downloaded and searched, hence the long
        // wait.
        QTRY_COMPARE_WITH_TIMEOUT(shown(_window->contentItem(), u"playFromPlaylistSource"_s).size(), 3, 20000);
        QCOMPARE(find(_window, u"playFromPlaylistCount"_s)->property("text").toString(), u"3 sources"_s);
        // The strip exists for a film as well and is merely hidden; find() returns it either way.
        QVERIFY(!find(_window, u"seasonStrip"_s)->isVisible());
        // Fetched after the wait for three rows, so index 1 exists. It is the 720p source, second
        // in playlist order.
        QQuickItem *second = shown(_window->contentItem(), u"playFromPlaylistSource"_s).at(1);
        QVERIFY(findText(second, u"Demo.Voyage.2024.720p.WEB.1.2GB"_s));
        QVERIFY(findText(second, u"1.2GB"_s));

        click(_window, second);
        QTRY_COMPARE(currentPage()->objectName(), u"playerPage"_s);
        QTRY_VERIFY(!sheet());
        QCOMPARE(find(currentPage(), u"playerTitle"_s)->property("text").toString(), u"Demo Voyage (2024)"_s);
        backHome();
    }

    void aSeriesOffersItsSeasons()
    {
        openTitle(u"Demo Chronicles"_s);
        QTRY_VERIFY(sheetOpen());
        // One row at first, since the last season, S10, is selected and has a single episode.
        QTRY_COMPARE_WITH_TIMEOUT(shown(_window->contentItem(), u"playFromPlaylistEpisode"_s).size(), 1, 20000);
        QQuickItem *strip = find(_window, u"seasonStrip"_s);
        QVERIFY(strip->isVisible());
        QCOMPARE(find(_window, u"playFromPlaylistSeasonLine"_s)->property("text").toString(), u"S10 • 1 episodes"_s);
        click(_window, findText(strip, u"S01"_s));
        QTRY_COMPARE(find(_window, u"playFromPlaylistSeasonLine"_s)->property("text").toString(),
                     u"S01 • 3 episodes"_s);
        // The season line and the rows need not change in the same step, so the rows are waited
        // for before the first one is read.
        QTRY_COMPARE(shown(_window->contentItem(), u"playFromPlaylistEpisode"_s).size(), 3);
        QVERIFY(findText(shown(_window->contentItem(), u"playFromPlaylistEpisode"_s).at(0), u"S01E03"_s));

        // Escape must close just the sheet and leave the page below it in place.
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_VERIFY(!sheet());
        QCOMPARE(currentPage()->objectName(), u"navigationView"_s);
    }

    void theOnlyMatchPlaysAtOnce()
    {
        // The sheet is not checked for being open, as it may be gone again before the test could
        // look.
        openTitle(u"Demo Film One (2023)"_s);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage()->objectName(), u"playerPage"_s, 20000);
        QTRY_VERIFY(!sheet());
        QCOMPARE(find(currentPage(), u"playerTitle"_s)->property("text").toString(), u"Demo Film One (2023) 1080p"_s);
        backHome();
    }
};

QTEST_MAIN(TestPlayFromPlaylistSheetView)
#include "tst_play_from_playlist_sheet_view.moc"
