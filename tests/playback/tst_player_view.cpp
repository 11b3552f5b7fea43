// The player page and the mini player in the whole application, under Xvfb against the demo
// portal: the controls of a film and of a live channel, the audio track dialog, the hand-over to
// the mini player and back, closing the mini player, the mouse over the video, and leaving the
// player by the keyboard.

#include "playback_engine.h"
#include "preference_store.h"
#include "velmo_mini_player.h"
#include "velmo_mova_player_screen.h"
#include "velmo_watch_history_service.h"
#include "tests/support/app_under_test.h"
#include "tests/support/demo_portal_process.h"
#include "tests/support/quick_items.h"
#include "tools/demo_portal/demo_catalog.h"

#include <QCursor>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <clocale>

using namespace Qt::StringLiterals;
using QuickItems::click;
using namespace std::chrono_literals;
using QuickItems::find;

namespace {

constexpr int startTimeoutMs = 30000;

void findAll(QQuickItem *parent, const QString &name, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : parent->childItems()) {
        if (child->objectName() == name)
            out.append(child);
        findAll(child, name, out);
    }
}

} // namespace

class TestPlayerView : public QObject
{
    Q_OBJECT

    DemoPortalProcess _portal;
    QTemporaryDir _dataDir;
    std::unique_ptr<AppUnderTest> _app;
    QQuickWindow *_window = nullptr;

    MiniPlayerController &miniPlayer() const { return *_app->services->playback()->miniPlayer(); }

    QQuickItem *stack() const { return find(_window, u"rootStack"_s); }
    bool stackIdle() const { return !stack()->property("busy").toBool(); }
    int depth() const { return stack()->property("depth").toInt(); }
    bool shown(const QString &name) const
    {
        QQuickItem *item = find(_window, name);
        return item && item->isVisible();
    }

    // Pushes the player page as the browse screens do and waits until its stream plays.
    VelmoMovaPlayerScreen *openPlayer(const QString &title, const QString &path)
    {
        QVariant page;
        const QVariantMap properties{{u"title"_s, title}, {u"url"_s, _portal.httpBase() + path}};
        if (!QMetaObject::invokeMethod(_window, "openPlayer", Q_RETURN_ARG(QVariant, page),
                                       Q_ARG(QVariant, properties)))
            return nullptr;
        auto *player = page.value<QQuickItem *>()->findChild<VelmoMovaPlayerScreen *>();
        if (!player || !QTest::qWaitFor([&] { return !player->isLoading() && player->isPlaying() && stackIdle(); },
                                        startTimeoutMs))
            return nullptr;
        return player;
    }

    // Pausing keeps the controls up (a playing stream hides them after 3 s).
    void pauseWithSpace(VelmoMovaPlayerScreen *player)
    {
        QTest::keyClick(_window, Qt::Key_Space);
        QTRY_VERIFY(!player->isPlaying());
        QVERIFY(player->showControls());
    }

    // Moves the real pointer (the scene reads it to choose the cursor) to `at` in the window.
    void movePointer(QPoint at) const { QCursor::setPos(_window->mapToGlobal(at)); }

    // The bottom of `subtitle` lies on or above the top of `panel`, in the window.
    static bool above(QQuickItem *subtitle, QQuickItem *panel)
    {
        return subtitle->mapToScene({0, subtitle->height()}).y() <= panel->mapToScene({0, 0}).y();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        std::setlocale(LC_NUMERIC, "C");
        QString error;
        QVERIFY2(_portal.start(u"velmo-tst-player-view-portal"_s, &error), qPrintable(error));
        for (auto it = _portal.environment().cbegin(); it != _portal.environment().cend(); ++it)
            qputenv(it.key().toUtf8().constData(), it.value().toUtf8());
        AppUnderTest::useDataFolderPastAgreement(_dataDir.path());

        _app = std::make_unique<AppUnderTest>(PlaybackEngine::OptionList{{"ao", "null"}, {"ytdl", "no"}});
        QVERIFY((_window = _app->show()));
        QTRY_VERIFY(stackIdle());
    }

    // A failed case leaves no player page and no mini player behind for the next one.
    void cleanup()
    {
        if (!_window) // the window was closed
            return;
        miniPlayer().hide();
        if (depth() > 1)
            QQmlExpression(qmlContext(stack()), stack(), u"pop(null)"_s).evaluate();
        QTRY_VERIFY_WITH_TIMEOUT(stackIdle() && !_window->findChild<VelmoMovaPlayerScreen *>(), startTimeoutMs);
    }

    void filmShowsItsPositionRowAndAudioTracks()
    {
        VelmoMovaPlayerScreen *player = openPlayer(u"Demo Film"_s, u"/media/"_s + DemoCatalog::filmWithTracksMkv());
        QVERIFY(player);
        pauseWithSpace(player);
        QVERIFY(shown(u"playerControls"_s));
        QVERIFY(shown(u"onDemandRow"_s));
        QVERIFY(shown(u"positionSlider"_s));
        QVERIFY(shown(u"seekBackButton"_s));
        QVERIFY(!shown(u"liveRow"_s));

        const double before = player->engine()->position();
        QTest::keyClick(_window, Qt::Key_Right, Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(player->engine()->position() > before + 5, startTimeoutMs);

        QTRY_VERIFY(!player->audioTracks().isEmpty());
        click(_window, find(_window, u"audioButton"_s));
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = _window->findChild<QObject *>(u"audioTrackDialog"_s)) && dialog->property("opened").toBool());
        QList<QQuickItem *> rows;
        findAll(_window->contentItem(), u"trackRow"_s, rows);
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        QStringList labels;
        for (QQuickItem *row : std::as_const(rows))
            labels.append(row->property("text").toString());
        QCOMPARE(labels, QStringList({u"Track auto"_s, u"Track no"_s, u"English"_s, u"Deutsch"_s}));
        QCOMPARE(find(rows.at(2), u"trackDetail"_s)->property("text").toString(), u"Language: eng"_s);
        // The player picks the first real track.
        QVERIFY(find(rows.at(2), u"trackRadio"_s)->property("checked").toBool());
        QVERIFY(!find(rows.at(3), u"trackRadio"_s)->property("checked").toBool());

        // Choosing a row switches the track and closes the dialog.
        const QString germanId = player->audioTracks().at(3).toMap().value(u"id"_s).toString();
        click(_window, rows.at(3));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(player->currentAudioTrackId(), germanId, startTimeoutMs);

        click(_window, find(_window, u"playerBack"_s));
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(stackIdle());
    }

    void liveChannelShowsLiveAndNoSlider()
    {
        const QString channel = DemoCatalog::liveChannelIds().value(0);
        VelmoMovaPlayerScreen *player = openPlayer(u"Demo Live"_s, u"/live/"_s + channel + u".m3u8"_s);
        QVERIFY(player);
        QVERIFY(player->isLiveStream());
        pauseWithSpace(player);
        QVERIFY(shown(u"liveRow"_s));
        QCOMPARE(find(_window, u"liveLabel"_s)->property("text").toString(), u"LIVE"_s);
        QVERIFY(!shown(u"positionSlider"_s));
        QVERIFY(!shown(u"seekBackButton"_s));
        QVERIFY(!shown(u"seekForwardButton"_s));
        QVERIFY(shown(u"playPauseButton"_s));

        // Escape leaves full screen first, then the page.
        QVERIFY(player->isFullscreen());
        QTest::keyClick(_window, Qt::Key_Escape);
        QVERIFY(!player->isFullscreen());
        QCOMPARE(depth(), 2);
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(stackIdle());
    }

    void minimizeHandsTheStreamToTheMiniPlayer()
    {
        MiniPlayerController &mini = miniPlayer();
        QPointer<VelmoMovaPlayerScreen> player = openPlayer(u"Demo Minimized"_s,
                                                            u"/media/"_s + DemoCatalog::filmWithTracksMkv());
        QVERIFY(player);
        const QPointer<PlaybackEngine> engine = player->engine();
        const QPointer<QQuickItem> video = player->videoOutput();
        QVERIFY(engine && video);
        pauseWithSpace(player);
        click(_window, find(_window, u"minimizeButton"_s));

        QTRY_VERIFY(mini.isVisible());
        QTRY_VERIFY(!player); // the page and its controller are gone
        QCOMPARE(depth(), 1);
        QCOMPARE(mini.session()->engine(), engine.data());
        QVERIFY(shown(u"miniPlayerBar"_s));
        QCOMPARE(find(_window, u"miniPlayerTitle"_s)->property("text").toString(), u"Demo Minimized"_s);
        QCOMPARE(video->parentItem(), find(_window, u"miniPlayerVideo"_s));

        // Expanded and back to the bar, the one video item moves along.
        click(_window, find(_window, u"miniPlayerExpand"_s));
        QTRY_VERIFY(shown(u"expandedPlayer"_s));
        QVERIFY(mini.isExpanded());
        QVERIFY(!find(_window, u"miniPlayerBar"_s));
        QCOMPARE(video->parentItem(), find(_window, u"expandedPlayerVideo"_s));
        click(_window, find(_window, u"expandedMinimize"_s));
        QTRY_VERIFY(shown(u"miniPlayerBar"_s));
        QVERIFY(!mini.isExpanded());
        QCOMPARE(video->parentItem(), find(_window, u"miniPlayerVideo"_s));

        click(_window, find(_window, u"miniPlayerClose"_s));
        QTRY_VERIFY(!mini.isVisible());
        QTRY_VERIFY(!find(_window, u"miniPlayerBar"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!engine, startTimeoutMs);
    }

    // Desktop habits: the mouse brings the controls up and the pointer hides with them; the
    // subtitles move above the control panel while it is shown, in the player and in the mini
    // player over the window.
    void mouseShowsTheControlsAndSubtitlesClearThem()
    {
        QPointer<VelmoMovaPlayerScreen> player = openPlayer(u"Demo Pointer"_s, u"/media/"_s + DemoCatalog::filmWithTracksMkv());
        QVERIFY(player);
        QQuickItem *video = find(_window, u"playerVideo"_s);
        QQuickItem *subtitle = find(_window, u"playerSubtitle"_s);
        QQuickItem *panel = find(_window, u"playerControls"_s);
        const QPoint centre = video->mapToScene(video->boundingRect().center()).toPoint();
        movePointer(centre + QPoint(10, 10));
        QTRY_VERIFY_WITH_TIMEOUT(!player->showControls(), startTimeoutMs);
        QTRY_COMPARE(_window->cursor().shape(), Qt::BlankCursor);
        QVERIFY(!above(subtitle, panel));

        movePointer(centre);
        QTRY_VERIFY(player->showControls());
        QTRY_COMPARE(_window->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(shown(u"playerControls"_s));
        QTRY_VERIFY(above(subtitle, panel));
        // Still playing: they hide again by themselves, the pointer with them.
        QTRY_VERIFY_WITH_TIMEOUT(!player->showControls(), startTimeoutMs);
        QTRY_COMPARE(_window->cursor().shape(), Qt::BlankCursor);

        movePointer(centre + QPoint(10, 10));
        QTRY_VERIFY(shown(u"minimizeButton"_s));
        click(_window, find(_window, u"minimizeButton"_s));
        QTRY_VERIFY(miniPlayer().isVisible());
        click(_window, find(_window, u"miniPlayerExpand"_s));
        QTRY_VERIFY(shown(u"expandedPlayer"_s));
        QQuickItem *expandedSubtitle = find(_window, u"expandedSubtitle"_s);
        QQuickItem *slider = find(_window, u"expandedSlider"_s);
        QTRY_VERIFY(shown(u"expandedControls"_s));
        QVERIFY(above(expandedSubtitle, slider));
        // A tap hides them; the mouse brings them back.
        QQuickItem *expanded = find(_window, u"expandedPlayer"_s);
        const QPoint middle = expanded->mapToScene(expanded->boundingRect().center()).toPoint() + QPoint(0, 60);
        QTest::mouseClick(_window, Qt::LeftButton, {}, middle);
        QTRY_VERIFY(!shown(u"expandedControls"_s));
        QVERIFY(!above(expandedSubtitle, slider));
        QTRY_COMPARE(_window->cursor().shape(), Qt::BlankCursor);
        movePointer(middle + QPoint(20, 0));
        QTRY_VERIFY(shown(u"expandedControls"_s));
        QTRY_COMPARE(_window->cursor().shape(), Qt::ArrowCursor);
    }

    void backKeyClosesThePlayerAndItsSound()
    {
        QPointer<VelmoMovaPlayerScreen> player = openPlayer(u"Demo Back"_s, u"/media/"_s + DemoCatalog::filmWithTracksMkv());
        QVERIFY(player);
        const QPointer<PlaybackEngine> engine = player->engine();
        QVERIFY(engine && engine->isPlaying());
        QTest::keyClick(_window, Qt::Key_Back);
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!player, startTimeoutMs);
        QVERIFY(!engine);
        QVERIFY(!miniPlayer().isVisible());
    }

    // Leaving a film half-way puts it in "Continue Watching"; its card opens the player where the
    // film was left.
    void continueWatchingResumesTheFilm()
    {
        QPointer<VelmoMovaPlayerScreen> player = openPlayer(u"Demo Resume"_s, u"/media/"_s + DemoCatalog::filmPlainMp4());
        QVERIFY(player);
        pauseWithSpace(player);
        player->seekToFraction(0.5);
        QTRY_VERIFY_WITH_TIMEOUT(player->engine()->position() > 7.5, startTimeoutMs);
        click(_window, find(_window, u"playerBack"_s));
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(stackIdle());
        QTRY_VERIFY(!player);

        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = find(_window, u"continueWatchingCard"_s)) && card->isVisible());
        click(_window, card);
        QTRY_COMPARE(depth(), 2);
        auto *resumed = find(_window, u"playerPage"_s)->findChild<VelmoMovaPlayerScreen *>();
        QVERIFY(resumed);
        QCOMPARE(resumed->title(), u"Demo Resume"_s);
        QVERIFY(resumed->startPositionMs() >= 7500);
        QVERIFY(resumed->engine());
        // Resumed, the film jumps from its first second to where it was left; played from the
        // start it would pass through the seconds in between.
        QList<double> positions;
        const QObject listening; // goes before `positions`, and the connection with it
        connect(resumed->engine(), &PlaybackEngine::positionChanged, &listening,
                [&](double seconds) { positions.append(seconds); });
        QTRY_VERIFY_WITH_TIMEOUT(resumed->isPlaying() && resumed->engine()->position() >= 8.5, startTimeoutMs);
        QVERIFY2(std::none_of(positions.cbegin(), positions.cend(), [](double seconds) { return seconds > 2.5 && seconds < 7.0; }),
                 "the film played from the start");
        click(_window, find(_window, u"playerBack"_s));
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(stackIdle());
    }

    // Last: closes the window. Quitting with a film open and another one in the mini player
    // saves both and ends both players.
    void closingTheWindowEndsEveryPlayerAndSavesProgress()
    {
        QPointer<VelmoMovaPlayerScreen> minimized = openPlayer(u"Demo Quit Mini"_s, u"/media/"_s + DemoCatalog::filmWithTracksMkv());
        QVERIFY(minimized);
        const QString miniUrl = minimized->url();
        minimized->seekToFraction(0.5);
        QTRY_VERIFY_WITH_TIMEOUT(minimized->engine()->position() > 7.5, startTimeoutMs);
        click(_window, find(_window, u"minimizeButton"_s));
        QTRY_VERIFY(!minimized);
        const QPointer<PlaybackEngine> miniEngine = miniPlayer().session()->engine();
        QVERIFY(miniEngine);

        QPointer<VelmoMovaPlayerScreen> open = openPlayer(u"Demo Quit Page"_s, u"/media/"_s + DemoCatalog::filmPlainMp4());
        QVERIFY(open);
        const QString pageUrl = open->url();
        open->seekToFraction(0.5);
        QTRY_VERIFY_WITH_TIMEOUT(open->engine()->position() > 7.5, startTimeoutMs);
        const QPointer<PlaybackEngine> pageEngine = open->engine();

        // What the application does when its window closes.
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        QCoreApplication::exec();
        _window = nullptr;
        const QString preferencesFile = _app->services->preferences().filePath();
        _app.reset();
        QVERIFY(!pageEngine);
        QVERIFY(!miniEngine);
        // What the next start reads.
        PreferenceStore preferences(preferencesFile);
        WatchHistoryService history(preferences);
        history.load();
        QVERIFY(history.getPosition(pageUrl).value_or(0ms) >= 7s);
        QVERIFY(history.getPosition(miniUrl).value_or(0ms) >= 7s);
    }
};

QTEST_MAIN(TestPlayerView)
#include "tst_player_view.moc"
