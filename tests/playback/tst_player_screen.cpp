// The player screen's logic over real libmpv and the demo portal (no window: no picture, the rest
// is the same): start-up with its buffer profile and audio choice, resume, progress saving,
// errors, leaving, the hand-over to the mini player, and a stalled live channel coming back.

#include "mpris_service.h"
#include "wake_lock.h"
#include "velmo_mini_player.h"
#include "velmo_mova_player_screen.h"
#include "velmo_watch_history_service.h"
#include "timed_notice.h"
#include "tests/support/demo_portal_process.h"
#include "tests/support/fake_player_clock.h"
#include "tests/support/playback_services_fixture.h"
#include "tools/demo_portal/demo_catalog.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int startTimeoutMs = 20000;

} // namespace

class TestPlayerScreen : public QObject
{
    Q_OBJECT

    DemoPortalProcess _portal;
    QNetworkAccessManager _network;
    std::unique_ptr<PlaybackServicesFixture> _fixture;

    QString media(const QString &path) const { return _portal.httpBase() + u"/media/"_s + path; }
    QString liveChannel() const { return _portal.httpBase() + u"/live/"_s + DemoCatalog::liveChannelIds().first() + u".m3u8"_s; }

    void portalGet(const QString &path)
    {
        std::unique_ptr<QNetworkReply> reply(_network.get(QNetworkRequest(QUrl(_portal.httpBase() + path))));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
    }

    // A started screen whose start-up has ended, over the test's services or those given.
    std::unique_ptr<VelmoMovaPlayerScreen> startScreen(const QString &url, qint64 startPositionMs = -1,
                                                       PlaybackServicesFixture *fixture = nullptr)
    {
        auto screen = std::make_unique<VelmoMovaPlayerScreen>();
        screen->setServices(&(fixture ? fixture : _fixture.get())->services);
        screen->setTitle(u"Demo Film"_s);
        screen->setUrl(url);
        screen->setLogoUrl(u"http://127.0.0.1:1/poster.png"_s);
        screen->setStartPositionMs(startPositionMs);
        QSignalSpy initialized(screen.get(), &VelmoMovaPlayerScreen::initialized);
        screen->start(nullptr);
        if (!initialized.wait(startTimeoutMs))
            return nullptr;
        return screen;
    }

    static bool waitPlayingAt(VelmoMovaPlayerScreen &screen, double seconds)
    {
        return QTest::qWaitFor(
            [&] { return screen.engine() && screen.engine()->isPlaying() && screen.engine()->position() >= seconds; },
            startTimeoutMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        _fixture = std::make_unique<PlaybackServicesFixture>();
        QString error;
        QVERIFY2(_portal.start(u"velmo-tst-playback-engine-portal"_s, &error), qPrintable(error));
    }

    void init() { _fixture->history.clearAll(); }

    void detectsLiveStreams_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("live");
        QTest::newRow("m3u8 with a query") << u"http://h/chan.m3u8?token=1"_s << true;
        QTest::newRow("mkv path") << u"http://h/films/a.mkv"_s << false;
        QTest::newRow("ts channel") << u"http://h/12345.ts"_s << true;
        QTest::newRow("local mp4") << u"/home/u/Videos/a.mp4"_s << false;
        QTest::newRow("downloaded recording") << u"/home/u/live/Documents/news.ts"_s << false;
        QTest::newRow("file URL") << u"file:///home/u/Documents/channel.ts"_s << false;
        QTest::newRow("live path wins over mp4") << u"http://h/live/a.mp4"_s << true;
        QTest::newRow("type=live in query") << u"http://h/get.php?type=LIVE&f.mp4"_s << true;
        QTest::newRow("upper-case AVI") << u"http://h/A.AVI"_s << false;
    }
    void detectsLiveStreams()
    {
        QFETCH(QString, url);
        QFETCH(bool, live);
        QCOMPARE(VelmoMovaPlayerScreen::_detectLiveStream(url), live);
    }

    void classifiesRecoverableErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("recoverable");
        QTest::newRow("tcp") << u"tcp: connection refused"_s << true;
        QTest::newRow("Network any case") << u"Network unreachable"_s << true;
        QTest::newRow("timed out") << u"Read timed out"_s << true;
        QTest::newRow("ffurl_read") << u"ffurl_read returned error"_s << true;
        QTest::newRow("broken pipe") << u"Broken pipe"_s << true;
        QTest::newRow("decoder") << u"Failed to initialize a decoder"_s << false;
    }
    void classifiesRecoverableErrors()
    {
        QFETCH(QString, text);
        QFETCH(bool, recoverable);
        QCOMPARE(VelmoMovaPlayerScreen::_isRecoverableError(text), recoverable);
    }

    void startsAnOnDemandFilmWithItsProfileAndFirstAudioTrack()
    {
        const auto screen = startScreen(media(DemoCatalog::filmWithTracksMkv()));
        QVERIFY(screen);
        QVERIFY(!screen->isLiveStream());
        QVERIFY(!screen->isLoading());
        QVERIFY(screen->showControls());
        QVERIFY(waitPlayingAt(*screen, 0.5));
        PlaybackEngine &engine = *screen->engine();
        QCOMPARE(engine.readProperty("cache-secs"), u"20.000000"_s);
        QCOMPARE(engine.readProperty("demuxer-max-back-bytes"), u"83886080"_s);
        QCOMPARE(engine.readProperty("network-timeout"), u"30.000000"_s);
        QCOMPARE(engine.readProperty("demuxer-lavf-o"), u"reconnect=1,reconnect_streamed=1,reconnect_delay_max=5"_s);
        // The first real audio track is chosen over "auto" and "no".
        QCOMPARE(screen->currentAudioTrackId(), u"1"_s);
        QCOMPARE(engine.readProperty("aid"), u"1"_s);
        const QVariantList subtitles = screen->subtitleTracks();
        QVERIFY(subtitles.size() >= 4);
        QCOMPARE(subtitles.at(0).toMap().value(u"label"_s), u"Off"_s);
        QCOMPARE(subtitles.at(1).toMap().value(u"label"_s), u"Track auto"_s);
        QCOMPARE(subtitles.at(2).toMap().value(u"label"_s), u"Track no"_s);
    }

    void subtitlesChosenInTheDialogAreShownAsText()
    {
        const auto screen = startScreen(media(DemoCatalog::filmWithTracksMkv()));
        QVERIFY(screen);
        const QVariantList rows = screen->subtitleTracks();
        QCOMPARE(rows.size(), 4); // Off, Track auto, Track no, the film's own
        QCOMPARE(rows.at(3).toMap().value(u"label"_s), u"English subtitles"_s);
        screen->selectSubtitleTrack(rows.at(3).toMap().value(u"id"_s).toString());
        QCOMPARE(screen->currentSubtitleTrackId(), rows.at(3).toMap().value(u"id"_s).toString());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->subtitleText().isEmpty(), startTimeoutMs);
        QVERIFY2(screen->subtitleText().contains(u"demo film"_s) || screen->subtitleText().contains(u"English"_s),
                 qPrintable(screen->subtitleText()));
        screen->selectSubtitleTrack(u"no"_s);
        QCOMPARE(screen->currentSubtitleTrackId(), u"no"_s);
        QTRY_VERIFY_WITH_TIMEOUT(screen->subtitleText().isEmpty(), startTimeoutMs);
    }

    // An offline item is played from its file path, which libmpv opens as it is (no URL decoding:
    // "#" and "%" are part of the name) and which keys its progress in the watch history.
    void playsALocalFileByItsPath()
    {
        QTemporaryDir downloads;
        const QString path = downloads.filePath(u"Offline film #1 – 100% Zoë.mp4"_s);
        std::unique_ptr<QNetworkReply> reply(_network.get(QNetworkRequest(QUrl(media(DemoCatalog::filmPlainMp4())))));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(reply->readAll()) > 0);
        file.close();

        FakePlayerClock clock;
        PlaybackServicesFixture fixture(&clock);
        const auto screen = startScreen(path, -1, &fixture);
        QVERIFY(screen);
        QVERIFY(!screen->isLiveStream());
        QVERIFY(waitPlayingAt(*screen, 1.0));
        QCOMPARE(screen->engine()->readProperty("path"), path);
        clock.advance(10s);
        QVERIFY(fixture.history.getPosition(path));
        QCOMPARE(fixture.history.items().first().source, path);
    }

    void liveChannelGetsTheLiveProfile()
    {
        const auto screen = startScreen(liveChannel());
        QVERIFY(screen);
        QVERIFY(screen->isLiveStream());
        QCOMPARE(screen->engine()->readProperty("cache-secs"), u"30.000000"_s);
        QCOMPARE(screen->engine()->readProperty("cache-pause"), u"no"_s);
        QCOMPARE(screen->engine()->readProperty("demuxer-max-back-bytes"), u"52428800"_s);
    }

    void resumesWhereTheHistoryLeftOff_data()
    {
        QTest::addColumn<qint64>("storedMs");
        QTest::addColumn<qint64>("startPositionMs");
        QTest::addColumn<double>("expectedFrom");
        QTest::addColumn<double>("expectedBelow");
        QTest::newRow("history at 8 s") << qint64(8000) << qint64(-1) << 7.9 << 12.0;
        QTest::newRow("under a second: from the start") << qint64(400) << qint64(-1) << 0.0 << 4.0;
        QTest::newRow("95 % watched: from the start") << qint64(15200) << qint64(-1) << 0.0 << 4.0;
        QTest::newRow("the caller's position wins") << qint64(8000) << qint64(3000) << 2.9 << 6.0;
    }
    void resumesWhereTheHistoryLeftOff()
    {
        QFETCH(qint64, storedMs);
        QFETCH(qint64, startPositionMs);
        QFETCH(double, expectedFrom);
        QFETCH(double, expectedBelow);
        const QString url = media(DemoCatalog::filmPlainMp4());
        _fixture->history.updateProgress(u"Demo Film"_s, url, std::nullopt,
                                                       std::chrono::milliseconds(storedMs), 16s);
        const auto screen = startScreen(url, startPositionMs);
        QVERIFY(screen);
        // Resuming seeks 500 ms after playback began; wait until it has had its chance.
        QTest::qWait(800);
        QVERIFY(waitPlayingAt(*screen, expectedFrom));
        QVERIFY2(screen->engine()->position() < expectedBelow, qPrintable(QString::number(screen->engine()->position())));
    }

    void savesProgressEveryTenSecondsAndOnLeaving()
    {
        FakePlayerClock clock;
        PlaybackServicesFixture fixture(&clock);
        WatchHistoryService &history = fixture.history;
        const QString url = media(DemoCatalog::filmPlainMp4());
        auto screen = startScreen(url, -1, &fixture);
        QVERIFY(screen);
        QVERIFY(waitPlayingAt(*screen, 1.0));
        QVERIFY(!history.getPosition(url));
        clock.advance(10s);
        const auto saved = history.getPosition(url);
        QVERIFY(saved);
        QVERIFY(*saved >= 1s);
        QCOMPARE(history.items().first().title, u"Demo Film"_s);
        QCOMPARE(history.items().first().logoUrl, u"http://127.0.0.1:1/poster.png"_s);

        // Back: progress is saved and the sound stops at once.
        QVERIFY(waitPlayingAt(*screen, saved->count() / 1000.0 + 1.0));
        screen->leave();
        QVERIFY(!screen->engine()->isPlaying());
        const auto atLeaving = history.getPosition(url);
        QVERIFY(*atLeaving > *saved);
        // Closing the page afterwards does not overwrite it with the stopped player's position.
        screen.reset();
        QCOMPARE(history.getPosition(url), atLeaving);
    }

    // A full disk or a data folder that cannot be written: every save fails, the player says so
    // once and plays on, and nothing of the player's (timer, back, minimise, the mini player's
    // close, the page going away) ends the program.
    void failedProgressSavesAreToldOnceAndPlaybackGoesOn()
    {
        QTemporaryDir dataDir;
        QFile blocker(dataDir.filePath(u"not-a-folder"_s)); // the preferences' folder is a file
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        FakePlayerClock clock;
        PlaybackServicesFixture fixture(&clock, blocker.fileName() + u"/preferences.json"_s);
        const QString url = media(DemoCatalog::filmPlainMp4());

        auto screen = startScreen(url, -1, &fixture);
        QVERIFY(screen);
        QStringList told;
        connect(screen->errorNotice(), &TimedNotice::textChanged, this, [&] {
            if (!screen->errorNotice()->text().isEmpty())
                told.append(screen->errorNotice()->text());
        });
        QVERIFY(waitPlayingAt(*screen, 1.0));
        clock.advance(10s);
        clock.advance(10s);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(u"Your progress could not be saved: "_s), qPrintable(told.first()));
        const double position = screen->engine()->position();
        QVERIFY(QTest::qWaitFor([&] { return screen->engine()->position() > position + 0.5; }, startTimeoutMs));
        screen->leave();
        screen.reset();

        auto minimized = startScreen(url, -1, &fixture);
        QVERIFY(minimized);
        QVERIFY(waitPlayingAt(*minimized, 1.0));
        MiniPlayerController &mini = *fixture.services.miniPlayer();
        QSignalSpy miniTold(&mini, &MiniPlayerController::noticeRequested);
        minimized->minimizeToMiniPlayer(); // saves first: told there
        QVERIFY(minimized->errorNotice()->text().startsWith(u"Your progress could not be saved: "_s));
        minimized.reset();
        QVERIFY(mini.isPlaying());
        clock.advance(10s);
        mini.hide(); // the same playback: not told again
        QCOMPARE(miniTold.size(), 0);
    }

    void controlsHideAfterThreeSecondsAndStayWhilePaused()
    {
        FakePlayerClock clock;
        PlaybackServicesFixture fixture(&clock);
        const auto screen = startScreen(media(DemoCatalog::filmPlainMp4()), -1, &fixture);
        QVERIFY(screen);
        QVERIFY(screen->showControls());
        clock.advance(3s);
        QVERIFY(!screen->showControls());
        screen->videoTapped();
        QVERIFY(screen->showControls());
        QVERIFY(waitPlayingAt(*screen, 0.2));
        screen->togglePlay(); // pause: controls stay
        QVERIFY(QTest::qWaitFor([&] { return !screen->isPlaying(); }, startTimeoutMs));
        clock.advance(10s);
        QVERIFY(screen->showControls());
        screen->togglePlay(); // resume: hidden 3 s later
        clock.advance(3s);
        QVERIFY(!screen->showControls());
    }

    // The desktop's media controls and the screen saver follow the player.
    void desktopFollowsThePlayer()
    {
        auto screen = startScreen(media(DemoCatalog::filmPlainMp4()));
        QVERIFY(screen);
        QVERIFY(waitPlayingAt(*screen, 0.2));
        QVERIFY(_fixture->wakeLock.isEnabled());
        const MprisService::State &published = _fixture->mediaControls.state();
        QVERIFY(published.attached);
        QCOMPARE(published.title, u"Demo Film"_s);
        QVERIFY(published.playing);
        Q_EMIT _fixture->mediaControls.playPauseRequested();
        QVERIFY(QTest::qWaitFor([&] { return !screen->isPlaying(); }, startTimeoutMs));
        QVERIFY(!published.playing);
        QVERIFY(!_fixture->wakeLock.isEnabled());
        Q_EMIT _fixture->mediaControls.playRequested();
        QVERIFY(QTest::qWaitFor([&] { return screen->isPlaying(); }, startTimeoutMs));
        QVERIFY(_fixture->wakeLock.isEnabled());

        screen->leave();
        screen.reset();
        QVERIFY(!_fixture->wakeLock.isEnabled());
        QTRY_VERIFY(!_fixture->mediaControls.state().attached);
    }

    void unclassifiedErrorsReachTheUser()
    {
        const auto screen = startScreen(_portal.httpBase() + u"/test/status/404"_s);
        QVERIFY(screen);
        QVERIFY(QTest::qWaitFor([&] { return !screen->errorNotice()->text().isEmpty(); }, startTimeoutMs));
        QVERIFY2(screen->errorNotice()->text().startsWith(u"Playback error: "_s), qPrintable(screen->errorNotice()->text()));
        // An address without a mark of a film counts as live: failed, it waits to be re-opened.
        QVERIFY(screen->isLiveStream());
        QVERIFY(screen->isBuffering());
    }

    void minimisingHandsTheRunningEngineToTheMiniPlayer()
    {
        MiniPlayerController &mini = *_fixture->services.miniPlayer();
        const QString url = media(DemoCatalog::filmPlainMp4());
        auto screen = startScreen(url);
        QVERIFY(screen);
        QVERIFY(waitPlayingAt(*screen, 0.5));
        QPointer<PlaybackEngine> engine = screen->engine();
        QSignalSpy closing(screen.get(), &VelmoMovaPlayerScreen::closeRequested);
        screen->minimizeToMiniPlayer();
        QCOMPARE(closing.size(), 1);
        screen.reset();
        QVERIFY(engine);
        QCOMPARE(mini.session()->engine(), engine.data());
        QVERIFY(mini.isVisible());
        QCOMPARE(mini.title(), u"Demo Film"_s);
        const double before = engine->position();
        QVERIFY(QTest::qWaitFor([&] { return engine->position() > before + 0.5; }, startTimeoutMs));

        // A second player opened over the mini player plays alongside it; the desktop's media
        // controls follow it, and go back to the mini player when it closes.
        auto second = startScreen(media(DemoCatalog::filmWithTracksMkv()));
        QVERIFY(second);
        QVERIFY(waitPlayingAt(*second, 0.5));
        QVERIFY(engine && engine->isPlaying());
        second.reset();
        QVERIFY(engine && engine->isPlaying());
        QTRY_COMPARE(_fixture->mediaControls.state().title, u"Demo Film"_s);
        QVERIFY(_fixture->mediaControls.state().attached);

        // The display stays awake exactly while the bar's video plays.
        QVERIFY(_fixture->wakeLock.isEnabled());
        mini.togglePlay();
        QTRY_VERIFY(!mini.isPlaying());
        QVERIFY(!_fixture->wakeLock.isEnabled());
        mini.togglePlay();
        QTRY_VERIFY(mini.isPlaying());
        QVERIFY(_fixture->wakeLock.isEnabled());

        mini.hide();
        QVERIFY(!engine);
        QVERIFY(!mini.isVisible());
        QVERIFY(!_fixture->wakeLock.isEnabled());
        QVERIFY(_fixture->history.getPosition(url));
    }

    // Stream addresses may hold a portal user's password (in a user part, a portal user path or
    // the query): no line the player writes holds it, whatever libmpv says about the address.
    void noPasswordReachesTheLog()
    {
        static QStringList lines;
        lines.clear();
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            lines.append(text);
            previous(type, context, text);
        });
        const QString secret = u"s3cret-pw"_s;
        const QUrl portal(_portal.httpBase());
        for (const QString &url : {u"http://viewer:%1@127.0.0.1:%2/media/%3"_s.arg(secret).arg(portal.port())
                                       .arg(DemoCatalog::filmPlainMp4()),
                                   _portal.httpBase() + u"/u/demo/%1/film.mp4?password=%1"_s.arg(secret)}) {
            auto screen = startScreen(url); // start-up ends once opening has succeeded or failed
            QVERIFY(screen);
            screen->leave();
        }
        qInstallMessageHandler(previous);
        QVERIFY(!lines.isEmpty());
        for (const QString &line : std::as_const(lines))
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }

    // The portal's live channel stalls and stays stalled: the player re-opens it 15, 30, 45, 45
    // and 45 s after each stall began (a re-opened stream that shows no frame is still stalled),
    // then tells the user; once the portal serves again the channel plays on. The checks' time
    // is the test's; libmpv and the portal are real.
    void stalledLiveChannelIsReopenedUntilTheUserIsToldAndComesBack()
    {
        FakePlayerClock clock;
        PlaybackServicesFixture fixture(&clock);
        const auto screen = startScreen(liveChannel(), -1, &fixture);
        QVERIFY(screen);
        QVERIFY(waitPlayingAt(*screen, 0.5));
        portalGet(u"/test/live/stall"_s);
        QVERIFY(QTest::qWaitFor([&] { return screen->isBuffering(); }, 60000));

        const QList<std::chrono::seconds> checks{15s, 30s, 45s, 45s, 45s};
        for (int attempt = 1; attempt <= int(checks.size()); ++attempt) {
            clock.advance(checks.at(attempt - 1) - 1s);
            QCOMPARE(screen->recoveryAttempts(), attempt - 1);
            clock.advance(1s);
            QCOMPARE(screen->recoveryAttempts(), attempt);
            // The stream was stopped and opened again: it counts as stalled until it plays.
            QVERIFY2(QTest::qWaitFor([&] { return screen->isBuffering(); }, startTimeoutMs),
                     qPrintable(u"re-open %1 not reported as buffering"_s.arg(attempt)));
            QVERIFY(screen->notice()->text().isEmpty());
        }
        clock.advance(45s);
        QCOMPARE(screen->recoveryAttempts(), 5);
        QCOMPARE(screen->notice()->text(), u"Network is unstable. Please check your connection."_s);

        portalGet(u"/test/live/resume"_s);
        QVERIFY(QTest::qWaitFor([&] { return !screen->isBuffering() && screen->isPlaying(); }, 60000));
        const double resumedAt = screen->engine()->position();
        QVERIFY(QTest::qWaitFor([&] { return screen->engine()->position() > resumedAt + 1.0; }, 30000));
    }

    // The live channel's server goes away: the stream ends, which on a live channel is a stall, and
    // the player re-opens it (to no avail) until the server is back.
    void liveChannelIsReopenedUntilItsServerComesBack()
    {
        DemoPortalProcess server;
        QString error;
        QVERIFY2(server.start(u"velmo-tst-playback-engine-portal"_s, &error), qPrintable(error));
        FakePlayerClock clock;
        PlaybackServicesFixture fixture(&clock);
        const auto screen = startScreen(
            server.httpBase() + u"/live/"_s + DemoCatalog::liveChannelIds().first() + u".m3u8"_s, -1, &fixture);
        QVERIFY(screen);
        QVERIFY(waitPlayingAt(*screen, 0.5));
        server.stop();
        QVERIFY(QTest::qWaitFor([&] { return screen->isBuffering(); }, 60000));

        for (const auto check : {15s, 30s}) {
            const int attempts = screen->recoveryAttempts();
            clock.advance(check);
            QCOMPARE(screen->recoveryAttempts(), attempts + 1);
            QVERIFY(QTest::qWaitFor([&] { return screen->isBuffering(); }, startTimeoutMs));
        }
        QVERIFY2(server.restart(&error), qPrintable(error));
        clock.advance(45s);
        QCOMPARE(screen->recoveryAttempts(), 3);
        QVERIFY(QTest::qWaitFor([&] { return !screen->isBuffering() && screen->isPlaying(); }, 60000));
        const double playingAt = screen->engine()->position();
        QVERIFY(QTest::qWaitFor([&] { return screen->engine()->position() != playingAt; }, 30000));
    }
};

QTEST_MAIN(TestPlayerScreen)
#include "tst_player_screen.moc"
